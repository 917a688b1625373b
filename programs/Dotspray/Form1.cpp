#include "Form1.h"

namespace Dotspray {

const forms::Program program{.Title = "Dotspray", .StartUpForm = forms::startUpForm<Form1>};

Form1::Form1()
    : Form({.Name = "Form1", .Caption = "The Dotspray Program",
            .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF, .DrawWidth = 10}) {
    cmdDrawPoints.Click = [this] { cmdDrawPoints_Click(); };
    Timer1.Timer = [this] { Timer1_Timer(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

void Form1::cmdDrawPoints_Click() {
    if (forms::Variant(Timer1.Enabled) == forms::Variant(true)) {
        cmdDrawPoints.Caption = "&Draw Points";
        Timer1.Enabled = false;
    } else {
        Timer1.Enabled = true;
        cmdDrawPoints.Caption = "&Stop";
    }
}

void Form1::Timer1_Timer() {
    forms::Variant PointIndex;
    forms::Variant PointX;
    forms::Variant PointY;
    forms::Variant RedPart;
    forms::Variant GreenPart;
    forms::Variant BluePart;
    forms::countedLoop(PointIndex, 1, 100, 1, [&] {
        // The size is read for every point, so a resized window gets its dots over the new interior.
        PointX = (forms::Variant(forms::nextRandom()) * ScaleWidth).toSingle();
        PointY = (forms::Variant(forms::nextRandom()) * ScaleHeight).toSingle();
        RedPart = forms::wholePart(256 * forms::Variant(forms::nextRandom()));
        GreenPart = forms::wholePart(256 * forms::Variant(forms::nextRandom()));
        BluePart = forms::wholePart(256 * forms::Variant(forms::nextRandom()));
        PSet(PointX, PointY,
             forms::rgbColor(forms::roundToInteger(RedPart), forms::roundToInteger(GreenPart),
                             forms::roundToInteger(BluePart)));
    });
}

void Form1::cmdExit_Click() { forms::endProgram(); }

} // namespace Dotspray
