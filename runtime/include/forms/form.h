#pragma once
// A form: one window of fixed layout. A program's form is a class derived from Form whose controls
// are its members, built from their layouts in the order the form stores them.

#include <forms/canvas.h>
#include <forms/control.h>
#include <forms/picture.h>

#include <cstdint>
#include <memory>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

struct FormLayout;

namespace detail {
class FormState;
struct Access;

// Holds the form's window, so that it exists before the form's bases and controls are built.
class FormBase {
protected:
    explicit FormBase(const FormLayout& layout);
    ~FormBase();
    std::unique_ptr<FormState> state_;
};
} // namespace detail

// Show's style 1: the caller waits until the form is unloaded, and other forms take no input.
inline constexpr std::int16_t Modal = 1;

// WindowState values.
inline constexpr std::int16_t Normal = 0;
inline constexpr std::int16_t Minimized = 1;
inline constexpr std::int16_t Maximized = 2;

// Place and size are the client area's: the inside below the caption and menu bar.
struct FormLayout {
    std::string Name{};
    std::string Caption{};
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    Color BackColor = DefaultBackColor;
    Color ForeColor = DefaultForeColor;
    forms::Font Font{};
    std::int16_t DrawWidth = 1;
    Color FillColor = 0;
    std::int16_t WindowState = Normal;
    Picture Icon{};
};

class Form : private detail::FormBase, public Container, public Canvas {
public:
    explicit Form(const FormLayout& layout);
    virtual ~Form();

    const std::string Name;
    Property<std::string> Caption;
    Property<float> Left;
    Property<float> Top;
    Property<float> Width;
    Property<float> Height;
    // The client area's size; the user's resizing changes it, code cannot.
    Property<float> ScaleWidth;
    Property<float> ScaleHeight;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<Color> FillColor;
    Property<forms::Font> Font;
    Property<std::int16_t> WindowState;
    Property<Picture> Icon;

    Event<> Load{*this, "Load"};
    Event<Integer&> Unload{*this, "Unload", {"Cancel"}}; // set Cancel to nonzero to keep the form
    Event<std::int16_t, std::int16_t, float, float> MouseDown{*this, "MouseDown", MouseArguments};
    Event<std::int16_t, std::int16_t, float, float> MouseMove{*this, "MouseMove", MouseArguments};
    Event<std::int16_t, std::int16_t, float, float> MouseUp{*this, "MouseUp", MouseArguments};

    // Shows the form; with style Modal returns only once the form has been unloaded.
    void Show(std::int16_t style = 0);
    // Repaints the form and its controls at once.
    void Refresh();

private:
    friend struct detail::Access;
};

} // namespace forms

#pragma GCC visibility pop
