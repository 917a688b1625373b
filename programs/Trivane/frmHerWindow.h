#pragma once
// The red window that the front window opens with Her Window.

#include <forms/forms.h>

namespace Trivane {

// clang-format off
class frmHerWindow : public forms::Form {
public:
    frmHerWindow()
        : Form({.Name = "frmHerWindow", .Caption = "Her Window",
                .Left = 2295, .Top = 1725, .Width = 6690, .Height = 4140, .BackColor = 0x000000FF}) {
        cmdClose.Click = &frmHerWindow::cmdClose_Click;
    }

    forms::CommandButton cmdClose{*this, {.Name = "cmdClose", .Caption = "&Close",
                                          .Left = 360, .Top = 3360, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdClose_Click();
};
// clang-format on

} // namespace Trivane
