#include "Form1.h"

#include "Module1.h"

namespace Lullwheel {

using namespace forms;

// Runs inside Main's event pump; Main sees the new value when the pump returns.
void Form1::cmdStartDrawing_Click() {
    if (gDrawingOn == False) {
        cmdStartDrawing.Caption = "&Stop Drawing";
        gDrawingOn = True;
    } else {
        cmdStartDrawing.Caption = "&Start Drawing";
        gDrawingOn = False;
    }
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Lullwheel
