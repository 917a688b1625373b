#pragma once
// The shape and line controls: figures the runtime draws over the form's drawing and under its
// other controls. They take no input.

#include <forms/control.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// Shape values.
inline constexpr std::int16_t Rectangle = 0;
inline constexpr std::int16_t Square = 1;
inline constexpr std::int16_t Oval = 2;
inline constexpr std::int16_t CircleShape = 3;
inline constexpr std::int16_t RoundedRectangle = 4;
inline constexpr std::int16_t RoundedSquare = 5;

// FillStyle values.
inline constexpr std::int16_t Solid = 0;
inline constexpr std::int16_t Transparent = 1;
inline constexpr std::int16_t HorizontalLines = 2;
inline constexpr std::int16_t VerticalLines = 3;
inline constexpr std::int16_t UpwardDiagonal = 4;
inline constexpr std::int16_t DownwardDiagonal = 5;
inline constexpr std::int16_t Cross = 6;
inline constexpr std::int16_t DiagonalCross = 7;

// Named for what it is, since its Shape property takes the plain name.
class ShapeControl : public Control {
public:
    struct Layout {
        std::string Name{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        std::int16_t Shape = Rectangle;
        std::int16_t BorderWidth = 1;
        Color BorderColor = 0;
        std::int16_t BorderStyle = 1; // 0: no outline
        Color FillColor = 0;
        std::int16_t FillStyle = Transparent;
        Color BackColor = 0x00FFFFFF;
        std::int16_t BackStyle = 0; // 0: transparent, 1: BackColor under the fill
        bool Visible = true;
    };
    ShapeControl(Container& parent, const Layout& layout);

    Property<std::int16_t> Shape;
    Property<std::int16_t> BorderWidth;
    Property<Color> BorderColor;
    Property<Color> FillColor;
    Property<std::int16_t> FillStyle;
    Property<Color> BackColor;
};

// A straight line between two points of its container, in twips.
class Line : public Component {
public:
    struct Layout {
        std::string Name{};
        float X1 = 0;
        float Y1 = 0;
        float X2 = 0;
        float Y2 = 0;
        std::int16_t BorderWidth = 1;
        Color BorderColor = 0;
        bool Visible = true;
    };
    Line(Container& parent, const Layout& layout);

    Property<float> X1;
    Property<float> Y1;
    Property<float> X2;
    Property<float> Y2;
    Property<std::int16_t> BorderWidth;
    Property<Color> BorderColor;
    Property<bool> Visible;
};

} // namespace forms

#pragma GCC visibility pop
