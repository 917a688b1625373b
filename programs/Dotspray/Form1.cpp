#include "Form1.h"

namespace Dotspray {

using namespace forms;

void Form1::cmdDrawPoints_Click() {
    if (Timer1.Enabled == True) {
        cmdDrawPoints.Caption = "&Draw Points";
        Timer1.Enabled = False;
    } else {
        Timer1.Enabled = True;
        cmdDrawPoints.Caption = "&Stop";
    }
}

void Form1::Timer1_Timer() {
    Variant PointX;
    Variant PointY;
    Variant RedPart;
    Variant GreenPart;
    Variant BluePart;
    for ([[maybe_unused]] Variant& PointIndex : fromTo(1, 100)) {
        // The size is read for every point, so a resized window gets its dots over the new interior.
        PointX = nextRandom() * ScaleWidth;
        PointY = nextRandom() * ScaleHeight;
        RedPart = wholePart(256 * nextRandom());
        GreenPart = wholePart(256 * nextRandom());
        BluePart = wholePart(256 * nextRandom());
        PSet(PointX, PointY, rgbColor(roundToInteger(RedPart), roundToInteger(GreenPart), roundToInteger(BluePart)));
    }
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Dotspray
