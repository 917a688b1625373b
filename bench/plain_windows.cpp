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

namespace bench {

namespace {
// The interface face the runtime gives forms, and the label's, at its pixel sizes.
QFont face(int pixels, bool bold) {
    QFont result("Liberation Sans");
    result.setPixelSize(pixels);
    result.setBold(bold);
    return result;
}
} // namespace

PlainLabel::PlainLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(face(16, true));
    QPalette shades = palette();
    shades.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    shades.setColor(QPalette::Light, Qt::white);
    shades.setColor(QPalette::Shadow, Qt::black);
    shades.setColor(QPalette::Midlight, QColor(0xC0, 0xC0, 0xC0));
    setPalette(shades);
}

void PlainLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush white(Qt::white);
    qDrawWinPanel(&painter, rect(), palette(), true, &white);
    painter.setPen(Qt::black);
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
        QCoreApplication::processEvents();
        progress_->text = QLatin1Char(' ') + QString::number(value);
        progress_->repaint();
        if (stopRequested_) {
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
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlainCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QImage larger(size().expandedTo(image_.size()), QImage::Format_RGB32);
    larger.fill(Qt::white);
    QPainter(&larger).drawImage(0, 0, image_);
    image_ = std::move(larger);
}

void PlainCanvas::paintEvent(QPaintEvent* event) {
    ++paints;
    QPainter(this).drawImage(event->rect().topLeft(), image_, event->rect());
}

PlainWheel::PlainWheel(bool paced) : PlainCanvas("Plain Qt circles"), paced_(paced) {
    (new QPushButton("&Start Drawing", this))->setGeometry(216, 192, 105, 33);
    (new QPushButton("E&xit", this))->setGeometry(24, 216, 81, 33);
    frame_.setSingleShot(true);
    QObject::connect(&frame_, &QTimer::timeout, [this] { pace(QRect()); });
}

void PlainWheel::pace(const QRect& area) {
    if (!paced_) {
        update(area);
        return;
    }
    waiting_ |= area;
    constexpr int Frame = 1000 / 60;
    if (sinceShown_.isValid() && sinceShown_.elapsed() < Frame) {
        if (!frame_.isActive()) frame_.start(Frame - static_cast<int>(sinceShown_.elapsed()));
        return;
    }
    update(waiting_);
    waiting_ = QRect();
    sinceShown_.start();
}

void PlainWheel::drawCircle() {
    const int radius = static_cast<int>(std::floor(std::min(width(), height()) / 2.0 * unit_(random_)));
    const QColor color(qRound(255 * unit_(random_)), qRound(255 * unit_(random_)), qRound(255 * unit_(random_)));
    drawCircle(width() / 2, height() / 2, radius, color);
}

// A thin circle on a whole-pixel square, which the painter draws by its fast midpoint method.
void PlainWheel::drawCircle(int centreX, int centreY, int radius, QColor color) {
    const QRect square(centreX - radius, centreY - radius, 2 * radius, 2 * radius);
    QPainter painter(&image_);
    painter.setPen(color);
    painter.drawEllipse(square);
    pace(square.adjusted(-1, -1, 1, 1));
}

void PlainWheel::clear() {
    image_.fill(Qt::white);
    update();
}

PlainSpray::PlainSpray() : PlainCanvas("Plain Qt dots") {
    (new QPushButton("&Draw Points", this))->setGeometry(328, 208, 81, 33);
    (new QPushButton("E&xit", this))->setGeometry(32, 208, 81, 33);
}

void PlainSpray::tick() {
    QPainter painter(&image_);
    painter.setPen(Qt::NoPen);
    QRect drawn;
    for (int point = 0; point < 100; ++point) {
        const int x = static_cast<int>(unit_(random_) * static_cast<float>(width()));
        const int y = static_cast<int>(unit_(random_) * static_cast<float>(height()));
        const auto part = [this] { return static_cast<int>(256 * unit_(random_)); };
        painter.setBrush(QColor(part(), part(), part()));
        const QRect square(x - 5, y - 5, 10, 10);
        painter.drawEllipse(square);
        drawn |= square;
    }
    update(drawn);
}

PaintCounter::PaintCounter(QWidget& widget) { widget.installEventFilter(this); }

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
}

void settleWindows() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto allExposed = [] {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && !window->isExposed()) return false;
        return true;
    };
    while (!allExposed() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int pass = 0; pass < 100; ++pass) QCoreApplication::processEvents();
}

} // namespace bench
