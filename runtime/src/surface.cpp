// The drawing surface of forms and picture boxes, and the drawing methods on it.

#include "surface.h"
#include "picture_data.h"
#include "runtime.h"

#include <forms/canvas.h>
#include <forms/functions.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace forms::detail {

namespace {
// The image's own pixels for a size in the widget's pixels at a device pixel ratio.
QSize scaledUp(const QSize& size, double ratio) {
    return QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
}
} // namespace

QSize desktopExtent() {
    QSize extent;
    for (const QScreen* screen : QGuiApplication::screens()) extent = extent.expandedTo(screen->virtualSize());
    return extent;
}

// The image comes with the first drawing: most forms never draw, and a form's image takes half a
// mebibyte (four times that at a ratio of 2).

void SurfaceCore::follow(const QSize& window) {
    window_ = window.boundedTo(desktopExtent());
    if (image_.isNull()) {
        size_ = window_;
        return;
    }
    if (const QSize grown = size_.expandedTo(window_); grown != size_) {
        size_ = grown;
        reshape();
    }
    // A window made smaller for a moment shows its drawing again when it grows back; one that
    // stays smaller gives back what lies outside it.
    if (size_ != window_)
        trim_.start();
    else
        trim_.stop();
}

void SurfaceCore::reshape() {
    matchRatio();
    const QSize pixels = scaledUp(size_, image_.devicePixelRatio());
    if (pixels == image_.size()) return;
    QImage reshaped(pixels, QImage::Format_ARGB32_Premultiplied);
    reshaped.setDevicePixelRatio(image_.devicePixelRatio());
    reshaped.fill(Qt::transparent);
    QPainter(&reshaped).drawImage(0, 0, image_);
    image_ = std::move(reshaped);
}

