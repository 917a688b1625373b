// What all controls share: their place in their container, their colours and fonts, the option
// group of a container, and the border some of them draw.

#include "core.h"

#include <forms/control.h>
#include <forms/form.h>

#include <QButtonGroup>
#include <QPainter>

namespace forms::detail {

void applyFont(QWidget& widget, const Font& font) {
    if (!font.Name.empty()) widget.setFont(toQFont(font));
}

Font fontOf(const QWidget& widget) { return fromQFont(widget.font()); }

void applyColors(QWidget& widget, Color back, Color fore) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, toQColor(back));
    // Buttons fill their background from the Button role, not Window: a check box or option button
    // would show the style's grey instead of its BackColor.
    palette.setColor(widget.backgroundRole(), toQColor(back));
    palette.setColor(QPalette::WindowText, toQColor(fore));
    palette.setColor(QPalette::ButtonText, toQColor(fore));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void paintBorder(QPainter& painter, const QRect& outer) {
    // Dark grey and white outside, black and light grey inside: the classic sunken edge.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    auto edge = [&painter](const QRect& r, QColor topLeft, QColor bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    edge(outer, QColor(0x80, 0x80, 0x80), Qt::white);
    edge(inner, Qt::black, QColor(0xC0, 0xC0, 0xC0));
}

QButtonGroup& ContainerCore::optionGroup() {
    if (!optionGroup_) optionGroup_ = new QButtonGroup(childParent_);
    return *optionGroup_;
}

void ContainerCore::placeDocked() {
    for (ControlCore* control : docked) control->place();
}

ControlCore::ControlCore(Container& parent, QWidget* controlWidget, int index)
    : form(parent.form()), container(parent.containerCore()), widget(controlWidget), tabIndex(index) {}

ControlCore::~ControlCore() {
    std::erase(container.docked, this);
    delete widget.data();
}

void ControlCore::setPlace(float newLeft, float newTop, float newWidth, float newHeight) {
    left = newLeft;
    top = newTop;
    width = newWidth;
    height = newHeight;
    place();
}

void ControlCore::place() {
    if (align == 1) {
        // Docked at the top: full width of the container, at its top edge.
        left = 0;
        top = 0;
        width = toTwips(container.childParent()->width());
    }
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

bool ControlCore::takesFocus() const {
    return widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && visible;
}

} // namespace forms::detail

namespace forms {

using namespace detail;

Component::Component(Form& form, std::string name) : Name(std::move(name)), form_(&form) {
    form.formCore().components.push_back(this);
}

Component::~Component() { std::erase(form_->formCore().components, this); }

Control::Control(Container& parent, const std::string& name, int tabIndex, ControlCore* core)
    : Component(parent.form(), name),
      Left([core] { return core->left; }, [core](float v) { core->setPlace(v, core->top, core->width, core->height); }),
      Top([core] { return core->top; }, [core](float v) { core->setPlace(core->left, v, core->width, core->height); }),
      Width([core] { return core->width; }, [core](float v) { core->setPlace(core->left, core->top, v, core->height); }),
      Height([core] { return core->height; }, [core](float v) { core->setPlace(core->left, core->top, core->width, v); }),
      Visible([core] { return core->visible; },
              [core](bool v) {
                  core->visible = v;
                  core->widget->setVisible(v);
              }),
      Enabled([core] { return core->widget->isEnabled(); }, [core](bool v) { core->widget->setEnabled(v); }),
      TabIndex(tabIndex), core_(core) {}

Control::~Control() { delete core_; }

} // namespace forms
