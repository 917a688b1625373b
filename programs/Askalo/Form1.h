#pragma once
// Askalo: a question that guards the closing of the window, and a three-button question whose
// answer is printed on the form.

#include <forms/forms.h>

#include <cstdint>

namespace Askalo {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "Form1",
                .Left = 1140, .Top = 1515, .Width = 6690, .Height = 4140, .BackColor = 0x00FFFFFF}) {
        Unload = &Form1::Form_Unload;
        cmdDisplayMessage.Click = &Form1::cmdDisplayMessage_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdDisplayMessage{*this, {.Name = "cmdDisplayMessage", .Caption = "&Display Message",
                                                   .Left = 2400, .Top = 1800, .Width = 1935, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 360, .Top = 3360, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void Form_Unload(forms::Integer& Cancel);
    void cmdDisplayMessage_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Askalo
