#include "Form1.h"

namespace Streakle {

const forms::Program program{.Title = "Streakle", .StartUpForm = forms::startUpForm<Form1>};

// The form keeps the runtime's default background.
Form1::Form1() : Form({.Name = "Form1", .Caption = "Form1", .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960}) {
    cmdMoveLine.Click = [this] { cmdMoveLine_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

// A random whole number from LowLimit to HighLimit is the whole part of
// (HighLimit - LowLimit + 1) * r + LowLimit.
void Form1::cmdMoveLine_Click() {
    forms::Variant HighLimit;
    forms::Variant LowLimit;
    // On every press, so that each press gives a new line.
    forms::reseedRandom();
    linStreakle.X1 = forms::Variant(ScaleWidth) * forms::nextRandom();
    linStreakle.X2 = forms::Variant(ScaleWidth) * forms::nextRandom();
    linStreakle.Y1 = forms::Variant(ScaleHeight) * forms::nextRandom();
    linStreakle.Y2 = forms::Variant(ScaleHeight) * forms::nextRandom();
    HighLimit = 50;
    LowLimit = 1;
    linStreakle.BorderWidth = forms::wholePart((HighLimit - LowLimit + 1) * forms::nextRandom() + LowLimit);
    HighLimit = 15;
    LowLimit = 0;
    linStreakle.BorderColor =
        forms::paletteColor(forms::wholePart((HighLimit - LowLimit + 1) * forms::nextRandom() + LowLimit));
}

void Form1::cmdExit_Click() { forms::endProgram(); }

} // namespace Streakle
