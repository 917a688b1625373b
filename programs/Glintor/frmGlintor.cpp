#include "frmGlintor.h"

namespace Glintor {

const forms::Program program{.Title = "Glintor", .StartUpForm = forms::startUpForm<frmGlintor>};

frmGlintor::frmGlintor()
    : Form({.Name = "frmGlintor", .Caption = "The Glintor Program",
            .Left = 1140, .Top = 1665, .Width = 3765, .Height = 3105, .BackColor = 0x00FFFFFF}) {
    Image1.Click = [this] { Image1_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

void frmGlintor::Image1_Click() { forms::messageBox("You clicked the bird"); }

void frmGlintor::cmdExit_Click() { forms::endProgram(); }

} // namespace Glintor
