#pragma once
// The benchmarked programs' windows as a plain Qt programmer would write them: the least work that
// gives the same pixels as the program's own window. And what the benchmarks share.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <random>
#include <vector>

class QPainter;
class QPushButton;

namespace bench {

// Haltera's label: a sunken two-pixel edge and centred bold text, as the runtime paints it. The edge
// comes from Qt's panel, drawn with pen lines as a plain programmer would, or from eight filled
// one-pixel rectangles, as the runtime draws it; both give the same pixels.
class PlainLabel : public QWidget {
public:
    enum class Edge { Panel, Filled };
    explicit PlainLabel(QWidget* parent);
    QString text;
    Edge edge = Edge::Panel;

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

// Lullwheel's window: each call draws one circle of random radius and colour round the middle, by
// the painter's ellipse as a plain programmer would, or by the midpoint method pixel by pixel
// straight into the image's rows, the algorithm the runtime uses; both give the same pixels. Paced, it asks for a
// repaint at most once per display frame, as a loop that draws on every pass must so as not to wait for the window
// system on every pass.
class PlainWheel : public PlainCanvas {
public:
    enum class Ring { Painter, Midpoint };
    explicit PlainWheel(bool paced = false);
    Ring ring = Ring::Painter;
    void drawCircle();
    void drawCircle(int centreX, int centreY, int radius, QColor color);
    void clear();
    float currentX = 0; // what a plain loop would keep of its own, as the suite's CurrentX

private:
    void pace(const QRect& area);
    void midpointRing(int centreX, int centreY, int radius, QRgb rgb);

    bool paced_;
    QRect waiting_;
    QElapsedTimer sinceShown_;
    QTimer frame_;
};

// Dotspray's window: each tick draws a hundred dots 10 pixels across at random places, in random
// colours. A dot is the pixels whose middles lie within 5 pixels of the corner its point falls on
// (the painter's ellipse comes out a pixel short on one side), so its rows are worked out once and
// each dot fills them: through the painter's fillRect, or written straight into the image's rows.
class PlainSpray : public PlainCanvas {
public:
    enum class Rows { Painter, Straight };
    PlainSpray();
    Rows rows = Rows::Painter;
    void tick();
    // One dot whose point falls in the pixel (x, y); the area it changed.
    QRect drawDot(int x, int y, QRgb rgb);
    void clear();

private:
    QRect fillDot(QPainter& painter, int x, int y, QRgb rgb);

    // One row of a dot: its columns from `first` to before `-first`, round the dot's corner.
    struct DotRow {
        int row;
        int first;
    };
    std::vector<DotRow> dotRows_;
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
