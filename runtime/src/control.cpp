// What forms and controls share: the properties every kind has alike, the place of a control in
// its container, the option group of a container, and the border some controls draw.

#include "form_state.h"
#include "run.h"
#include "runtime.h"
#include "state.h"

#include <forms/control.h>
#include <forms/form.h>

#include <QButtonGroup>
#include <QPainter>

#include <stdexcept>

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

SurfaceCore& State::surface() const { throw std::logic_error("a state without a drawing surface"); }

const Accessor<Font> FontProperty{"Font", [](const State& state) { return state.shownFont(); },
                                  [](State& state, const Font& font) {
                                      state.font = font;
                                      state.showFont();
                                  }};

template <class T> void assign(const Accessor<T>& accessor, State& owner, const T& value) {
    if (!accessor.set) {
        // Every property that can only be read is a number (ScaleWidth, ListCount).
        if constexpr (std::is_arithmetic_v<T>)
            throw Error::readOnlyProperty(accessor.name, value);
        else
            throw std::logic_error(std::string(accessor.name) + " can only be read");
    }
    noteProgramActed();
    // Traced before it is set, so that the events the new value raises follow its line.
    if (traceOn) [[unlikely]]
        traceAssignment(&owner, accessor.name, traceValue(accessor.name, value));
    accessor.set(owner, value);
}

template void assign(const Accessor<std::string>&, State&, const std::string&);
template void assign(const Accessor<bool>&, State&, const bool&);
template void assign(const Accessor<std::int16_t>&, State&, const std::int16_t&);
template void assign(const Accessor<std::int32_t>&, State&, const std::int32_t&);
template void assign(const Accessor<float>&, State&, const float&);
template void assign(const Accessor<double>&, State&, const double&);
template void assign(const Accessor<Font>&, State&, const Font&);
template void assign(const Accessor<Picture>&, State&, const Picture&);

void raise(const EventSource& source, Callback<std::vector<Variant>()> arguments, Callback<void()> handler) {
    RunningEvents& running = currentRun().running;
    {
        std::lock_guard lock(running.mutex);
        running.events.push_back(
            {source.form->Name, source.control ? source.control->Name : std::string(), source.name});
    }
    // Also when ending at once unwinds the handler.
    struct Ended {
        RunningEvents& running;
        ~Ended() {
            std::lock_guard lock(running.mutex);
            running.events.pop_back();
        }
    } ended{running};
    if (!traceOn) [[likely]] {
        dispatch(handler);
        return;
    }
    std::vector<std::string> shown;
    std::size_t i = 0;
    for (const Variant& argument : arguments()) shown.push_back(traceValue(source.argumentNames[i++], argument));
    traceEvent(*source.form, source.control, source.name, source.argumentNames, shown);
    // A handler inside which others ran says where it ends, so that the lines after it are read as
    // its caller's. Named before it runs: it may unload its form, which is then gone after it.
    const std::string name =
        handlerName(source.form->Name, source.control ? source.control->Name : std::string(), source.name);
    const std::uint64_t begun = currentRun().handlersBegun;
    if (currentRun().pace.stepping) [[unlikely]]
        holdBeforeHandler(name);
    dispatch(handler);
    if (traceOn && currentRun().handlersBegun > begun + 1) traceLine("end of " + name);
}

std::string handlerName(const std::string& form, const std::string& control, const char* event) {
    return form + "." + (control.empty() ? std::string("Form") : control) + "_" + event;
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

void ControlState::makeView() {
    widget = makeWidget(container.childParent);
    if (!captioned()) widget->setAccessibleName(toQString(name));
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
      Left(stateOf(*this), kept<"Left", &ControlState::left, &ControlState::showPlace>),
      Top(stateOf(*this), kept<"Top", &ControlState::top, &ControlState::showPlace>),
      Width(stateOf(*this), kept<"Width", &ControlState::width, &ControlState::showPlace>),
      Height(stateOf(*this), kept<"Height", &ControlState::height, &ControlState::showPlace>),
      Visible(stateOf(*this), VisibleProperty), Enabled(stateOf(*this), EnabledProperty),
      TabIndex(stateOf<ControlState>(*this).tabIndex) {}

} // namespace forms
