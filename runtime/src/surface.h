#pragma once
// The drawing surface of forms and picture boxes, and the widget that shows it.

#include "state.h"

#include <forms/picture.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace forms::detail {

// Mouse arguments as handlers get them: Button 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4.
struct MouseArgs {
    std::int16_t button;
    std::int16_t shift;
    float x;
    float y;
};

MouseArgs mouseArgs(const QMouseEvent& event, bool heldButtons);

// The most of a window that can ever show, in logical pixels: the desktop's extent. A window or a
// surface larger than that would only hold pixels nobody sees.
QSize desktopExtent();

// What is drawn on a form or picture box: an image that outlives covering and resizing, under the
// controls, over the BackColor (the image is transparent where nothing is drawn). Its owner's
// ForeColor is the colour drawing takes when it names none. The image has the screen's own pixels,
// its device pixel ratio times the window's: at a ratio of 2 a dot of DrawWidth 10 is 20 of them
// across, and lines, circles and text are drawn that finely, not enlarged from a coarser image.
class SurfaceCore {
public:
    SurfaceCore(QWidget& widget, const State& owner);

    float currentX = 0;
    float currentY = 0;
    std::int16_t drawWidth = 1;
    Color foreColor() const { return owner_.foreColor; }
    // The form or picture box it belongs to.
    const State& owner() const { return owner_; }

    // The window's client area has this size now: the surface grows with it, up to the desktop's
    // extent, and shrinks to it once it has stayed smaller for a while.
    void follow(const QSize& window);
    void paint(QPainter& painter, const QRect& area);

    void dot(double x, double y, Color color);
    void line(double x1, double y1, double x2, double y2, Color color);
    void circle(double x, double y, double radius, Color color);
    void print(const std::string& text);
    void clear();

    // What the surface's pixels take in memory.
    qsizetype bytes() const { return image_.sizeInBytes(); }

    // Puts the drawing that waits for its display frame on the screen now (Refresh).
    void showWaiting();
    // Whether drawing waits for its display frame to reach the screen.
    bool waiting() const { return !waiting_.isEmpty(); }
    // The widget is on another screen, perhaps of another device pixel ratio.
    void forgetRatio() { ratioKnown_ = false; }

private:
    QImage& image();
    // The image at size_, keeping what is drawn within it.
    void reshape();
    // The image at the widget's device pixel ratio: moved to a screen of another ratio, the drawing
    // is kept, resampled to the new one.
    void matchRatio();
    QPen pen(Color color) const;
    void ring(int cx, int cy, int r, QRgb rgb);
    void changed(const QRectF& pixels);
    void changed(const QRect& pixels);
    void show(const QRect& pixels);

    // The pixels of a dot of the current DrawWidth at the image's ratio, its centre `within` the image
    // pixel it falls in, row by row from its top: which columns of the row it covers, from `first`
    // to before `last`, counted from that pixel.
    struct Span {
        int row;
        int first;
        int last;
    };
    const std::vector<Span>& dotSpans(QPointF within);

    QWidget& widget_;
    const State& owner_;
    QImage image_;
    QSize size_;   // what the surface covers, in logical pixels
    QSize window_; // the window's size, bounded by the desktop's
    // How long a window must stay smaller before its surface shrinks to it.
    static constexpr int trimAfterMs = 3000;
    QTimer trim_;
    std::vector<Span> spans_;
    QRect dotBounds_;
    std::int16_t spansWidth_ = 0;
    double spansRatio_ = 0;
    bool ratioKnown_ = false;
    QPointF spansWithin_;
    // Drawing reaches the screen at most once per display frame; what is drawn in between waits.
    // A loop that draws and pumps events on every pass would otherwise wait for the window system
    // on every pass.
    QTimer frame_;
    QElapsedTimer sinceShown_;
    QRect waiting_;
};

// The area a form or picture box draws on and holds its controls in: its owner's BackColor, then
// the picture, then the drawing surface; the child controls paint over it.
class CanvasWidget : public QWidget {
public:
    CanvasWidget(QWidget* parent, const State& owner, const Picture* picture = nullptr);

    SurfaceCore surface;
    std::function<void(const MouseArgs&)> onMouseDown, onMouseMove, onMouseUp;
    std::function<void()> onClick, onDblClick, onResized;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const State& owner_;
    const Picture* picture_;
    bool pressed_ = false;
    bool doubleClicked_ = false;
};

} // namespace forms::detail
