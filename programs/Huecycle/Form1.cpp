#include "Form1.h"

namespace Huecycle {

using namespace forms;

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
    BackColor = paletteColor(roundToInteger(CurrentColor));
    // The check box blends with the window.
    chkDirection.BackColor = paletteColor(CurrentColor);
    Caption = Variant("The Huecycle Program") + " - Current Color:" + numberText(CurrentColor);
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Huecycle
