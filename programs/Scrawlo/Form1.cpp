#include "Form1.h"

namespace Scrawlo {

using namespace forms;

// The pen's place is the form's current point; only the left button moves it.
void Form1::Form_MouseDown(Integer Button, [[maybe_unused]] Integer Shift, Single X, Single Y) {
    if (Button == 1) {
        CurrentX = X;
        CurrentY = Y;
    }
}

// Button is the sum of the buttons held: with the right one held as well, nothing is drawn and the
// pen stays where it was.
void Form1::Form_MouseMove(Integer Button, [[maybe_unused]] Integer Shift, Single X, Single Y) {
    if (Button == 1) {
        Line(CurrentX, CurrentY, X, Y, rgbColor(255, 0, 0));
    }
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Scrawlo
