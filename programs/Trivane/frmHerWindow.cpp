#include "frmHerWindow.h"

namespace Trivane {

frmHerWindow::frmHerWindow()
    : Form({.Name = "frmHerWindow", .Caption = "Her Window",
            .Left = 2295, .Top = 1725, .Width = 6690, .Height = 4140, .BackColor = 0x000000FF}) {
    cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmHerWindow::cmdClose_Click() { forms::unloadForm(*this); }

} // namespace Trivane
