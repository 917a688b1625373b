#include "Form1.h"

namespace Haltera {

const forms::Program program{.Title = "Haltera", .StartUpForm = forms::startUpForm<Form1>};

Form1::Form1()
    : Form({.Name = "Form1", .Caption = "The Haltera Program",
            .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
    cmdStart.Click = [this] { cmdStart_Click(); };
    cmdStop.Click = [this] { cmdStop_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

void Form1::cmdStart_Click() {
    forms::Variant ProgressValue;
    // Both before the first pump, so that a count cannot be started twice.
    cmdStop.Enabled = true;
    cmdStart.Enabled = false;
    forms::countedLoop(ProgressValue, 1, 1000, 1, [&] {
        // Stop and Exit run in here. Closing the window ends the program in here too: with its
        // only form gone, nothing is left for the count to show.
        forms::pumpEvents();
        lblProgress.Caption = forms::numberText(ProgressValue);
        Refresh();
        // Tested after the label is set, so the label ends on the pass that handled Stop.
        if (StopRequested == -1) {
            StopRequested = 0;
            return false;
        }
        return true;
    });
    cmdStart.Enabled = true;
    cmdStop.Enabled = false;
}

void Form1::cmdStop_Click() {
    StopRequested = -1;
    cmdStop.Enabled = false;
}

void Form1::cmdExit_Click() { forms::endProgram(); }

} // namespace Haltera
