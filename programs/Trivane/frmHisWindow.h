#pragma once
// The blue window that the front window opens with His Window.

#include <forms/forms.h>

namespace Trivane {

// clang-format off
class frmHisWindow : public forms::Form {
public:
    frmHisWindow()
        : Form({.Name = "frmHisWindow", .Caption = "His Window",
                .Left = 1905, .Top = 1500, .Width = 6690, .Height = 4140, .BackColor = 0x00FF0000}) {
        cmdClose.Click = &frmHisWindow::cmdClose_Click;
    }

    forms::CommandButton cmdClose{*this, {.Name = "cmdClose", .Caption = "&Close",
                                          .Left = 480, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdClose_Click();
};
// clang-format on

} // namespace Trivane
