#include "Form1.h"

namespace Tallyvo {

using namespace forms;

void Form1::cmdStart_Click() {
    for (Variant& CountValue : fromTo(1, 1000)) {
        lblCounter.Caption = numberText(CountValue);
        Line1.X2 = ScaleWidth * nextRandom();
        Line1.Y2 = ScaleHeight * nextRandom();
        // Repaints at once: the count never pumps events, so nothing else would show this step.
        Refresh();
    }
}

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Tallyvo
