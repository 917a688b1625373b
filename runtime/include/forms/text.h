#pragma once
// Labels, text boxes and combo boxes: the controls that show or take text.

#include <forms/control.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// Alignment values.
inline constexpr std::int16_t LeftJustify = 0;
inline constexpr std::int16_t RightJustify = 1;
inline constexpr std::int16_t Center = 2;

class Label : public Control {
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
        std::int16_t BorderStyle = 0; // 1: a single-line border
        std::int16_t Alignment = LeftJustify;
        bool Visible = true;
        int TabIndex = -1;
    };
    Label(Container& parent, const Layout& layout);

    Property<std::string> Caption;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<forms::Font> Font;
    Property<std::int16_t> Alignment;
    Event<> Click{*this, "Click"};
};

class TextBox : public Control {
public:
    struct Layout {
        std::string Name{};
        std::string Text{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        Color BackColor = 0x00FFFFFF;
        Color ForeColor = DefaultForeColor;
        forms::Font Font{};
        bool MultiLine = false;
        std::int16_t Alignment = LeftJustify;
        bool Locked = false; // the user may select the text but not change it
        bool Enabled = true;
        bool Visible = true;
        int TabIndex = -1;
    };
    TextBox(Container& parent, const Layout& layout);

    Property<std::string> Text;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<forms::Font> Font;
    Property<bool> Locked;
    Event<> Change{*this, "Change"};
};

// An edit field with a drop-down list (Style 0): the user may pick an entry or type any text.
class ComboBox : public Control {
public:
    struct Layout {
        std::string Name{};
        std::string Text{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0; // the height follows the font at run time
        Color BackColor = 0x00FFFFFF;
        Color ForeColor = DefaultForeColor;
        forms::Font Font{};
        bool Enabled = true;
        bool Visible = true;
        int TabIndex = -1;
    };
    ComboBox(Container& parent, const Layout& layout);

    Property<std::string> Text;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<forms::Font> Font;
    Property<std::int16_t> ListCount;

    // Appends the item's text to the end of the list.
    void AddItem(const Variant& item);
    // The text of entry index, counted from 0.
    std::string List(int index) const;

    Event<> Change{*this, "Change"}; // the user edited the text
    Event<> Click{*this, "Click"};   // the user picked an entry
};

} // namespace forms

#pragma GCC visibility pop
