#pragma once
// Slotvec: a dynamic array of five variants, filled and printed, then shrunk to three keeping their
// contents and printed again.

#include <forms/forms.h>

namespace Slotvec {

// clang-format off
class Form1 : public forms::Form {
public:
    // Red is the colour of the printed lines.
    Form1()
        : Form({.Name = "Form1", .Caption = "The Slotvec Program", .Left = 1140, .Top = 1665, .Width = 6690,
                .Height = 3960, .BackColor = 0x00FFFFFF, .ForeColor = 0x000000FF, .FillColor = 0x000000FF}) {
        cmdArray.Click = &Form1::cmdArray_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdArray{*this, {.Name = "cmdArray", .Caption = "&Array",
                                          .Left = 2880, .Top = 3120, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 120, .Top = 3120, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdArray_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Slotvec
