#pragma once
// What every control shares: its name, its place on the form in twips, and the container it sits in.

#include <forms/property.h>

#include <cstdint>
#include <memory>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

class Form;

namespace detail {
class State;
class ControlState;
class ContainerState;
struct Access;
} // namespace detail

// Colours of the runtime's own controls when a layout sets none.
inline constexpr Color DefaultBackColor = 0x00F0F0F0;
inline constexpr Color DefaultForeColor = 0x00000000;

// A font as a layout names it; an empty Name means the font of the container.
struct Font {
    std::string Name{};
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
};

// Anything that holds controls: a form, a frame or a picture box. Option buttons that share a
// container form one group.
class Container {
public:
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Form& owner() const { return *form_; }

protected:
    Container() = default;
    ~Container() = default;
    void attachContainer(Form& form, detail::ContainerState& state) {
        form_ = &form;
        container_ = &state;
    }

private:
    friend struct detail::Access;
    Form* form_ = nullptr;
    detail::ContainerState* container_ = nullptr;
};

// A named member of a form: a control with or without a window of its own (a timer, a menu item).
class Component {
public:
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    const std::string Name;
    Form& owner() const { return *form_; }

protected:
    // Joins the form's list of controls, in the order the form stores them. The state holds the
    // component's properties.
    Component(Form& form, std::string name, std::unique_ptr<detail::State> state);

private:
    friend struct detail::Access;
    Form* form_;
    std::unique_ptr<detail::State> state_;
};

template <class... Args>
Event<Args...>::Event(const Component& control, const char* name, ArgumentNames argumentNames)
    : owner_(&control.owner()), control_(&control), name_(name), argumentNames_(argumentNames) {}

// A control with a place on its container: position and size in twips, shown or hidden, enabled.
class Control : public Component {
public:
    Property<float> Left;
    Property<float> Top;
    Property<float> Width;
    Property<float> Height;
    Property<bool> Visible;
    Property<bool> Enabled;
    const int TabIndex;

protected:
    Control(Container& parent, const std::string& name, std::unique_ptr<detail::ControlState> state);
};

} // namespace forms

#pragma GCC visibility pop
