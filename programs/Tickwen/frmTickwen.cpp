#include "frmTickwen.h"

namespace Tickwen {

using namespace forms;

// The new value raises chkColors' Click before the assignment returns.
void frmTickwen::Form_Load() { chkColors.Value = 1; }

// Two tests of their own: a value of 2, greyed, would match neither and leave the text as it was.
void frmTickwen::chkSound_Click() {
    if (chkSound.Value == 0) {
        txtResult.Text = "No sound please";
    }
    if (chkSound.Value == 1) {
        txtResult.Text = "Yes, give me sound";
    }
}

void frmTickwen::chkColors_Click() {
    if (chkColors.Value == 0) {
        txtResult.Text = "No colors please";
    }
    if (chkColors.Value == 1) {
        txtResult.Text = "Yes, give me colors";
    }
}

void frmTickwen::cmdExit_Click() { endProgram(); }

} // namespace Tickwen
