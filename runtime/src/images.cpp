// The two controls that show a picture: the image and the picture box.

#include "core.h"

#include <forms/images.h>

#include <QMouseEvent>
#include <QPainter>

namespace forms::detail {

namespace {

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(QWidget* parent) : QWidget(parent) {}

    Picture picture;
    bool stretch = false;
    bool border = false;
    std::function<void()> onClick, onDblClick;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int inset = border ? BorderPixels : 0;
        const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
        if (const QImage* image = imageOf(picture)) {
            if (stretch) painter.drawImage(inside, *image);
            else painter.drawImage(inside.topLeft(), *image);
        }
        if (border) paintBorder(painter, rect());
    }
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && pressed_ && !doubled_ && rect().contains(event->position().toPoint()) && onClick)
            onClick();
        pressed_ = doubled_ = false;
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        pressed_ = doubled_ = true;
        if (onDblClick) onDblClick();
    }

private:
    bool pressed_ = false;
    bool doubled_ = false;
};

// Without Stretch the image takes its picture's size plus its border.
class ImageCore : public ControlCore {
public:
    using ControlCore::ControlCore;
    ImageWidget& image() const { return static_cast<ImageWidget&>(*widget); }
    void place() override {
        if (!image().stretch && !image().picture.isEmpty()) {
            const int inset = image().border ? 2 * BorderPixels : 0;
            width = toTwips(image().picture.pixelWidth() + inset);
            height = toTwips(image().picture.pixelHeight() + inset);
        }
        ControlCore::place();
    }
};

class PictureBoxWidget : public QWidget {
public:
    explicit PictureBoxWidget(QWidget* parent) : QWidget(parent), canvas(new CanvasWidget(this)) {}

    CanvasWidget* canvas;
    bool border = true;

    int inset() const { return border ? BorderPixels : 0; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        canvas->setGeometry(rect().adjusted(inset(), inset(), -inset(), -inset()));
    }
    void paintEvent(QPaintEvent*) override {
        if (!border) return;
        QPainter painter(this);
        paintBorder(painter, rect());
    }
};

class PictureBoxCore : public ControlCore, public ContainerCore {
public:
    PictureBoxCore(Container& parent, PictureBoxWidget* box, int tabIndex) : ControlCore(parent, box, tabIndex) {
        childParent_ = box->canvas;
    }
    PictureBoxWidget& box() const { return static_cast<PictureBoxWidget&>(*widget); }
    bool autoSize = false;
    void place() override {
        if (autoSize && !box().canvas->picture.isEmpty()) {
            const int inset = 2 * box().inset();
            width = toTwips(box().canvas->picture.pixelWidth() + inset);
            height = toTwips(box().canvas->picture.pixelHeight() + inset);
        }
        ControlCore::place();
    }
};

ControlCore* makeImageCore(Container& parent, const Image::Layout& layout) {
    auto* widget = new ImageWidget(parent.containerCore().childParent());
    widget->picture = layout.Picture;
    widget->stretch = layout.Stretch;
    widget->border = layout.BorderStyle == 1;
    auto* core = new ImageCore(parent, widget, -1);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    widget->setVisible(layout.Visible);
    return core;
}

ControlCore* makePictureBoxCore(Container& parent, const PictureBox::Layout& layout) {
    auto* widget = new PictureBoxWidget(parent.containerCore().childParent());
    widget->border = layout.BorderStyle == 1;
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->canvas->backColor = layout.BackColor;
    widget->canvas->surface.foreColor = layout.ForeColor;
    widget->canvas->picture = layout.Picture;
    auto* core = new PictureBoxCore(parent, widget, layout.TabIndex);
    core->autoSize = layout.AutoSize;
    core->align = layout.Align;
    if (layout.Align == AlignTop) parent.containerCore().docked.push_back(core);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    widget->setVisible(layout.Visible);
    return core;
}

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

Image::Image(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, -1, makeImageCore(parent, layout)),
      Picture([this] { return static_cast<ImageCore&>(core()).image().picture; },
              [this](const forms::Picture& picture) {
                  auto& c = static_cast<ImageCore&>(core());
                  c.image().picture = picture;
                  c.place();
                  c.widget->update();
              }),
      Stretch([this] { return static_cast<ImageCore&>(core()).image().stretch; },
              [this](bool stretch) {
                  auto& c = static_cast<ImageCore&>(core());
                  c.image().stretch = stretch;
                  c.place();
                  c.widget->update();
              }) {
    auto& image = static_cast<ImageCore&>(core()).image();
    image.onClick = [this] { Click.raise(); };
    image.onDblClick = [this] { DblClick.raise(); };
}

namespace {
PictureBoxCore& boxCore(const PictureBox& box) { return static_cast<PictureBoxCore&>(box.core()); }
} // namespace

PictureBox::PictureBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makePictureBoxCore(parent, layout)),
      Canvas(boxCore(*this).box().canvas->surface),
      Picture([this] { return boxCore(*this).box().canvas->picture; },
              [this](const forms::Picture& picture) {
                  auto& c = boxCore(*this);
                  c.box().canvas->picture = picture;
                  c.place();
                  c.box().canvas->update();
              }),
      BackColor([this] { return boxCore(*this).box().canvas->backColor; },
                [this](Color color) {
                    boxCore(*this).box().canvas->backColor = color;
                    boxCore(*this).box().canvas->update();
                }),
      ForeColor([this] { return boxCore(*this).box().canvas->surface.foreColor; },
                [this](Color color) { boxCore(*this).box().canvas->surface.foreColor = color; }),
      AutoSize([this] { return boxCore(*this).autoSize; },
               [this](bool on) {
                   boxCore(*this).autoSize = on;
                   boxCore(*this).place();
               }),
      ScaleWidth([this] { return toTwips(boxCore(*this).box().canvas->width()); },
                 [](float) { throw Error(383, "ScaleWidth can be read but not set"); }),
      ScaleHeight([this] { return toTwips(boxCore(*this).box().canvas->height()); },
                  [](float) { throw Error(383, "ScaleHeight can be read but not set"); }) {
    PictureBoxCore& c = boxCore(*this);
    attachContainer(Component::form(), c);
    applyFont(*c.widget, layout.Font);
    c.widget->setEnabled(layout.Enabled);
    CanvasWidget& canvas = *c.box().canvas;
    canvas.onClick = [this] { Click.raise(); };
    canvas.onDblClick = [this] { DblClick.raise(); };
    canvas.onMouseDown = [this](const MouseArgs& m) { MouseDown.raise(m.button, m.shift, m.x, m.y); };
    canvas.onMouseMove = [this](const MouseArgs& m) { MouseMove.raise(m.button, m.shift, m.x, m.y); };
    canvas.onMouseUp = [this](const MouseArgs& m) { MouseUp.raise(m.button, m.shift, m.x, m.y); };
    canvas.onResized = [&c] { c.placeDocked(); };
}

} // namespace forms
