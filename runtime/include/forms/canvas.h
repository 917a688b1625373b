#pragma once
// Drawing on a form or picture box, in twips: dots, lines, circles and printed text. What is drawn
// stays on the surface under the controls until Cls erases it.

#include <forms/property.h>

#include <cstdint>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

namespace detail {
class State;
class SurfaceCore;
struct Access;
} // namespace detail

class Canvas {
public:
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Property<float> CurrentX;
    Property<float> CurrentY;
    Property<std::int16_t> DrawWidth;

    // Without a colour each method draws in ForeColor; each leaves CurrentX and CurrentY at its end.
    void PSet(const Variant& x, const Variant& y);
    void PSet(const Variant& x, const Variant& y, const Variant& color);
    void Line(const Variant& x1, const Variant& y1, const Variant& x2, const Variant& y2);
    void Line(const Variant& x1, const Variant& y1, const Variant& x2, const Variant& y2, const Variant& color);
    void Circle(const Variant& x, const Variant& y, const Variant& radius);
    void Circle(const Variant& x, const Variant& y, const Variant& radius, const Variant& color);
    // Writes the item at the current point in the Font and ForeColor, then moves to the next line.
    void Print(const Variant& item = Variant());
    void Cls();

protected:
    // The owner's state holds the surface it draws on.
    explicit Canvas(detail::State& owner);
    ~Canvas() = default;

private:
    friend struct detail::Access;
    detail::SurfaceCore* surface_;
};

} // namespace forms

#pragma GCC visibility pop
