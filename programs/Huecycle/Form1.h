#pragma once
// Huecycle: each press steps a colour number up or down through the sixteen palette colours, as a
// check box says, and colours the window with it.

#include <forms/forms.h>

namespace Huecycle {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Huecycle Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
        cmdChangeColor.Click = &Form1::cmdChangeColor_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CheckBox chkDirection{*this, {.Name = "chkDirection", .Caption = "&Up",
                                         .Left = 4920, .Top = 3000, .Width = 1215, .Height = 495,
                                         .BackColor = 0x00FFFFFF, .Value = 1, .TabIndex = 2}};
    forms::CommandButton cmdChangeColor{*this, {.Name = "cmdChangeColor", .Caption = "&Change Color",
                                                .Left = 2760, .Top = 3000, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 480, .Top = 3000, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdChangeColor_Click();
    void cmdExit_Click();

    // The current palette number: empty until the first press, then 0 to 15.
    forms::Variant CurrentColor;
};
// clang-format on

} // namespace Huecycle