void SurfaceCore::matchRatio() {
    ratioKnown_ = true;
    const double ratio = widget_.devicePixelRatioF();
    if (image_.isNull() || image_.devicePixelRatio() == ratio) return;
    image_ = image_.scaled(scaledUp(size_, ratio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image_.setDevicePixelRatio(ratio);
}

QImage& SurfaceCore::image() {
    if (image_.isNull() && !size_.isEmpty()) {
        const double ratio = widget_.devicePixelRatioF();
        image_ = QImage(scaledUp(size_, ratio), QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::transparent);
    }
    // Asking the widget for its ratio costs more than a dot; it changes only with the screen.
    if (!ratioKnown_) matchRatio();
    return image_;
}

void SurfaceCore::paint(QPainter& painter, const QRect& area) {
    if (image_.isNull()) return;
    matchRatio();
    const double ratio = image_.devicePixelRatio();
    painter.drawImage(QRectF(area), image_,
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

QPen SurfaceCore::pen(Color color) const {
    QPen result(toQColor(color), std::max<int>(1, drawWidth));
    result.setCapStyle(Qt::RoundCap);
    result.setJoinStyle(Qt::RoundJoin);
    return result;
}

namespace {
constexpr int FrameMilliseconds = 1000 / 60;
} // namespace

SurfaceCore::SurfaceCore(QWidget& widget, const State& owner) : widget_(widget), owner_(owner) {
    frame_.setSingleShot(true);
    QObject::connect(&frame_, &QTimer::timeout, [this] { showWaiting(); });
    trim_.setSingleShot(true);
    trim_.setInterval(trimAfterMs);
    QObject::connect(&trim_, &QTimer::timeout, [this] {
        if (image_.isNull()) return;
        size_ = window_;
        reshape();
    });
}

void SurfaceCore::changed(const QRectF& pixels) { changed(pixels.toAlignedRect()); }

void SurfaceCore::changed(const QRect& pixels) {
    const int margin = drawWidth / 2 + 2;
    show(pixels.adjusted(-margin, -margin, margin, margin));
}

// What is drawn reaches the screen once the handler that draws it gives way to the event loop, and
// at most once per display frame: a Timer handler that draws a hundred dots is one update, and a
// loop that draws and pumps events on every pass repaints once a frame.
void SurfaceCore::show(const QRect& pixels) {
    noteProgramActed();
    // Drawing that waits already has its frame on the way.
    const bool due = !waiting_.isEmpty();
    // A dot adds its square to drawing that waits, without a call into Qt for the union.
    if (due && !pixels.isEmpty())
        waiting_.setCoords(std::min(waiting_.left(), pixels.left()), std::min(waiting_.top(), pixels.top()),
                           std::max(waiting_.right(), pixels.right()), std::max(waiting_.bottom(), pixels.bottom()));
    else
        waiting_ |= pixels;
    if (due || frame_.isActive()) return;
    const qint64 since = sinceShown_.isValid() ? sinceShown_.elapsed() : FrameMilliseconds;
    frame_.start(static_cast<int>(std::max<qint64>(0, FrameMilliseconds - since)));
}

void SurfaceCore::showWaiting() {
    frame_.stop();
    if (waiting_.isEmpty()) return;
    widget_.update(waiting_);
    waiting_ = QRect();
    sinceShown_.start();
}

// A dot is the whole pixels whose middles lie within DrawWidth / 2 of its centre, DrawWidth pixels
// across: an odd width centres on the middle of the pixel the point falls in, an even one on that
// pixel's top left corner. At a device pixel ratio the dot is the image pixels whose middles lie
// within ratio times DrawWidth / 2 of that centre, ratio times as far from the corner. The painter's
// ellipses come out a pixel short on one side, so the dot's rows are worked out once for each width,
// ratio and place of the centre within its image pixel (one place at a whole ratio), and filled
// straight into the image.
const std::vector<SurfaceCore::Span>& SurfaceCore::dotSpans(QPointF within) {
    const double ratio = image_.devicePixelRatio();
    // Exactly the same place: a point's own comparison allows for rounding, at a cost every dot pays.
    if (spansWidth_ == drawWidth && spansRatio_ == ratio && spansWithin_.x() == within.x() &&
        spansWithin_.y() == within.y())
        return spans_;
    spans_.clear();
    dotBounds_ = QRect();
    spansWidth_ = drawWidth;
    spansRatio_ = ratio;
    spansWithin_ = within;
    const double radius = ratio * drawWidth / 2.0;
    const int reach = static_cast<int>(std::ceil(radius)) + 1;
    for (int row = -reach; row <= reach; ++row) {
        Span span{row, 0, 0};
        for (int column = -reach; column <= reach; ++column) {
            const double dx = column + 0.5 - within.x();
            const double dy = row + 0.5 - within.y();
            if (dx * dx + dy * dy >= radius * radius) continue;
            if (span.first == span.last) span.first = column;
            span.last = column + 1;
        }
        if (span.first == span.last) continue;
        spans_.push_back(span);
        dotBounds_ |= QRect(span.first, row, span.last - span.first, 1);
    }
    return spans_;
}

namespace {
// A colour 0x00BBGGRR as an opaque pixel of the image.
QRgb pixelOf(Color color) { return 0xFF000000u | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF); }

// Sets the pixels of one row from `first` to before `last`, four at a time, the last four
// overlapping those before them: a dot's runs are a few pixels long, too short for a loop that first
// finds how many whole blocks of four there are. A run of one to three pixels takes its first,
// middle and last pixel.
void fillRun(QRgb* first, QRgb* last, QRgb rgb) {
    const std::ptrdiff_t length = last - first;
    if (length >= 4) {
        const std::array<QRgb, 4> four{rgb, rgb, rgb, rgb};
        for (QRgb* at = first; at < last - 4; at += 4) std::memcpy(at, four.data(), sizeof four);
        std::memcpy(last - 4, four.data(), sizeof four);
    } else if (length > 0) {
        first[0] = rgb;
        first[length / 2] = rgb;
        last[-1] = rgb;
    }
}

// The image's rows, to set pixels and runs of pixels in straight, as far as the image reaches.
class ScanLines {
public:
    explicit ScanLines(QImage& image)
        : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()) {}

    // Sets the columns of one row from `first` to before `last`.
    void fill(int row, int first, int last, QRgb rgb) const {
        first = std::max(first, 0);
        last = std::min(last, width_);
        if (row < 0 || row >= height_ || first >= last) return;
        fillWithin(row, first, last, rgb);
    }
    // The same for a run that lies wholly within the image.
    void fillWithin(int row, int first, int last, QRgb rgb) const { fillRun(line(row) + first, line(row) + last, rgb); }
    // Sets one pixel, if the image has it.
    void set(long row, long column, QRgb rgb) const {
        if (row >= 0 && row < height_ && column >= 0 && column < width_) line(static_cast<int>(row))[column] = rgb;
    }
    bool holds(const QRect& area) const {
        return !area.isEmpty() && area.left() >= 0 && area.top() >= 0 && area.right() < width_ &&
               area.bottom() < height_;
    }
    QRgb* line(int row) const { return reinterpret_cast<QRgb*>(bits_ + row * stride_); }
    // How far apart in pixels a pixel and the one below it lie.
    qsizetype pixelStride() const { return stride_ / static_cast<qsizetype>(sizeof(QRgb)); }

private:
    uchar* bits_;
    qsizetype stride_;
    int width_;
    int height_;
};
} // namespace

void SurfaceCore::dot(double x, double y, Color color) {
    currentX = static_cast<float>(x);
    currentY = static_cast<float>(y);
    QImage& target = image();
    const double ratio = target.devicePixelRatio();
    // The centre in the image's pixels: the image pixel it falls in, and where within that pixel.
    const double half = drawWidth % 2 == 1 ? 0.5 : 0.0;
    const QPointF centre((std::floor(toPixelsExact(x)) + half) * ratio, (std::floor(toPixelsExact(y)) + half) * ratio);
    const int px = static_cast<int>(std::floor(centre.x()));
    const int py = static_cast<int>(std::floor(centre.y()));
    const ScanLines lines(target);
    const QRgb rgb = pixelOf(color);
    const std::vector<Span>& spans = dotSpans(centre - QPointF(px, py));
    QRect pixels = dotBounds_.translated(px, py);
    // A dot inside the image, as most are, is written without a bound checked for each run.
    if (lines.holds(pixels)) {
        for (const Span& span : spans) lines.fillWithin(py + span.row, px + span.first, px + span.last, rgb);
    } else {
        for (const Span& span : spans) lines.fill(py + span.row, px + span.first, px + span.last, rgb);
        pixels &= target.rect();
    }
    // The widget's pixels that the dot's image pixels fall in: the same ones at a ratio of 1.
    show(ratio == 1 ? pixels
                    : QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio, pixels.height() / ratio)
                          .toAlignedRect());
}

namespace {
// A ring one pixel thick round the corner (cx, cy) shared by the four middle pixels of a square
// 2r pixels across, by the midpoint method in whole numbers: the pixels the painter gives such a
// square, without a painter for each circle. The method walks the top eighth of the ring from the
// top while it is flatter than a diagonal, one column a step: each step's pixel (x, y), x columns
// right of the centre and y rows above it, stands for eight, mirrored round the centre and its
// diagonals, which `pixels.plot(x, y)` sets (the rest of the ring has one pixel a row, and that row's
// pixel is the mirror of a column's in the eighth, both nearest the circle, a tie going inward).
// Before each plot the method tells the pixels how the step moved: `across()` for x one further,
// `inward()` for y one less. No pixel lies beyond r from the corner.
template <class Pixels> void midpointRing(int r, Pixels& pixels) {
    // The decision is four times the midpoint's distance from the circle, over r squared.
    long x = 0;
    long y = r;
    long decision = 5 - 4L * r;
    pixels.plot(x, y);
    while (y >= x + 2) {
        if (decision >= 0) {
            decision += 8 * (x - y) + 20;
            --y;
            pixels.inward();
        } else {
            decision += 8 * x + 12;
        }
        ++x;
        pixels.across();
        pixels.plot(x, y);
    }
}

// The eight pixels of a step of a ring that lies inside the image, through pointers to the four rows
// they lie on, which move with the steps: no bound checked and no row worked out for a pixel.
class RingWithin {
public:
    RingWithin(const ScanLines& lines, int cx, int cy, int r, QRgb rgb)
        : stride_(lines.pixelStride()), above_(lines.line(cy - r) + cx), below_(lines.line(cy + r) + cx),
          aboveX_(lines.line(cy) + cx), belowX_(aboveX_), rgb_(rgb) {}

    void plot(long x, long y) const {
        above_[-x] = rgb_;
        above_[x] = rgb_;
        below_[-x] = rgb_;
        below_[x] = rgb_;
        aboveX_[-y] = rgb_;
        aboveX_[y] = rgb_;
        belowX_[-y] = rgb_;
        belowX_[y] = rgb_;
    }
    void inward() {
        above_ += stride_;
        below_ -= stride_;
    }
    void across() {
        aboveX_ -= stride_;
        belowX_ += stride_;
    }

private:
    qsizetype stride_;
    QRgb* above_;  // the centre's column on the row y above the centre
    QRgb* below_;  // and y below it
    QRgb* aboveX_; // the same on the row x above the centre
    QRgb* belowX_; // and x below it
    QRgb rgb_;
};

// The same for a ring that the image's edges cut off: each pixel set only where the image has one.
class RingClipped {
public:
    RingClipped(const ScanLines& lines, int cx, int cy, QRgb rgb) : lines_(lines), cx_(cx), cy_(cy), rgb_(rgb) {}

    void plot(long x, long y) const {
        for (const auto& [across, down] : {std::pair{x, y}, std::pair{y, x}}) {
            for (const long row : {cy_ - down, cy_ + down}) {
                lines_.set(row, cx_ - across, rgb_);
                lines_.set(row, cx_ + across, rgb_);
            }
        }
    }
    void inward() {}
    void across() {}

private:
    const ScanLines& lines_;
    long cx_;
    long cy_;
    QRgb rgb_;
};
} // namespace

void SurfaceCore::ring(int cx, int cy, int r, QRgb rgb) {
    const ScanLines lines(image());
    // A ring inside the image, as most are, is written without a bound checked for each pixel.
    if (lines.holds(QRect(cx - r, cy - r, 2 * r + 1, 2 * r + 1))) {
        RingWithin pixels(lines, cx, cy, r, rgb);
        midpointRing(r, pixels);
    } else {
        RingClipped pixels(lines, cx, cy, rgb);
        midpointRing(r, pixels);
    }
}

void SurfaceCore::line(double x1, double y1, double x2, double y2, Color color) {
    currentX = static_cast<float>(x2);
    currentY = static_cast<float>(y2);
    const QPointF from(toPixelsExact(x1), toPixelsExact(y1));
    const QPointF to(toPixelsExact(x2), toPixelsExact(y2));
    QPainter painter(&image());
    painter.setPen(pen(color));
    painter.drawLine(from, to);
    changed(QRectF(from, to).normalized());
}

void SurfaceCore::circle(double x, double y, double radius, Color color) {
    currentX = static_cast<float>(x);
    currentY = static_cast<float>(y);
    // Whole pixels: a circle on a whole-pixel square, which the painter strokes when it is thicker
    // than an image pixel (at a device pixel ratio above 1, a thin one too).
    const int cx = static_cast<int>(std::floor(toPixelsExact(x)));
    const int cy = static_cast<int>(std::floor(toPixelsExact(y)));
    const int r = static_cast<int>(std::lround(toPixelsExact(std::abs(radius))));
    const QRect square(cx - r, cy - r, 2 * r, 2 * r);
    QImage& target = image();
    if (drawWidth <= 1 && r > 0 && target.devicePixelRatio() == 1) {
        ring(cx, cy, r, pixelOf(color));
    } else {
        QPainter painter(&target);
        painter.setPen(pen(color));
        painter.drawEllipse(square);
    }
    changed(square);
}

void SurfaceCore::print(const std::string& text) {
    const QFontMetrics metrics(widget_.font());
    const QPointF origin(toPixelsExact(currentX), toPixelsExact(currentY));
    if (!text.empty()) {
        QPainter painter(&image());
        painter.setFont(widget_.font());
        painter.setPen(toQColor(foreColor()));
        painter.drawText(origin + QPointF(0, metrics.ascent()), toQString(text));
        changed(QRectF(origin, QSizeF(metrics.horizontalAdvance(toQString(text)), metrics.height())));
    }
    // Nothing scrolls: the next line simply starts lower, visible or not.
    currentX = 0;
    currentY += toTwips(metrics.height());
}

void SurfaceCore::clear() {
    if (!image_.isNull()) image_.fill(Qt::transparent);
    currentX = 0;
    currentY = 0;
    show(widget_.rect());
}

CanvasWidget::CanvasWidget(QWidget* parent, const State& owner, const Picture* picture)
    : QWidget(parent), surface(*this, owner), owner_(owner), picture_(picture) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CanvasWidget::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) surface.forgetRatio();
    return QWidget::event(event);
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), toQColor(owner_.backColor));
    if (const QImage* image = picture_ ? imageOf(*picture_) : nullptr) painter.drawImage(0, 0, *image);
    surface.paint(painter, event->rect());
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface.follow(size());
    if (onResized) onResized();
}

