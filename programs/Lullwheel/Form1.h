#pragma once
// Lullwheel's window: a button that switches drawing on and off, and Exit. The drawing itself runs
// in the code module's loop.

#include <forms/forms.h>

namespace Lullwheel {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Lullwheel Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
        cmdStartDrawing.Click = &Form1::cmdStartDrawing_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdStartDrawing{*this, {.Name = "cmdStartDrawing", .Caption = "&Start Drawing",
                                                 .Left = 3240, .Top = 2880, .Width = 1575, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 360, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdStartDrawing_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Lullwheel
