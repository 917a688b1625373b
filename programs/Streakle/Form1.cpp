#include "Form1.h"

namespace Streakle {

using namespace forms;

// A random whole number from LowLimit to HighLimit is the whole part of
// (HighLimit - LowLimit + 1) * r + LowLimit.
void Form1::cmdMoveLine_Click() {
    Variant HighLimit;
    Variant LowLimit;
    // On every press, so that each press gives a new line.
    reseedRandom();
    linStreakle.X1 = ScaleWidth * nextRandom();
    linStreakle.X2 = ScaleWidth * nextRandom();
    linStreakle.Y1 = ScaleHeight * nextRandom();
    linStreakle.Y2 = ScaleHeight * nextRandom();
    HighLimit = 50;
    LowLimit = 1;
    linStreakle.BorderWidth = wholePart((HighLimit - LowLimit + 1) * nextRandom() + LowLimit);
    HighLimit = 15;
    LowLimit = 0;
    linStreakle.BorderColor = paletteColor(wholePart((HighLimit - LowLimit + 1) * nextRandom() + LowLimit));
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Streakle
