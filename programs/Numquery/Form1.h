#pragma once
// Numquery: an input box asks for a number from 1 to 9; the number is shown in a label, or a message
// box says that it lies outside the range.

#include <forms/forms.h>

namespace Numquery {

// clang-format off
class Form1 : public forms::Form {
public:
    // No Exit button: closing the window ends the program.
    Form1() : Form({.Name = "Form1", .Caption = "Form1", .Left = 1140, .Top = 1665, .Width = 5310, .Height = 3780}) {
        cmdPickANumber.Click = &Form1::cmdPickANumber_Click;
    }

    forms::CommandButton cmdPickANumber{*this, {.Name = "cmdPickANumber", .Caption = "&Pick a Number",
                                                .Left = 240, .Top = 3120, .Width = 1695, .Height = 495, .TabIndex = 0}};
    forms::Label lblUserInput{*this, {.Name = "lblUserInput", .Left = 480, .Top = 2520, .Width = 1215, .Height = 375,
                                      .BorderStyle = 1, .TabIndex = 1}};

private:
    void cmdPickANumber_Click();
};
// clang-format on

} // namespace Numquery
