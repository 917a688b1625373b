#pragma once
// Tallyvo: a count from 1 to 1000 that repaints the window at every step but never lets the runtime
// handle other events, so the program answers nothing until the count is over.

#include <forms/forms.h>

namespace Tallyvo {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Tallyvo Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF, .DrawWidth = 10}) {
        cmdStart.Click = &Form1::cmdStart_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdStart{*this, {.Name = "cmdStart", .Caption = "&Start Counting",
                                          .Left = 4680, .Top = 3120, .Width = 1215, .Height = 495, .TabIndex = 2}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 480, .Top = 3120, .Width = 1215, .Height = 495, .TabIndex = 0}};
    // Width and colour are the line control's defaults.
    forms::Line Line1{*this, {.Name = "Line1", .X1 = 3240, .Y1 = 1800, .X2 = 4440, .Y2 = 2280}};
    forms::Label lblCounter{*this, {.Name = "lblCounter", .Left = 2640, .Top = 720, .Width = 1215, .Height = 495,
                                    .BackColor = 0x00FFFFFF, .BorderStyle = 1, .Alignment = forms::Center,
                                    .TabIndex = 1}};

private:
    void cmdStart_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Tallyvo
