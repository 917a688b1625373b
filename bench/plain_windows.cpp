/*
 * Rebuilds the programs' windows in plain Qt, so that their work can be timed and compared pixel
 * by pixel with the suite's. PlainCount repaints a label on each pass of a loop. PlainWheel and
 * PlainSpray draw into the image kept by PlainCanvas, whose paintEvent copies the changed part to
 * the screen. Several drawing steps can be done in two ways, through Qt's own calls or by writing
 * pixels directly, and a public field chooses between them. The image gets its size in
 * resizeEvent, so a canvas must be shown or grabbed before drawing on it has an effect.
 */
#include "plain_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>
#include <utility>

namespace bench {

namespace {
// The interface face the runtime gives forms, and the label's, at its pixel sizes.
QFont face(int pixels, bool bold) {
    QFont result("Liberation Sans");
    // A size in pixels, unlike one in points, doesn't change with the screen's resolution.
    result.setPixelSize(pixels);
    result.setBold(bold);
    return result;
}
} // namespace

PlainLabel::PlainLabel(QWidget* parent) : QWidget(parent) {
    // Both ways of painting the edge fill the whole rectangle, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(face(16, true));
    // Both edges take their shades from this palette: qDrawWinPanel picks them itself, and the
    // Filled edge reads the same roles. Changing a colour here changes both alike.
    QPalette shades = palette();
    shades.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    shades.setColor(QPalette::Light, Qt::white);
    shades.setColor(QPalette::Shadow, Qt::black);
    shades.setColor(QPalette::Midlight, QColor(0xC0, 0xC0, 0xC0));
    setPalette(shades);
}

void PlainLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (edge == Edge::Panel) {
        const QBrush white(Qt::white);
        qDrawWinPanel(&painter, rect(), palette(), true, &white);
    } else {
        painter.fillRect(rect(), Qt::white);
        // Top and left, then bottom and right, which take the corners: grey and white outside,
        // black and light grey inside.
        for (const auto& [r, topLeft, bottomRight] :
             {std::tuple{rect(), palette().dark().color(), palette().light().color()},
              std::tuple{rect().adjusted(1, 1, -1, -1), palette().shadow().color(), palette().midlight().color()}}) {
            // Each strip is one pixel thick. On a label of 161 x 33 the outer frame lies on
            // columns 0 and 160 and rows 0 and 32, the inner one a pixel further in.
            painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
            painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
            painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
            painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
        }
    }
    painter.setPen(Qt::black);
    // The edge takes two pixels on each side, so the text starts right below it and one pixel in
    // from it at the sides.
    painter.drawText(rect().adjusted(3, 2, -3, -2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

PlainCount::PlainCount()
    : stop_(new QPushButton("Sto&p", this)), start_(new QPushButton("&Start", this)), progress_(new PlainLabel(this)) {
    setWindowTitle("Plain Qt count");
    setGeometry(560, 111, 446, 264);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black, Qt::white));
    setFont(face(11, false));
    auto* exit = new QPushButton("E&xit", this);
    for (QPushButton* button : {stop_, start_, exit}) button->setAutoDefault(true);
    stop_->setGeometry(280, 192, 81, 33);
    // Stop can be pressed only during a count; count() swaps the two buttons at its start and back
    // at its end.
    stop_->setEnabled(false);
    start_->setGeometry(176, 192, 81, 33);
    exit->setGeometry(24, 208, 81, 33);
    progress_->setGeometry(136, 32, 161, 33);
    exit->setFocus();
}

void PlainCount::count() {
    stop_->setEnabled(true);
    start_->setEnabled(false);
    for (int value = 1; value <= 1000; ++value) {
        // Events are handled inside the loop, so the window still answers while it counts. They
        // come before the new text is set, and the stop flag is read after the repaint.
        QCoreApplication::processEvents();
        progress_->text = QLatin1Char(' ') + QString::number(value);
        // repaint() paints at once, where update() would let several passes merge into one paint.
        // checkSameCount relies on this: a full count must give exactly 1000 paints.
        progress_->repaint();
        if (stopRequested_) {
            // The request is used up here, or the next count would end after its first pass.
            stopRequested_ = false;
            break;
        }
    }
    start_->setEnabled(true);
    stop_->setEnabled(false);
}

PlainCanvas::PlainCanvas(const char* title) {
    setWindowTitle(title);
    setGeometry(560, 111, 446, 264);
    // paintEvent covers all of the area it is asked for from the image, so erasing the background
    // would be wasted work.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlainCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each dimension takes the larger of the old and the new, so making the window smaller loses
    // no drawing. On the first call the old image is empty and the result is plain white.
    QImage larger(size().expandedTo(image_.size()), QImage::Format_RGB32);
    larger.fill(Qt::white);
    QPainter(&larger).drawImage(0, 0, image_);
    image_ = std::move(larger);
}

void PlainCanvas::paintEvent(QPaintEvent* event) {
    ++paints;
    // Only the part asked for is copied, so the cost of a paint follows the size of the area
    // passed to update().
    QPainter(this).drawImage(event->rect().topLeft(), image_, event->rect());
}

PlainWheel::PlainWheel(bool paced) : PlainCanvas("Plain Qt circles"), paced_(paced) {
    (new QPushButton("&Start Drawing", this))->setGeometry(216, 192, 105, 33);
    (new QPushButton("E&xit", this))->setGeometry(24, 216, 81, 33);
    frame_.setSingleShot(true);
    // The empty rectangle adds nothing to the waiting area: the timer only makes pace show what
    // has gathered.
    QObject::connect(&frame_, &QTimer::timeout, [this] { pace(QRect()); });
}

void PlainWheel::pace(const QRect& area) {
    if (!paced_) {
        update(area);
        return;
    }
    // Paced, an area is kept until a frame of 16 ms (1000 / 60 in whole numbers) has passed since
    // the last update. A circle 5 ms after it starts the timer for 11 ms, and another at 9 ms only
    // widens the area. The first circle of all is shown at once, as the clock isn't valid yet.
    waiting_ |= area;
    constexpr int Frame = 1000 / 60;
    if (sinceShown_.isValid() && sinceShown_.elapsed() < Frame) {
        // A running timer is left alone, since starting it again for each circle would keep
        // putting the update off. If it fires a little early, this line starts it for the rest.
        if (!frame_.isActive()) frame_.start(Frame - static_cast<int>(sinceShown_.elapsed()));
        return;
    }
    update(waiting_);
    waiting_ = QRect();
    sinceShown_.start();
}

void PlainWheel::drawCircle() {
    // At 446 x 264 the half of the shorter side is 132, so a random value of 0.5 gives a radius of
    // 66.
    const int radius = static_cast<int>(std::floor(std::min(width(), height()) / 2.0 * unit_(random_)));
    const QColor color(qRound(255 * unit_(random_)), qRound(255 * unit_(random_)), qRound(255 * unit_(random_)));
    drawCircle(width() / 2, height() / 2, radius, color);
}

// A thin circle on a whole-pixel square, which the painter draws by its fast midpoint method.
void PlainWheel::drawCircle(int centreX, int centreY, int radius, QColor color) {
    const QRect square(centreX - radius, centreY - radius, 2 * radius, 2 * radius);
    // A radius of 0 goes to the painter in both modes, so they can't differ there.
    if (ring == Ring::Painter || radius == 0) {
        QPainter painter(&image_);
        painter.setPen(color);
        painter.drawEllipse(square);
    } else {
        midpointRing(centreX, centreY, radius, color.rgb());
    }
    // A circle at column 200 with radius 90 has a square over columns 110 to 289, but the ring
    // also touches 290. The margin of one pixel takes that in.
    pace(square.adjusted(-1, -1, 1, 1));
}

// The painter's pixels for that circle: the midpoint method in whole numbers over the top eighth,
// from the top while the ring is flatter than a diagonal, each pixel mirrored into the other seven
// eighths, as the runtime draws it.
void PlainWheel::midpointRing(int centreX, int centreY, int radius, QRgb rgb) {
    uchar* const bits = image_.bits();
    // The stride is in bytes, so a row's address is worked out on the byte pointer and only then
    // read as pixels.
    const qsizetype stride = image_.bytesPerLine();
    const QRect inside = image_.rect();
    // Most rings lie inside the image: those are drawn without a test for each pixel.
    const bool whole = inside.contains(QRect(centreX - radius, centreY - radius, 2 * radius + 1, 2 * radius + 1));
    // Sets up to eight pixels for one step. For centre (200, 120), x = 0 and y = 90 these fall
    // together into four: column 200 in rows 30 and 210, and columns 110 and 290 in row 120.
    // Writing one twice does no harm, as the colour is the same.
    const auto plot = [&](int x, int y) {
        for (const auto& [across, down] : {std::pair{x, y}, std::pair{y, x}}) {
            for (const int row : {centreY - down, centreY + down}) {
                if (!whole && (row < 0 || row >= inside.height())) continue;
                auto* line = reinterpret_cast<QRgb*>(bits + row * stride);
                for (const int column : {centreX - across, centreX + across})
                    if (whole || (column >= 0 && column < inside.width())) line[column] = rgb;
            }
        }
    };
    int x = 0;
    int y = radius;
    // d is four times the midpoint's usual test value, which keeps its quarter in whole numbers.
    // With radius 3 it starts at -7, then becomes 5 and 9, and the points plotted are (0, 3), (1,
    // 3) and (2, 2).
    long d = 5 - 4L * radius;
    plot(x, y);
    // x grows by one and y falls by at most one, so a gap of two or more before the step means
    // that it can't cross the diagonal.
    while (y >= x + 2) {
        if (d >= 0) {
            // Both sums use x and y as they were before the step, so d must be changed ahead of
            // them.
            d += 8L * (x - y) + 20;
            --y;
        } else {
            d += 8L * x + 12;
        }
        ++x;
        plot(x, y);
    }
}

void PlainWheel::clear() {
    // The whole image is whitened, including any part beyond the present window, and the update
    // goes past pace and its waiting.
    image_.fill(Qt::white);
    update();
}

PlainSpray::PlainSpray() : PlainCanvas("Plain Qt dots") {
    (new QPushButton("&Draw Points", this))->setGeometry(328, 208, 81, 33);
    (new QPushButton("E&xit", this))->setGeometry(32, 208, 81, 33);
    constexpr double Radius = 5;
    // Works out the dot's ten rows once, measuring from pixel centres, hence the halves. Row -5
    // leaves 25 - 20.25 = 4.75, so `first` stops at -2 and the run is 4 pixels wide; row 0 leaves
    // 24.75 and gives -5, a width of 10.
    for (int row = -5; row < 5; ++row) {
        const double across = Radius * Radius - (row + 0.5) * (row + 0.5);
        int first = 0;
        while ((first - 0.5) * (first - 0.5) < across) --first;
        dotRows_.push_back({row, first});
    }
}

QRect PlainSpray::drawDot(int x, int y, QRgb rgb) {
    QPainter painter;
    // Otherwise the painter stays inactive and fillDot doesn't touch it. The area returned has not
    // been passed to update(): that is left to the caller.
    if (rows == Rows::Painter) painter.begin(&image_);
    return fillDot(painter, x, y, rgb);
}

QRect PlainSpray::fillDot(QPainter& painter, int x, int y, QRgb rgb) {
    if (rows == Rows::Painter) {
        const QColor color(rgb);
        // A run goes from `first` up to, but not including, -first, which makes its width -2 *
        // first. The painter clips it to the image.
        for (const DotRow& r : dotRows_) painter.fillRect(x + r.first, y + r.row, -2 * r.first, 1, color);
    } else {
        uchar* const bits = image_.bits();
        const qsizetype stride = image_.bytesPerLine();
        for (const DotRow& r : dotRows_) {
            const int row = y + r.row;
            // Writing directly needs its own clipping. A dot at x = -3 has a middle run from -8 up
            // to 2, which becomes 0 up to 2: two pixels.
            const int left = std::max(x + r.first, 0);
            const int right = std::min(x - r.first, image_.width());
            // A run wholly off one side ends up with left at or past right, and std::fill must not
            // be given such a range.
            if (row < 0 || row >= image_.height() || left >= right) continue;
            auto* line = reinterpret_cast<QRgb*>(bits + row * stride);
            std::fill(line + left, line + right, rgb);
        }
    }
    return QRect(x - 5, y - 5, 10, 10);
}

void PlainSpray::tick() {
    // One painter serves all 100 dots, so the cost of opening it on the image is paid once a tick.
    QPainter painter;
    if (rows == Rows::Painter) painter.begin(&image_);
    QRect drawn;
    for (int point = 0; point < 100; ++point) {
        const int x = static_cast<int>(unit_(random_) * static_cast<float>(width()));
        const int y = static_cast<int>(unit_(random_) * static_cast<float>(height()));
        const auto part = [this] { return static_cast<int>(256 * unit_(random_)); };
        const QRgb rgb = qRgb(part(), part(), part());
        // The areas are joined and passed to update() once after the loop, so a tick asks for a
        // single repaint.
        drawn |= fillDot(painter, x, y, rgb);
    }
    update(drawn);
}

void PlainSpray::clear() {
    image_.fill(Qt::white);
    update();
}

PaintCounter::PaintCounter(QWidget& widget) { widget.installEventFilter(this); }

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++paints;
    // The event is only counted, not consumed, so the widget paints as it would without the
    // filter.
    return false;
}

void settleWindows() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto allExposed = [] {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && !window->isExposed()) return false;
        return true;
    };
    // Waits until the visible windows are exposed, in steps of at most 10 ms of event handling,
    // and gives up after five seconds without an error.
    while (!allExposed() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The fixed number of passes also takes events that were posted by handling earlier ones, so
    // that they don't fall into a measurement.
    for (int pass = 0; pass < 100; ++pass) QCoreApplication::processEvents();
}

} // namespace bench
