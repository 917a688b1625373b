#include "Form1.h"

namespace Huecycle {

const forms::Program program{.Title = "Huecycle", .StartUpForm = forms::startUpForm<Form1>};

Form1::Form1()
    : Form({.Name = "Form1", .Caption = "The Huecycle Program",
            .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
    cmdChangeColor.Click = [this] { cmdChangeColor_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

void Form1::cmdChangeColor_Click() {
    // While CurrentColor is empty it counts as 0.
    if (chkDirection.Value == 1) {
        CurrentColor = CurrentColor + 1;
    } else {
        CurrentColor = CurrentColor - 1;
    }
    if (CurrentColor == 16) {
        CurrentColor = 0;
    }
    if (CurrentColor == -1) {
        CurrentColor = 15;
    }
    BackColor = forms::paletteColor(forms::roundToInteger(CurrentColor));
    // The check box blends with the window.
    chkDirection.BackColor = forms::paletteColor(CurrentColor);
    Caption = forms::Variant("The Huecycle Program") + " - Current Color:" + forms::numberText(CurrentColor);
}

void Form1::cmdExit_Click() { forms::endProgram(); }

} // namespace Huecycle