MouseArgs mouseArgs(const QMouseEvent& event, bool heldButtons) {
    const Qt::MouseButtons buttons = heldButtons ? event.buttons() : Qt::MouseButtons(event.button());
    std::int16_t button = 0;
    if (buttons & Qt::LeftButton) button |= 1;
    if (buttons & Qt::RightButton) button |= 2;
    if (buttons & Qt::MiddleButton) button |= 4;
    std::int16_t shift = 0;
    if (event.modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event.modifiers() & Qt::ControlModifier) shift |= 2;
    if (event.modifiers() & Qt::AltModifier) shift |= 4;
    return MouseArgs{button, shift, toTwips(event.position().x()), toTwips(event.position().y())};
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    if (onMouseDown) onMouseDown(mouseArgs(*event, false));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) onMouseMove(mouseArgs(*event, true));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp) onMouseUp(mouseArgs(*event, false));
    // The second click of a double-click raises DblClick, not a second Click.
    if (event->button() == Qt::LeftButton && pressed_ && !doubleClicked_ &&
        rect().contains(event->position().toPoint()) && onClick)
        onClick();
    pressed_ = false;
    doubleClicked_ = false;
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    doubleClicked_ = true;
    pressed_ = true;
    if (onMouseDown) onMouseDown(mouseArgs(*event, false));
    if (onDblClick) onDblClick();
}

} // namespace forms::detail

