// The two controls that show a picture: the image and the picture box, and their widgets.

#include "accessible.h"
#include "picture_data.h"
#include "state.h"
#include "surface.h"

#include <forms/images.h>

#include <QMouseEvent>
#include <QPainter>

namespace forms::detail {

namespace {

// The size a control takes to show its picture unscaled inside its border, if it fits itself to it.
void fitToPicture(ControlState& state, const Picture& picture, int inset) {
    // An empty picture leaves the control's size as it was, so clearing the picture doesn't
    // collapse the control.
    if (picture.isEmpty()) return;
    // The inset counts twice, once for each side: a picture 32 pixels wide with an inset of 2
    // needs 36 pixels, which are then turned into twips.
    state.width = toTwips(picture.pixelWidth() + 2 * inset);
    state.height = toTwips(picture.pixelHeight() + 2 * inset);
}

// Declared ahead because ImageState names it as its view type, while the widget in turn reads
// ImageState; makeWidget is therefore defined below both classes.
class ImageWidget;

// Without Stretch the image takes the size of its picture plus its border.
class ImageState : public ViewedBy<ImageWidget> {
public:
    ImageState(Container& parent, const Image::Layout& layout)
        : ViewedBy(parent, layout), picture(layout.Picture), stretch(layout.Stretch), border(layout.BorderStyle == 1) {}

    Picture picture;
    bool stretch;
    bool border;
    // Empty until the Image constructor fills them, so the widget tests each one before calling
    // it.
    std::function<void()> clicked, doubleClicked;

    int inset() const { return border ? BorderPixels : 0; }
    QWidget* makeWidget(QWidget* parent) override;
    // Without stretch, a picture that isn't empty overwrites width and height on each call, so a
    // size set from elsewhere doesn't last. The size has to be settled before the base class
    // places the control.
    void showPlace() override {
        if (!stretch) fitToPicture(*this, picture, inset());
        ControlState::showPlace();
    }
    // The explicit update is needed because a new picture of the same size leaves the geometry
    // unchanged, and that alone would not repaint the widget.
    void showPicture() {
        showPlace();
        widget->update();
    }
};

class ImageWidget : public QWidget {
public:
    ImageWidget(QWidget* parent, const ImageState& state) : QWidget(parent), state_(state) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int inset = state_.inset();
        // A widget of 100 by 60 pixels with an inset of 2 leaves an area of 96 by 56 starting at
        // (2, 2).
        const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
        if (const QImage* image = imageOf(state_.picture)) {
            if (state_.stretch)
                painter.drawImage(inside, *image);
            else
                painter.drawImage(inside.topLeft(), *image);
        }
        if (state_.border) paintBorder(painter, rect());
    }
    // A press of another button clears the flag, so pressing the right button while the left is
    // held cancels the click.
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    // A click needs a left press and a left release inside the widget. A double click arrives as
    // press, release, double click, release: the first release raises the click and doubled_ keeps
    // the last one from raising a second. Releasing any button resets both flags.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && pressed_ && !doubled_ &&
            rect().contains(event->position().toPoint()) && state_.clicked)
            state_.clicked();
        pressed_ = doubled_ = false;
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Set before the handler runs, so that a release delivered while the handler pumps events
        // is still recognised as the end of the double click.
        pressed_ = doubled_ = true;
        if (state_.doubleClicked) state_.doubleClicked();
    }

private:
    // Read afresh at each paint and mouse event, so changes in the state need only an update; the
    // state must outlive the widget's use of it.
    const ImageState& state_;
    bool pressed_ = false;
    bool doubled_ = false;
};

QWidget* ImageState::makeWidget(QWidget* parent) {
    auto* image = new ImageWidget(parent, *this);
    describeAs(*image, QAccessible::Graphic);
    return image;
}

// The focus of a picture box, over its canvas and the controls in it, which cover the box itself.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget& box) : QWidget(&box), box_(box) {
        // The mark lies over the whole box, so without this it would take the clicks meant for the
        // canvas and the controls below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        describeAsDecoration(*this);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The box is passed, not the mark: paintFocus draws only for a widget that has the focus,
        // and that is the box.
        paintFocus(box_, painter, rect());
    }

private:
    QWidget& box_;
};

// A border around the canvas on which the picture and the drawing show.
class PictureBoxWidget : public QWidget {
public:
    // The canvas gets the address of the state's picture and the box a reference to its border
    // flag, so both see later changes without being told the new value.
    PictureBoxWidget(QWidget* parent, const State& state, const Picture& picture, const bool& border)
        : QWidget(parent), canvas(new CanvasWidget(this, state, &picture)), border_(border), focusMark_(*this) {}

    CanvasWidget* canvas;

    int inset() const { return border_ ? BorderPixels : 0; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The canvas leaves the border's strip free for the box's own paintEvent, while the focus
        // mark covers the strip too.
        canvas->setGeometry(rect().adjusted(inset(), inset(), -inset(), -inset()));
        focusMark_.setGeometry(rect());
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        focusMark_.raise();
        focusMark_.show();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        focusMark_.hide();
    }
    void paintEvent(QPaintEvent*) override {
        if (!border_) return;
        QPainter painter(this);
        paintBorder(painter, rect());
    }

private:
    const bool& border_;
    // Both a member and a child widget of the box: as a member it is destroyed first and leaves
    // the box's list of children, so QWidget's destructor doesn't delete it again.
    FocusMark focusMark_;
};

