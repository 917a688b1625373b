#include "Form1.h"

namespace Haltera {

using namespace forms;

void Form1::cmdStart_Click() {
    // Both before the first pump, so that a count cannot be started twice.
    cmdStop.Enabled = True;
    cmdStart.Enabled = False;
    for (Variant& ProgressValue : fromTo(1, 1000)) {
        // Stop and Exit run in here. Closing the window ends the program in here too: with its
        // only form gone, nothing is left for the count to show.
        pumpEvents();
        lblProgress.Caption = numberText(ProgressValue);
        Refresh();
        // Tested after the label is set, so the label ends on the pass that handled Stop.
        if (StopRequested == True) {
            StopRequested = False;
            break;
        }
    }
    cmdStart.Enabled = True;
    cmdStop.Enabled = False;
}

void Form1::cmdStop_Click() {
    StopRequested = True;
    cmdStop.Enabled = False;
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Haltera
