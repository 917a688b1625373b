#pragma once
// Mulvoke: a button passes two numbers by value to the form's public procedure Multiply, which
// shows their product and changes its own copy of the first; the caller's number stays as it was.

#include <forms/forms.h>

namespace Mulvoke {

// clang-format off
class Form1 : public forms::Form {
public:
    // No Exit button: closing the window ends the program.
    Form1() : Form({.Name = "Form1", .Caption = "Form1", .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960}) {
        cmdMultiply.Click = &Form1::cmdMultiply_Click;
    }

    forms::CommandButton cmdMultiply{*this, {.Name = "cmdMultiply", .Caption = "&Multiply",
                                             .Left = 480, .Top = 2880, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::Label lblResult{*this, {.Name = "lblResult", .Left = 840, .Top = 720, .Width = 4815, .Height = 495,
                                   .BorderStyle = 1, .Alignment = forms::Center, .TabIndex = 1}};

    // A public procedure of the form. Num1 and Num2 are passed by value: its own copies.
    void Multiply(forms::Variant Num1, forms::Variant Num2);

private:
    void cmdMultiply_Click();
};
// clang-format on

} // namespace Mulvoke
