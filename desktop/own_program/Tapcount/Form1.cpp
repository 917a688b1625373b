/*
 * Handlers for tapping and exiting, which Form1's constructor binds to the buttons.
 */
#include "Form1.h"

namespace Tapcount {

using namespace forms;

void Form1::cmdTap_Click() {
    TapCount = TapCount + 1;
    // numberText supplies the blank in "Taps: 1".
    lblCount.Caption = "Taps:" + numberText(TapCount);
    if (TapCount == 10) {
        cmdTap.Enabled = False;
    }
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Tapcount
