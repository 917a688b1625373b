#pragma once
// Command buttons, check boxes and option buttons.

#include <forms/control.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

class CommandButton : public Control {
public:
    struct Layout {
        std::string Name{};
        std::string Caption{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        forms::Font Font{};
        bool Enabled = true;
        bool Visible = true;
        int TabIndex = -1;
    };
    CommandButton(Container& parent, const Layout& layout);

    Property<std::string> Caption;
    Property<forms::Font> Font;
    Event<> Click{*this, "Click"};
};

// Value 0 clear, 1 checked, 2 greyed (code only). A new Value from code raises Click, as a user's click does.
class CheckBox : public Control {
public:
    struct Layout {
        std::string Name{};
        std::string Caption{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        Color BackColor = DefaultBackColor;
        Color ForeColor = DefaultForeColor;
        forms::Font Font{};
        std::int16_t Value = 0;
        bool Enabled = true;
        bool Visible = true;
        int TabIndex = -1;
    };
    CheckBox(Container& parent, const Layout& layout);

    Property<std::string> Caption;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<forms::Font> Font;
    Property<std::int16_t> Value;
    Event<> Click{*this, "Click"};
};

// One of a group: the option buttons of one container. Selecting one clears the others and raises Click.
class OptionButton : public Control {
public:
    struct Layout {
        std::string Name{};
        std::string Caption{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        Color BackColor = DefaultBackColor;
        Color ForeColor = DefaultForeColor;
        forms::Font Font{};
        bool Value = false;
        bool Enabled = true;
        bool Visible = true;
        int TabIndex = -1;
    };
    OptionButton(Container& parent, const Layout& layout);

    Property<std::string> Caption;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<forms::Font> Font;
    Property<bool> Value;
    Event<> Click{*this, "Click"};
};

} // namespace forms

#pragma GCC visibility pop