namespace forms {

using namespace detail;

namespace {

Color colorOr(const Variant& color, Color fallback) { return color.isEmpty() ? fallback : color.longNumber(); }

constexpr Accessor<float> CurrentXProperty{"CurrentX", [](const State& owner) { return owner.surface().currentX; },
                                           [](State& owner, const float& x) { owner.surface().currentX = x; }};
constexpr Accessor<float> CurrentYProperty{"CurrentY", [](const State& owner) { return owner.surface().currentY; },
                                           [](State& owner, const float& y) { owner.surface().currentY = y; }};
constexpr Accessor<std::int16_t> DrawWidthProperty{
    "DrawWidth", [](const State& owner) { return owner.surface().drawWidth; },
    [](State& owner, const std::int16_t& width) {
        if (width < 1)
            throw Error::invalidPropertyValue("DrawWidth", width, 1, std::numeric_limits<std::int16_t>::max());
        owner.surface().drawWidth = width;
    }};

// The drawing methods as the trace shows them, only when a trace is on.
constexpr const char* PointArguments[] = {"X", "Y", "Color"};
constexpr const char* LineArguments[] = {"X1", "Y1", "X2", "Y2", "Color"};
constexpr const char* CircleArguments[] = {"X", "Y", "Radius", "Color"};

void traceDrawing(const SurfaceCore& surface, const char* method, std::vector<Variant> arguments,
                  const char* const* names) {
    // A colour left out is the ForeColor the method draws in.
    if (arguments.back().isEmpty())
        arguments.back() = Variant::longValue(static_cast<std::int32_t>(surface.foreColor()));
    traceCall(&surface.owner(), method, arguments, names);
}

} // namespace

Canvas::Canvas(State& owner)
    : CurrentX(owner, CurrentXProperty), CurrentY(owner, CurrentYProperty), DrawWidth(owner, DrawWidthProperty),
      surface_(&owner.surface()) {}

void Canvas::PSet(const Variant& x, const Variant& y) { PSet(x, y, Variant()); }

void Canvas::PSet(const Variant& x, const Variant& y, const Variant& color) {
    stopIfEnding();
    // The arguments are gathered only for a trace: drawing is the hot path.
    if (traceOn) [[unlikely]]
        traceDrawing(*surface_, "PSet", {x, y, color}, PointArguments);
    surface_->dot(x.toNumber(), y.toNumber(), colorOr(color, surface_->foreColor()));
}

void Canvas::Line(const Variant& x1, const Variant& y1, const Variant& x2, const Variant& y2) {
    Line(x1, y1, x2, y2, Variant());
}

void Canvas::Line(const Variant& x1, const Variant& y1, const Variant& x2, const Variant& y2, const Variant& color) {
    stopIfEnding();
    if (traceOn) [[unlikely]]
        traceDrawing(*surface_, "Line", {x1, y1, x2, y2, color}, LineArguments);
    surface_->line(x1.toNumber(), y1.toNumber(), x2.toNumber(), y2.toNumber(), colorOr(color, surface_->foreColor()));
}

void Canvas::Circle(const Variant& x, const Variant& y, const Variant& radius) { Circle(x, y, radius, Variant()); }

void Canvas::Circle(const Variant& x, const Variant& y, const Variant& radius, const Variant& color) {
    stopIfEnding();
    if (traceOn) [[unlikely]]
        traceDrawing(*surface_, "Circle", {x, y, radius, color}, CircleArguments);
    surface_->circle(x.toNumber(), y.toNumber(), radius.toNumber(), colorOr(color, surface_->foreColor()));
}

void Canvas::Print(const Variant& item) {
    stopIfEnding();
    // A number prints as its number text and a blank.
    const bool number = item.type() != Variant::Type::Text && !item.isEmpty();
    if (traceOn) [[unlikely]]
        traceCall(&surface_->owner(), "Print", {item});
    surface_->print(number ? numberText(item).toText() + " " : item.toText());
}

void Canvas::Cls() {
    stopIfEnding();
    if (traceOn) [[unlikely]]
        traceCall(&surface_->owner(), "Cls");
    surface_->clear();
}

} // namespace forms
