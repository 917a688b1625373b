#pragma once
// The benchmarked programs' windows as a plain Qt programmer would write them: the least work that
// gives the same pixels as the program's own window. And what the benchmarks share.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <random>

class QPushButton;

namespace bench {

// Haltera's label: a sunken two-pixel edge and centred bold text, as the runtime paints it.
class PlainLabel : public QWidget {
public:
    explicit PlainLabel(QWidget* parent);
    QString text;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Haltera's window and its count: each pass handles pending events, sets the label and repaints
// the label alone, which is all that changed.
class PlainCount : public QWidget {
public:
    PlainCount();
    void count();
    PlainLabel& label() { return *progress_; }

private:
    QPushButton* stop_;
    QPushButton* start_;
    PlainLabel* progress_;
    bool stopRequested_ = false;
};

// A window that shows an image drawn on, on white, and counts its paints.
class PlainCanvas : public QWidget {
public:
    explicit PlainCanvas(const char* title);
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QImage image_;
    std::minstd_rand random_;
    std::uniform_real_distribution<float> unit_{0.0f, 1.0f};
};

// Lullwheel's window: each call draws one circle of random radius and colour round the middle.
// Paced, it asks for a repaint at most once per display frame, as a loop that draws on every pass
// must so as not to wait for the window system on every pass.
class PlainWheel : public PlainCanvas {
public:
    explicit PlainWheel(bool paced = false);
    void drawCircle();
    void drawCircle(int centreX, int centreY, int radius, QColor color);
    void clear();
    float currentX = 0; // what a plain loop would keep of its own, as the suite's CurrentX

private:
    void pace(const QRect& area);

    bool paced_;
    QRect waiting_;
    QElapsedTimer sinceShown_;
    QTimer frame_;
};

// Dotspray's window: each tick draws a hundred dots 10 pixels across at random places, in random
// colours, with the painter's ellipses.
class PlainSpray : public PlainCanvas {
public:
    PlainSpray();
    void tick();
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
