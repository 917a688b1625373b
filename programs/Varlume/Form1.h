#pragma once
// Varlume: how long variables live. A public variable of the form, set at load and changed by two
// buttons, and a static variable of the third button's handler that keeps its value between clicks.

#include <forms/forms.h>

namespace Varlume {

// clang-format off
class Form1 : public forms::Form {
public:
    // No Exit button: closing the window ends the program.
    Form1() : Form({.Name = "Form1", .Caption = "Form1", .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960}) {
        Load = &Form1::Form_Load;
        cmdPublicVar.Click = &Form1::cmdPublicVar_Click;
        cmdStaticVar.Click = &Form1::cmdStaticVar_Click;
        cmdLocalVar.Click = &Form1::cmdLocalVar_Click;
    }

    forms::CommandButton cmdPublicVar{*this, {.Name = "cmdPublicVar", .Caption = "&Public Variable",
                                              .Left = 4800, .Top = 2880, .Width = 1215, .Height = 495, .TabIndex = 2}};
    forms::CommandButton cmdStaticVar{*this, {.Name = "cmdStaticVar", .Caption = "&Static Variable",
                                              .Left = 2640, .Top = 2880, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdLocalVar{*this, {.Name = "cmdLocalVar", .Caption = "&Local Variable",
                                             .Left = 360, .Top = 2880, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::Label lblResult{*this, {.Name = "lblResult", .Left = 1680, .Top = 1080, .Width = 3135, .Height = 375,
                                   .BorderStyle = 1, .Alignment = forms::Center, .TabIndex = 3}};

    // A public variable of the form: other code reads and writes it as a member of the form. It
    // lives as long as the form is loaded.
    forms::Variant gMyPublicVariable;

private:
    void Form_Load();
    void cmdPublicVar_Click();
    void cmdStaticVar_Click();
    void cmdLocalVar_Click();

    // The static variable of cmdStaticVar_Click: kept with the form rather than with the call, so
    // it keeps its value between clicks and goes when the form is unloaded.
    forms::Variant MyStaticVariable;
};
// clang-format on

} // namespace Varlume
