#include "frmRadivo.h"

namespace Radivo {

using namespace forms;

void frmRadivo::optRed_Click() { Recolor(12); }

void frmRadivo::optGreen_Click() { Recolor(2); }

void frmRadivo::optBlue_Click() { Recolor(1); }

// The runtime has selected the clicked option and cleared the others of its group already.
void frmRadivo::Recolor(const Variant& ColorNumber) {
    BackColor = paletteColor(ColorNumber);
    optRed.BackColor = paletteColor(ColorNumber);
    optBlue.BackColor = paletteColor(ColorNumber);
    optGreen.BackColor = paletteColor(ColorNumber);
}

void frmRadivo::optNormal_Click() { WindowState = Normal; }

void frmRadivo::optLarge_Click() { WindowState = Maximized; }

void frmRadivo::cmdExit_Click() { endProgram(); }

} // namespace Radivo
