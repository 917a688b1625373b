#include "frmFront.h"

#include "frmHerWindow.h"
#include "frmHisWindow.h"

namespace Trivane {

const forms::Program program{.Title = "Trivane", .StartUpForm = forms::startUpForm<frmFront>};

frmFront::frmFront()
    : Form({.Name = "frmFront", .Caption = "The Tirvane Program",
            .Left = 1140, .Top = 1515, .Width = 6690, .Height = 4140, .BackColor = 0x00C0C0C0}) {
    cmdHisWindow.Click = [this] { cmdHisWindow_Click(); };
    cmdHerWindow.Click = [this] { cmdHerWindow_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

void frmFront::cmdHisWindow_Click() { forms::form<frmHisWindow>().Show(forms::Modal); }

void frmFront::cmdHerWindow_Click() { forms::form<frmHerWindow>().Show(forms::Modal); }

void frmFront::cmdExit_Click() { forms::endProgram(); }

} // namespace Trivane
