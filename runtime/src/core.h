#pragma once
// The runtime's private side of forms and controls: each public object holds a core that owns its
// Qt widget and keeps the values in twips exactly as code set them.

#include "convert.h"

#include <forms/form.h>
#include <forms/picture.h>

#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QEventLoop;
class QMenuBar;

namespace forms::detail {

struct PictureData {
    QImage image;          // the first image of the file, which controls show
    std::vector<QImage> sizes; // every image the file holds (an icon holds several)
};

const QImage* imageOf(const Picture& picture);

// A form's icon: every size its picture holds, or the runtime's own icon.
QIcon iconOf(const Picture& picture);

// Mouse arguments as handlers get them: Button 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4.
struct MouseArgs {
    std::int16_t button;
    std::int16_t shift;
    float x;
    float y;
};

// What is drawn on a form or picture box: an image that outlives covering and resizing, under the
// controls, over the BackColor (the image is transparent where nothing is drawn).
class SurfaceCore {
public:
    explicit SurfaceCore(QWidget& widget);

    float currentX = 0;
    float currentY = 0;
    std::int16_t drawWidth = 1;
    Color foreColor = DefaultForeColor;

    void grow(const QSize& size);
    void paint(QPainter& painter, const QRect& area) const;

    void dot(double x, double y, Color color);
    void line(double x1, double y1, double x2, double y2, Color color);
    void circle(double x, double y, double radius, Color color);
    void print(const std::string& text);
    void clear();

    // Puts the drawing that waits for its display frame on the screen now (Refresh).
    void showWaiting();

private:
    QPen pen(Color color) const;
    void changed(const QRectF& pixels);
    void show(const QRect& pixels);

    QWidget& widget_;
    QImage image_;
    // Drawing reaches the screen at most once per display frame; what is drawn in between waits.
    // A loop that draws and pumps events on every pass would otherwise wait for the window system
    // on every pass.
    QTimer frame_;
    QElapsedTimer sinceShown_;
    QRect waiting_;
};

// The area a form or picture box draws on and holds its controls in: BackColor, then the picture,
// then the drawing surface; the child controls paint over it.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(QWidget* parent);

    SurfaceCore surface{*this};
    Color backColor = DefaultBackColor;
    Picture picture;
    std::function<void(const MouseArgs&)> onMouseDown, onMouseMove, onMouseUp;
    std::function<void()> onClick, onDblClick, onResized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
    bool doubleClicked_ = false;
};

MouseArgs mouseArgs(const QMouseEvent& event, bool heldButtons);

class ControlCore;

// A form, frame or picture box as the parent of controls.
class ContainerCore {
public:
    virtual ~ContainerCore() = default;
    QWidget* childParent() const { return childParent_; }

    // Controls docked to an edge follow the container's size.
    std::vector<ControlCore*> docked;
    void placeDocked();

    // The option buttons of this container, and of no other: Qt's own grouping would reach into
    // frames and picture boxes inside it.
    QButtonGroup& optionGroup();

protected:
    QWidget* childParent_ = nullptr;

private:
    QButtonGroup* optionGroup_ = nullptr;
};

class FormCore;

// The form's top-level window: an optional menu bar above the client area.
class FormWindow : public QWidget {
public:
    explicit FormWindow(FormCore& core) : core_(core) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FormCore& core_;
};

class FormCore : public ContainerCore {
public:
    explicit FormCore(const FormLayout& layout);
    ~FormCore() override;

    Form* form = nullptr;
    std::unique_ptr<FormWindow> window;
    CanvasWidget* client;
    QMenuBar* menuBar = nullptr;
    std::vector<Component*> components; // in the order the form stores them
    QRect layoutPlace;                   // the client area on the screen, in pixels
    bool shown = false;
    bool unloading = false;
    bool unloaded = false;
    QEventLoop* modalLoop = nullptr;
    Font font;

    QMenuBar& ensureMenuBar();
    int menuHeight() const;
    void placeClient();
    void applyPlace();
    void focusFirstControl();
};

class ControlCore {
public:
    ControlCore(Container& parent, QWidget* widget, int tabIndex);
    virtual ~ControlCore();

    Form& form;
    ContainerCore& container;
    QPointer<QWidget> widget;
    int tabIndex;
    float left = 0, top = 0, width = 0, height = 0; // twips, as last set
    bool visible = true;
    std::int16_t align = 0;

    void setPlace(float newLeft, float newTop, float newWidth, float newHeight);
    virtual void place();
    bool takesFocus() const;
};

// The single-line border of labels, images and picture boxes: two pixels, sunken.
inline constexpr int BorderPixels = 2;
void paintBorder(QPainter& painter, const QRect& outer);

template <class W> W& widgetOf(const Control& control) { return static_cast<W&>(*control.core().widget); }

// Creates the control's widget inside its container and its core, placed as the layout says.
template <class W, class L> ControlCore* makeCore(Container& parent, const L& layout, int tabIndex = -1) {
    auto* widget = new W(parent.containerCore().childParent());
    auto* core = new ControlCore(parent, widget, tabIndex);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    widget->setVisible(layout.Visible);
    return core;
}

void applyFont(QWidget& widget, const Font& font);
Font fontOf(const QWidget& widget);
void applyColors(QWidget& widget, Color back, Color fore);

} // namespace forms::detail
