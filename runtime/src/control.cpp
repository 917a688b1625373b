// What forms and controls share: the properties every kind has alike, the place of a control in
// its container, the option group of a container, and the border some controls draw.

#include "form_state.h"
#include "state.h"

#include <forms/control.h>
#include <forms/form.h>

#include <QButtonGroup>
#include <QPainter>

namespace forms::detail {

void State::showAll() {
    showCaption();
    showColors();
    showFont();
    showEnabled();
    showVisible();
}

void ControlState::showAll() {
    State::showAll();
    showPlace();
}

Property<std::string> captionOf(State& state) {
    return stateProperty(state, "Caption", &State::caption, &State::showCaption);
}
Property<Color> backColorOf(State& state) {
    return stateProperty(state, "BackColor", &State::backColor, &State::showColors);
}
Property<Color> foreColorOf(State& state) {
    return stateProperty(state, "ForeColor", &State::foreColor, &State::showColors);
}
Property<bool> visibleOf(State& state) { return stateProperty(state, "Visible", &State::visible, &State::showVisible); }
Property<bool> enabledOf(State& state) { return stateProperty(state, "Enabled", &State::enabled, &State::showEnabled); }

Property<Font> fontOf(State& state) {
    return Property<Font>(
        &state, "Font", [&state] { return state.shownFont(); },
        [&state](const Font& font) {
            state.font = font;
            state.showFont();
        });
}

Property<float> placeOf(ControlState& state, const char* name, float ControlState::*edge) {
    return stateProperty(state, name, edge, &ControlState::showPlace);
}

void checkRange(double value, double low, double high, const char* property) {
    if (value < low || value > high) throw Error::invalidPropertyValue(property, value, low, high);
}

void showWindowColors(QWidget& widget, Color back, Color fore) {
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
    // Each edge is a rectangle one pixel thick, filled: a pen's line is stroked, many times slower.
    // The right and bottom edges go last and so take the corners they share with the others.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    auto edge = [&painter](const QRect& r, QColor topLeft, QColor bottomRight) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    };
    edge(outer, QColor(0x80, 0x80, 0x80), Qt::white);
    edge(inner, Qt::black, QColor(0xC0, 0xC0, 0xC0));
}

QButtonGroup& ContainerState::optionGroup() {
    if (!optionGroup_) optionGroup_ = new QButtonGroup(childParent);
    return *optionGroup_;
}

void ContainerState::placeDocked() {
    for (ControlState* control : docked) control->showPlace();
}

ControlState::~ControlState() {
    std::erase(container.docked, this);
    delete widget.data();
}

void ControlState::showPlace() {
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void ControlState::showFont() {
    // A control that names no font shows its container's, and follows it.
    if (!font.Name.empty() || widget->testAttribute(Qt::WA_SetFont)) widget->setFont(toQFont(shownFont()));
}

bool ControlState::takesFocus() const {
    return widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && visible;
}

} // namespace forms::detail

namespace forms {

using namespace detail;

Component::Component(Form& form, std::string name, std::unique_ptr<State> state)
    : Name(std::move(name)), form_(&form), state_(std::move(state)) {
    Access::state(form).components.push_back(this);
}

Component::~Component() { std::erase(Access::state(*form_).components, this); }

Control::Control(Container& parent, const std::string& name, std::unique_ptr<ControlState> state)
    : Component(parent.owner(), name, std::move(state)),
      Left(placeOf(stateOf<ControlState>(*this), "Left", &ControlState::left)),
      Top(placeOf(stateOf<ControlState>(*this), "Top", &ControlState::top)),
      Width(placeOf(stateOf<ControlState>(*this), "Width", &ControlState::width)),
      Height(placeOf(stateOf<ControlState>(*this), "Height", &ControlState::height)),
      Visible(visibleOf(stateOf(*this))), Enabled(enabledOf(stateOf(*this))),
      TabIndex(stateOf<ControlState>(*this).tabIndex) {}

} // namespace forms
