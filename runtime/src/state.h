#pragma once
// The home of every form's and control's properties, and the one rule of where each value lives.
//
// A value that only the layout and code set lives in its owner's state; the Qt widget is only its
// view, told to show the property again when it changes (kept, then shown).
// A value that the user also edits lives in the widget alone, once the widget exists: the state
// pulls it from the widget when code reads it, and pushes a new value to it when code sets it
// (pulled): a text box's and a combo box's text, a combo box's list, a scroll bar's value, a form's
// place and size and its window state. The layout's value of such a property is pushed once, when
// the view is made.
//
// Every form, control, menu and timer is built by build() below; each property is declared by one
// accessor, which names it for the trace and the errors and says how it is read and set.

#include "convert.h"

#include <forms/control.h>
#include <forms/form.h>

#include <QPointer>
#include <QWidget>

#include <algorithm>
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

    // The surface that the owner's drawing methods paint on: a form's or a picture box's.
    virtual SurfaceCore& surface() const;

protected:
    State() = default;
};

// The shared fields of a kind's layout go into its state. A kind has a layout field exactly when it
// has the property: the property without its field, or a field (a misspelt one among them) beside
// a property of another name, does not compile. Visible and Enabled that a control takes from
// Control are the exception: a layout may leave them out, and then the control is shown and enabled.
template <class Kind, class P> inline constexpr bool ownProperty = std::is_same_v<P, Property<bool> Kind::*>;

template <class Kind, class Layout> void readShared(State& state, const Layout& layout) {
#define FORMS_SHARED_FIELD(Field, field)                                                                               \
    if constexpr (requires(Kind & kind) { kind.Field; })                                                               \
        state.field = layout.Field;                                                                                    \
    else                                                                                                               \
        static_assert(                                                                                                 \
            !requires { layout.Field; }, "a layout field " #Field " without its property");
    FORMS_SHARED_FIELD(Caption, caption)
    FORMS_SHARED_FIELD(BackColor, backColor)
    FORMS_SHARED_FIELD(ForeColor, foreColor)
    FORMS_SHARED_FIELD(Font, font)
#undef FORMS_SHARED_FIELD
    if constexpr (requires { &Kind::Visible; }) {
        if constexpr (requires { layout.Visible; })
            state.visible = layout.Visible;
        else
            static_assert(!ownProperty<Kind, decltype(&Kind::Visible)>, "a Visible property without its layout field");
    }
    if constexpr (requires { &Kind::Enabled; }) {
        if constexpr (requires { layout.Enabled; })
            state.enabled = layout.Enabled;
        else
            static_assert(!ownProperty<Kind, decltype(&Kind::Enabled)>, "an Enabled property without its layout field");
    }
}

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
    static FormState& state(const Form& form) { return *form.state_; }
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
    std::string name;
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
    void makeView() final;

    // Assistive technology names a control by its caption, where it has one; one without is named
    // by the label before it in tab order, or else by its Name.
    virtual bool captioned() const { return false; }
    virtual void nameNext(ControlState&) {}

    bool takesFocus() const;

    // Every control's layout gives its place; one that can take the focus, its tab index.
    template <class L>
    ControlState(Container& parent, const L& layout)
        : form(parent.owner()), container(Access::container(parent)), name(layout.Name), left(layout.Left),
          top(layout.Top), width(layout.Width), height(layout.Height) {
        if constexpr (requires { layout.TabIndex; }) tabIndex = layout.TabIndex;
    }
    // A control placed otherwise: a line by its ends.
    ControlState(Container& parent, std::string name)
        : form(parent.owner()), container(Access::container(parent)), name(std::move(name)) {}
};

// A control whose widget is a W.
template <class W, class Base = ControlState> class ViewedBy : public Base {
public:
    using Base::Base;
    W& view() const { return static_cast<W&>(*this->widget); }
};

// The one way every form, control, menu and timer of a kind is built: the state from its layout,
// then its view, then every property shown once. Nothing here raises an event: the owner connects
// its events only afterwards, so values from the layout raise none.
template <class Kind, class S, class Layout, class... Args>
std::unique_ptr<S> build(const Layout& layout, Args&&... args) {
    auto state = std::make_unique<S>(std::forward<Args>(args)..., layout);
    readShared<Kind>(*state, layout);
    state->makeView();
    state->showAll();
    return state;
}

// A property's name, as a template argument: the accessor that carries it is made once.
template <std::size_t N> struct PropertyName {
    char text[N];
    constexpr PropertyName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

template <class> struct MemberOf;
template <class S, class T> struct MemberOf<T S::*> {
    using Owner = S;
    using Type = T;
};
template <auto Field> using FieldType = typename MemberOf<decltype(Field)>::Type;
template <auto Field> using FieldOwner = typename MemberOf<decltype(Field)>::Owner;

template <auto Field> FieldType<Field> readField(const State& state) {
    return static_cast<const FieldOwner<Field>&>(state).*Field;
}
template <auto Field, auto Show, auto Check> void keepField(State& state, const FieldType<Field>& value) {
    if constexpr (!std::is_null_pointer_v<decltype(Check)>) Check(value);
    auto& owner = static_cast<FieldOwner<Field>&>(state);
    owner.*Field = value;
    if constexpr (!std::is_null_pointer_v<decltype(Show)>) (owner.*Show)();
}

// A kept property: its value lives in the state's Field; a new value is checked (the check throws
// the error of a value out of range), kept, and shown.
template <PropertyName Name, auto Field, auto Show = nullptr, auto Check = nullptr>
inline constexpr Accessor<FieldType<Field>> kept{Name.text, &readField<Field>, &keepField<Field, Show, Check>};

// A property that code reads but cannot set.
template <class T, PropertyName Name, T (*Get)(const State&)> inline constexpr Accessor<T> readOnly{Name.text, Get};

// The properties that forms and controls share, each declared here once.
inline constexpr const Accessor<std::string>& CaptionProperty = kept<"Caption", &State::caption, &State::showCaption>;
inline constexpr const Accessor<Color>& BackColorProperty = kept<"BackColor", &State::backColor, &State::showColors>;
inline constexpr const Accessor<Color>& ForeColorProperty = kept<"ForeColor", &State::foreColor, &State::showColors>;
inline constexpr const Accessor<bool>& VisibleProperty = kept<"Visible", &State::visible, &State::showVisible>;
inline constexpr const Accessor<bool>& EnabledProperty = kept<"Enabled", &State::enabled, &State::showEnabled>;
// A control that names no font shows its container's, and reads as that.
extern const Accessor<Font> FontProperty;

// The error of a property value outside [low, high].
void checkRange(double value, double low, double high, const char* property);

// Colours as Qt's own controls show them: the background and the caption.
void showWindowColors(QWidget& widget, Color back, Color fore);

// The focus frame of a control whose style shows none, as the style shows it on its own controls.
void paintFocus(QWidget& widget, QPainter& painter, const QRect& area);

// The single-line border of labels, images and picture boxes: two pixels, sunken.
inline constexpr int BorderPixels = 2;
void paintBorder(QPainter& painter, const QRect& outer);

} // namespace forms::detail
