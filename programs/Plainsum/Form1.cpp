/*
 * Each click adds 3 and 2 afresh and prints "OurVariable= 5".
 */
#include "Form1.h"

namespace Plainsum {

using namespace forms;

void Form1::cmdTestOptionExplicit_Click() {
    Variant FirstValue;
    Variant SecondValue;
    Variant OurVariable;
    FirstValue = 3;
    SecondValue = 2;
    OurVariable = FirstValue + SecondValue;
    // The second + joins texts, since numberText returns text.
    Print("OurVariable=" + numberText(OurVariable));
}

} // namespace Plainsum
