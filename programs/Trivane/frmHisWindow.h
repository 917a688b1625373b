#pragma once
// The blue window that the front window opens with His Window.

#include <forms/forms.h>

namespace Trivane {

class frmHisWindow : public forms::Form {
public:
    frmHisWindow();

    forms::CommandButton cmdClose{*this, {.Name = "cmdClose", .Caption = "&Close",
                                          .Left = 480, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdClose_Click();
};

} // namespace Trivane
