#pragma once
// The home of every form's and control's properties. A property's value lives in its owner's
// state, as the layout, code or the user last set it; the Qt widget is only its view, told to show
// a property again when it changes. Every form, control, menu and timer is built by build() below.

#include "convert.h"

#include <forms/control.h>
#include <forms/form.h>

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class QButtonGroup;

namespace forms::detail {

class FormState;
class SurfaceCore;
struct PictureData;

// The properties that forms and components share. Each kind shows the ones it has and leaves the
// others at their defaults.
class State {
public:
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    std::string caption;
    Color backColor = DefaultBackColor;
    Color foreColor = DefaultForeColor;
    Font font; // an empty Name: the font of the container
    bool visible = true;
    bool enabled = true;

    // The view of each property, told when the property has a new value.
    virtual void showCaption() {}
    virtual void showColors() {}
    virtual void showFont() {}
    virtual void showVisible() {}
    virtual void showEnabled() {}
    // The font the owner shows: its own, or its container's.
    virtual Font shownFont() const { return font; }

    // Makes the view, once the state is whole; then shows every property for the first time.
    virtual void makeView() {}
    virtual void showAll();

protected:
    // The fields every layout may give; a layout without one keeps the default.
    template <class L> explicit State(const L& layout) {
        if constexpr (requires { layout.Caption; }) caption = layout.Caption;
        if constexpr (requires { layout.BackColor; }) backColor = layout.BackColor;
        if constexpr (requires { layout.ForeColor; }) foreColor = layout.ForeColor;
        if constexpr (requires { layout.Font; }) font = layout.Font;
        if constexpr (requires { layout.Visible; }) visible = layout.Visible;
        if constexpr (requires { layout.Enabled; }) enabled = layout.Enabled;
    }
};

class ControlState;

// A form, frame or picture box as the parent of controls.
class ContainerState {
public:
    virtual ~ContainerState() = default;

    QWidget* childParent = nullptr;
    // The font of the controls in it that name none.
    virtual Font childFont() const = 0;

    // Controls docked to an edge follow the container's size.
    std::vector<ControlState*> docked;
    void placeDocked();

    // The option buttons of this container, and of no other: Qt's own grouping would reach into
    // frames and picture boxes inside it.
    QButtonGroup& optionGroup();

private:
    QButtonGroup* optionGroup_ = nullptr;
};

// The runtime's way past the public classes to their states; nothing else reaches them.
struct Access {
    static State& state(const Component& component) { return *component.state_; }
    static FormState& state(const Form& form) { return *form.core_; }
    static ContainerState& container(const Container& container) { return *container.container_; }
    static SurfaceCore& surface(const Canvas& canvas) { return *canvas.surface_; }
    static const PictureData* data(const Picture& picture) { return picture.data_.get(); }
    static Picture picture(std::shared_ptr<const PictureData> data) { return Picture(std::move(data)); }
};

template <class S = State> S& stateOf(const Component& component) { return static_cast<S&>(Access::state(component)); }

// A control: a widget in its container, placed in twips.
class ControlState : public State {
public:
    ~ControlState() override;

    Form& form;
    ContainerState& container;
    QPointer<QWidget> widget;
    int tabIndex = -1;
    float left = 0, top = 0, width = 0, height = 0;

    // Fits the size to the content where the kind does (a picture, a font), then places the widget.
    virtual void showPlace();
    void showVisible() override { widget->setVisible(visible); }
    void showEnabled() override { widget->setEnabled(enabled); }
    void showFont() override;
    Font shownFont() const override { return font.Name.empty() ? container.childFont() : font; }
    void showAll() override;

    // Makes the kind's widget inside the container.
    virtual QWidget* makeWidget(QWidget* parent) = 0;
    void makeView() final { widget = makeWidget(container.childParent); }

    bool takesFocus() const;

    template <class L>
    ControlState(Container& parent, const L& layout)
        : State(layout), form(parent.owner()), container(Access::container(parent)) {
        if constexpr (requires { layout.Left; }) {
            left = layout.Left;
            top = layout.Top;
            width = layout.Width;
            height = layout.Height;
        }
        if constexpr (requires { layout.TabIndex; }) tabIndex = layout.TabIndex;
    }
};

// A control whose widget is a W.
template <class W, class Base = ControlState> class ViewedBy : public Base {
public:
    using Base::Base;
    W& view() const { return static_cast<W&>(*this->widget); }
};

// The one way every form, control, menu and timer is built: the state from its layout, then its
// view, then every property shown once. Nothing here raises an event: the owner connects its
// events only afterwards, so values from the layout raise none.
template <class S, class... Args> std::unique_ptr<S> build(Args&&... args) {
    auto state = std::make_unique<S>(std::forward<Args>(args)...);
    state->makeView();
    state->showAll();
    return state;
}

// A property whose value lives in a state: a new value is checked (the check throws the error of a
// value out of range), stored, and shown.
template <class S, class T, class Owner, class Show = std::nullptr_t>
Property<T> stateProperty(S& state, const char* name, T Owner::*field, Show show = nullptr,
                          void (*check)(const T&) = nullptr) {
    return Property<T>(
        &state, name, [&state, field] { return state.*field; },
        [&state, field, show, check](const T& value) {
            if (check) check(value);
            state.*field = value;
            if constexpr (!std::is_null_pointer_v<Show>) (state.*show)();
        });
}

// A property that code reads but cannot set; the trace never shows it set.
template <class T, class F> Property<T> readOnly(const char* name, F get) {
    return Property<T>(nullptr, name, std::move(get),
                       [name](const T& value) { throw Error::readOnlyProperty(name, value); });
}

// The properties that forms and controls share, each defined here once.
Property<std::string> captionOf(State& state);
Property<Color> backColorOf(State& state);
Property<Color> foreColorOf(State& state);
Property<Font> fontOf(State& state);
Property<bool> visibleOf(State& state);
Property<bool> enabledOf(State& state);
Property<float> placeOf(ControlState& state, const char* name, float ControlState::*edge);

// The error of a property value outside [low, high].
void checkRange(double value, double low, double high, const char* property);

// Colours as Qt's own controls show them: the background and the caption.
void showWindowColors(QWidget& widget, Color back, Color fore);

// The single-line border of labels, images and picture boxes: two pixels, sunken.
inline constexpr int BorderPixels = 2;
void paintBorder(QPainter& painter, const QRect& outer);

} // namespace forms::detail
