#pragma once
// Lullwheel's window drawn plain Qt's way, beside the program's own, and what the benchmarks share.

#include <QImage>
#include <QObject>
#include <QWidget>

#include <random>

namespace bench {

// The same window in plain Qt: a widget that shows an image, with circles drawn on the image.
class PlainWheel : public QWidget {
public:
    PlainWheel();
    void drawCircle();
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
    std::minstd_rand random_;
    std::uniform_real_distribution<float> unit_{0.0f, 1.0f};
};

// Counts the paint events a widget receives, from outside it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget);
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Handles events until every window shown is on the screen and nothing is left pending.
void settleWindows();

} // namespace bench
