#include "Module1.h"

#include "Form1.h"

namespace Lullwheel {

std::int16_t gDrawingOn = 0;

const forms::Program program{.Title = "Lullwheel", .Main = Main};

void Main() {
    gDrawingOn = 0;
    forms::form<Form1>().Show();
    // The loop never waits: it pumps events and, while drawing is on, draws one circle per pass,
    // until closing the window has left no form.
    while (forms::pumpEvents() != 0) {
        if (gDrawingOn == -1) DrawCircle();
    }
}

void DrawCircle() {
    auto& Form1 = forms::form<Lullwheel::Form1>();
    forms::Variant CenterX;
    forms::Variant CenterY;
    forms::Variant Radius;
    forms::Variant CircleColor;
    CenterX = forms::wholePart(forms::Variant(Form1.ScaleWidth) / 2).toSingle();
    CenterY = forms::wholePart(forms::Variant(Form1.ScaleHeight) / 2).toSingle();
    // At most half the smaller side, so that the circle stays inside the interior.
    if (forms::Variant(Form1.ScaleHeight) > forms::Variant(Form1.ScaleWidth)) {
        Radius = forms::wholePart(forms::Variant(Form1.ScaleWidth) / 2 * forms::nextRandom()).toSingle();
    } else {
        Radius = forms::wholePart(forms::Variant(Form1.ScaleHeight) / 2 * forms::nextRandom()).toSingle();
    }
    // Taken one by one, so that red, green and blue come from the generator in that order.
    const forms::Variant Red = forms::roundToInteger(255 * forms::Variant(forms::nextRandom()));
    const forms::Variant Green = forms::roundToInteger(255 * forms::Variant(forms::nextRandom()));
    const forms::Variant Blue = forms::roundToInteger(255 * forms::Variant(forms::nextRandom()));
    CircleColor = forms::Variant(forms::rgbColor(Red, Green, Blue));
    Form1.Circle(CenterX, CenterY, Radius, CircleColor);
}

} // namespace Lullwheel
