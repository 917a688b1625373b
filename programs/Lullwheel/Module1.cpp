#include "Module1.h"

#include "Form1.h"

namespace Lullwheel {

using namespace forms;

Integer gDrawingOn;

void Main() {
    gDrawingOn = False;
    form<Form1>().Show();
    // The loop never waits: it pumps events and, while drawing is on, draws one circle per pass,
    // until closing the window has left no form.
    while (pumpEvents() != 0) {
        if (gDrawingOn == True) DrawCircle();
    }
}

void DrawCircle() {
    auto& Form1 = form<Lullwheel::Form1>();
    Variant CenterX;
    Variant CenterY;
    Variant Radius;
    Variant CircleColor;
    CenterX = wholePart(Form1.ScaleWidth / 2);
    CenterY = wholePart(Form1.ScaleHeight / 2);
    // At most half the smaller side, so that the circle stays inside the interior.
    if (Form1.ScaleHeight > Form1.ScaleWidth) {
        Radius = wholePart(Form1.ScaleWidth / 2 * nextRandom());
    } else {
        Radius = wholePart(Form1.ScaleHeight / 2 * nextRandom());
    }
    // Named one by one, so that red, green and blue come from the generator in that order.
    const Variant Red = roundToInteger(255 * nextRandom());
    const Variant Green = roundToInteger(255 * nextRandom());
    const Variant Blue = roundToInteger(255 * nextRandom());
    CircleColor = rgbColor(Red, Green, Blue);
    Form1.Circle(CenterX, CenterY, Radius, CircleColor);
}

} // namespace Lullwheel
