#include "frmTooldeck.h"

namespace Tooldeck {

using namespace forms;

void frmTooldeck::Form_Load() { mnuToolbar.Checked = True; }

// The visibility first, the check mark after it, in both branches.
void frmTooldeck::mnuToolbar_Click() {
    if (Picture1.Visible == True) {
        Picture1.Visible = False;
        mnuToolbar.Checked = False;
    } else {
        Picture1.Visible = True;
        mnuToolbar.Checked = True;
    }
}

void frmTooldeck::mnuExit_Click() { endProgram(); }

// The menu item's handler, called as an ordinary procedure: it ends the program, so nothing follows.
void frmTooldeck::cmdExit_Click() { mnuExit_Click(); }

} // namespace Tooldeck
