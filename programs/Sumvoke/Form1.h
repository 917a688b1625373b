#pragma once
// Sumvoke: a button passes two numbers by value to the form's public function AddNumbers and shows
// them and their sum in a label.

#include <forms/forms.h>

namespace Sumvoke {

// clang-format off
class Form1 : public forms::Form {
public:
    // No Exit button: closing the window ends the program.
    Form1() : Form({.Name = "Form1", .Caption = "Form1", .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960}) {
        cmdExecuteFunction.Click = &Form1::cmdExecuteFunction_Click;
    }

    forms::CommandButton cmdExecuteFunction{*this, {.Name = "cmdExecuteFunction", .Caption = "&Execute Function",
                                                    .Left = 240, .Top = 3120, .Width = 1815, .Height = 495,
                                                    .TabIndex = 0}};
    forms::Label lblResult{*this, {.Name = "lblResult", .Left = 1200, .Top = 360, .Width = 4215, .Height = 495,
                                   .BorderStyle = 1, .Alignment = forms::Center, .TabIndex = 1}};

    // A public function of the form. Num1 and Num2 are passed by value: its own copies.
    forms::Variant AddNumbers(forms::Variant Num1, forms::Variant Num2);

private:
    void cmdExecuteFunction_Click();
};
// clang-format on

} // namespace Sumvoke
