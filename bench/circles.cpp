/*
 * Draws random circles into an image that outlives each paint, and shows that image in a plain Qt
 * widget. drawCircle paints on the image and marks the changed area; Qt later calls paintEvent,
 * which copies just that area to the window. The image gets its size in resizeEvent, so the widget
 * must have been resized before a circle can show. PaintCounter and settleWindows help to measure
 * this from outside.
 */
#include "circles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench {

// The place and size of Lullwheel's client area, in pixels, beside the suite's window.
PlainWheel::PlainWheel() {
    setWindowTitle("Plain Qt circles");
    setGeometry(560, 111, 446, 264);
    // Qt then doesn't erase the background before a paint, which is sound because paintEvent
    // covers the whole area asked for with image pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    (new QPushButton("&Start Drawing", this))->setGeometry(216, 192, 105, 33);
    (new QPushButton("E&xit", this))->setGeometry(24, 216, 81, 33);
}

void PlainWheel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The image never shrinks: going from 446 x 264 to 300 x 300 makes it 446 x 300, and circles
    // outside the smaller window are kept.
    QImage larger(size().expandedTo(image_.size()), QImage::Format_RGB32);
    larger.fill(Qt::white);
    QPainter(&larger).drawImage(0, 0, image_);
    image_ = std::move(larger);
}

void PlainWheel::drawCircle() {
    const double centreX = std::floor(width() / 2.0);
    const double centreY = std::floor(height() / 2.0);
    // At 446 x 264 the centre is (223, 132), and a random value of 0.5 gives a radius of 66.
    const double radius = std::floor(std::min(width(), height()) / 2.0 * unit_(random_));
    const QColor color(qRound(255 * unit_(random_)), qRound(255 * unit_(random_)), qRound(255 * unit_(random_)));
    QPainter painter(&image_);
    painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawEllipse(QPointF(centreX, centreY), radius, radius);
    // The margin of 2 takes in the pen's width, which reaches beyond the circle's own square.
    update(QRectF(centreX - radius, centreY - radius, 2 * radius, 2 * radius).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void PlainWheel::paintEvent(QPaintEvent* event) {
    ++paints;
    QPainter(this).drawImage(event->rect().topLeft(), image_, event->rect());
}

PaintCounter::PaintCounter(QWidget& widget) { widget.installEventFilter(this); }

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++paints;
    // False lets the event go on to the widget, which still paints as usual.
    return false;
}

void settleWindows() {
    // The deadline keeps a window that is never exposed from holding the program here for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto allExposed = [] {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && !window->isExposed()) return false;
        return true;
    };
    while (!allExposed() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Handling an event can post others, so one pass would not be enough to drain the queue.
    for (int pass = 0; pass < 100; ++pass) QCoreApplication::processEvents();
}

} // namespace bench
