#include "Form1.h"

namespace Slotvec {

using namespace forms;

void Form1::cmdArray_Click() {
    VariantArray Slotvec;
    Variant ElementIndex;
    Slotvec.resize(0, 4);
    Slotvec[0] = "Element 0";
    Slotvec[1] = "Element 1";
    Slotvec[2] = "Element 2";
    Slotvec[3] = "Element 3";
    Slotvec[4] = "Element 4";
    // So that a second click shows the same eight lines, not sixteen.
    Cls();
    ElementIndex = 0;
    while (ElementIndex < 5) {
        Print("Slotvec(" + numberText(ElementIndex) + ")=" + Slotvec[ElementIndex]);
        ElementIndex = ElementIndex + 1;
    }
    // Elements 0 to 2 keep their texts; 3 and 4 go.
    Slotvec.resizeKeeping(0, 2);
    ElementIndex = 0;
    while (ElementIndex < 3) {
        Print("Slotvec(" + numberText(ElementIndex) + ")=" + Slotvec[ElementIndex]);
        ElementIndex = ElementIndex + 1;
    }
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Slotvec
