#pragma once
// Scrawlo: a pencil on the window. A left press puts the pen down at the pointer, and moving with
// the left button alone held draws a thick red line after it.

#include <forms/forms.h>

namespace Scrawlo {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Scrawlo Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF, .DrawWidth = 10,
                .Icon = forms::embeddedPicture("pencil.ico")}) {
        MouseDown = &Form1::Form_MouseDown;
        MouseMove = &Form1::Form_MouseMove;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 360, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void Form_MouseDown(forms::Integer Button, forms::Integer Shift, forms::Single X, forms::Single Y);
    void Form_MouseMove(forms::Integer Button, forms::Integer Shift, forms::Single X, forms::Single Y);
    void cmdExit_Click();
};
// clang-format on

} // namespace Scrawlo
