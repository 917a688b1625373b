#include "frmSlidehue.h"

namespace Slidehue {

using namespace forms;

void frmSlidehue::hsbSet_Change() {
    lblResult.Caption = numberText(hsbSet.Value);
    BackColor = paletteColor(hsbSet.Value);
}

// The same, step for step, while the thumb is dragged.
void frmSlidehue::hsbSet_Scroll() {
    lblResult.Caption = numberText(hsbSet.Value);
    BackColor = paletteColor(hsbSet.Value);
}

void frmSlidehue::cmdExit_Click() { endProgram(); }

} // namespace Slidehue
