#include "Form1.h"

#include "Module1.h"

namespace Lullwheel {

Form1::Form1()
    : Form({.Name = "Form1", .Caption = "The Lullwheel Program",
            .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
    cmdStartDrawing.Click = [this] { cmdStartDrawing_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

// Runs inside Main's event pump; Main sees the new value when the pump returns.
void Form1::cmdStartDrawing_Click() {
    if (gDrawingOn == 0) {
        cmdStartDrawing.Caption = "&Stop Drawing";
        gDrawingOn = -1;
    } else {
        cmdStartDrawing.Caption = "&Start Drawing";
        gDrawingOn = 0;
    }
}

void Form1::cmdExit_Click() { forms::endProgram(); }

} // namespace Lullwheel
