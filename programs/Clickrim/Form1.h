#pragma once
// Clickrim: each left press on the window draws a large red ring and a small green one around the
// pointer.

#include <forms/forms.h>

namespace Clickrim {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Clickrim Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF, .DrawWidth = 10,
                .FillColor = 0x00FFFFFF, .Icon = forms::embeddedPicture("mouse.ico")}) {
        MouseDown = &Form1::Form_MouseDown;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 240, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void Form_MouseDown(forms::Integer Button, forms::Integer Shift, forms::Single X, forms::Single Y);
    void cmdExit_Click();
};
// clang-format on

} // namespace Clickrim