class PictureBoxState : public ViewedBy<PictureBoxWidget>, public ContainerState {
public:
    PictureBoxState(Container& parent, const PictureBox::Layout& layout)
        : ViewedBy(parent, layout), picture(layout.Picture), autoSize(layout.AutoSize), border(layout.BorderStyle == 1),
          align(layout.Align) {
        if (align == AlignTop) container.docked.push_back(this);
    }

    Picture picture;
    bool autoSize;
    bool border;
    std::int16_t align;

    CanvasWidget& canvas() const { return *view().canvas; }

    QWidget* makeWidget(QWidget* parent) override {
        auto* box = new PictureBoxWidget(parent, *this, picture, border);
        box->setFocusPolicy(Qt::StrongFocus);
        // Docked at the top, a picture box holds a program's tool bar.
        describeAs(*box, align == AlignTop ? QAccessible::ToolBar : QAccessible::Graphic);
        describeAs(*box->canvas, QAccessible::Canvas);
        box->canvas->setAccessibleName(toQString(name));
        // Controls placed in the box become children of the canvas, so their positions count from
        // inside the border and they are clipped there.
        childParent = box->canvas;
        return box;
    }
    // Docking comes after the fit to the picture and overrides its width but not its height: a 200
    // by 30 picture with an inset of 2, docked in a container 640 pixels wide, gives a box 640
    // wide and 34 high.
    void showPlace() override {
        if (autoSize) fitToPicture(*this, picture, view().inset());
        if (align == AlignTop) {
            // Docked at the top: the full width of the container, at its top edge.
            left = 0;
            top = 0;
            width = toTwips(container.childParent->width());
        }
        ControlState::showPlace();
    }
    void showColors() override { canvas().update(); }
    void showPicture() {
        showPlace();
        // The canvas shows the picture, so it is the canvas and not the box that needs repainting.
        canvas().update();
    }
    Font childFont() const override { return shownFont(); }
    SurfaceCore& surface() const override { return canvas().surface; }
};

// The inside of the border, where the picture and the drawing show.
constexpr Accessor<float> BoxScaleWidth{"ScaleWidth", [](const State& state) {
                                            // The cast holds only for a PictureBoxState, so this
                                            // accessor may be bound to picture boxes alone. The
                                            // width is the canvas's, in twips: a bordered box
                                            // reports less than its full width.
                                            return toTwips(static_cast<const PictureBoxState&>(state).canvas().width());
                                        }};
constexpr Accessor<float> BoxScaleHeight{
    "ScaleHeight",
    [](const State& state) { return toTwips(static_cast<const PictureBoxState&>(state).canvas().height()); }};

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

// The state is built while the Control base is initialised, which is why the properties after it
// can already bind to stateOf(*this).
Image::Image(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<Image, ImageState>(layout, parent)),
      Picture(stateOf(*this), kept<"Picture", &ImageState::picture, &ImageState::showPicture>),
      Stretch(stateOf(*this), kept<"Stretch", &ImageState::stretch, &ImageState::showPicture>) {
    ImageState& state = stateOf<ImageState>(*this);
    // The handlers capture this, so the Image must stay at its address for as long as its state
    // can call them.
    state.clicked = [this] { Click.raise(); };
    state.doubleClicked = [this] { DblClick.raise(); };
}

// AutoSize is tied to showPlace alone, since it changes the box's size and not what is drawn.
// Turning it off keeps the size last fitted.
PictureBox::PictureBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<PictureBox, PictureBoxState>(layout, parent)), Canvas(stateOf(*this)),
      Picture(stateOf(*this), kept<"Picture", &PictureBoxState::picture, &PictureBoxState::showPicture>),
      BackColor(stateOf(*this), BackColorProperty), ForeColor(stateOf(*this), ForeColorProperty),
      Font(stateOf(*this), FontProperty),
      AutoSize(stateOf(*this), kept<"AutoSize", &PictureBoxState::autoSize, &PictureBoxState::showPlace>),
      ScaleWidth(stateOf(*this), BoxScaleWidth), ScaleHeight(stateOf(*this), BoxScaleHeight) {
    PictureBoxState& state = stateOf<PictureBoxState>(*this);
    attachContainer(owner(), state);
    CanvasWidget& canvas = state.canvas();
    // The canvas covers the inside of the box and receives the mouse there, so the box's events
    // are raised from the canvas's callbacks.
    canvas.onClick = [this] { Click.raise(); };
    canvas.onDblClick = [this] { DblClick.raise(); };
    canvas.onMouseDown = [this](const MouseArgs& m) { MouseDown.raise(m.button, m.shift, m.x, m.y); };
    canvas.onMouseMove = [this](const MouseArgs& m) { MouseMove.raise(m.button, m.shift, m.x, m.y); };
    canvas.onMouseUp = [this](const MouseArgs& m) { MouseUp.raise(m.button, m.shift, m.x, m.y); };
    // A box docked inside this one takes its width from this canvas, so docked controls have to be
    // placed again whenever the canvas changes size.
    canvas.onResized = [&state] { state.placeDocked(); };
}

} // namespace forms
