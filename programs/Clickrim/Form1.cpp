/*
 * A left press draws two rings straight onto the form, keeping no record of them; Exit ends the
 * program.
 */
#include "Form1.h"

namespace Clickrim {

using namespace forms;

void Form1::Form_MouseDown(Integer Button, [[maybe_unused]] Integer Shift, Single X, Single Y) {
    if (Button != 1) return;
    Circle(X, Y, 600, rgbColor(255, 0, 0));
    Circle(X, Y, 300, rgbColor(0, 255, 0));
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Clickrim
