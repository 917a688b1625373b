#pragma once
// The two controls that show a picture: the image, which can stretch it, and the picture box,
// which holds controls and has a drawing surface of its own.

#include <forms/canvas.h>
#include <forms/control.h>
#include <forms/picture.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// Align values of a picture box.
inline constexpr std::int16_t AlignNone = 0;
inline constexpr std::int16_t AlignTop = 1;

// Stretch false: the image takes the size of its picture plus border; true: the picture scales to it.
class Image : public Control {
public:
    struct Layout {
        std::string Name{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        forms::Picture Picture{};
        bool Stretch = false;
        std::int16_t BorderStyle = 0;
        bool Visible = true;
    };
    Image(Container& parent, const Layout& layout);

    Property<forms::Picture> Picture;
    Property<bool> Stretch;
    Event<> Click{*this, "Click"};
    Event<> DblClick{*this, "DblClick"};
};

// The picture is drawn unscaled from the top left corner; AutoSize fits the box to it.
class PictureBox : public Control, public Container, public Canvas {
public:
    using Component::owner; // the form it sits on, whether reached as a control or as a container
    struct Layout {
        std::string Name{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        Color BackColor = DefaultBackColor;
        Color ForeColor = DefaultForeColor;
        forms::Font Font{};
        forms::Picture Picture{};
        bool AutoSize = false;
        std::int16_t BorderStyle = 1;
        std::int16_t Align = AlignNone;
        bool Enabled = true;
        bool Visible = true;
        int TabIndex = -1;
    };
    PictureBox(Container& parent, const Layout& layout);

    Property<forms::Picture> Picture;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<forms::Font> Font;
    Property<bool> AutoSize;
    // The inside of the border, where the picture and the drawing show.
    Property<float> ScaleWidth;
    Property<float> ScaleHeight;

    Event<> Click{*this, "Click"};
    Event<> DblClick{*this, "DblClick"};
    Event<std::int16_t, std::int16_t, float, float> MouseDown{*this, "MouseDown", MouseArguments};
    Event<std::int16_t, std::int16_t, float, float> MouseMove{*this, "MouseMove", MouseArguments};
    Event<std::int16_t, std::int16_t, float, float> MouseUp{*this, "MouseUp", MouseArguments};
};

} // namespace forms

#pragma GCC visibility pop
