#include "frmHisWindow.h"

namespace Trivane {

frmHisWindow::frmHisWindow()
    : Form({.Name = "frmHisWindow", .Caption = "His Window",
            .Left = 1905, .Top = 1500, .Width = 6690, .Height = 4140, .BackColor = 0x00FF0000}) {
    cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmHisWindow::cmdClose_Click() { forms::unloadForm(*this); }

} // namespace Trivane
