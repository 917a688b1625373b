#pragma once
// Listora: a combo box filled from code at load, and a button that copies its current text to a label.

#include <forms/forms.h>

namespace Listora {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Listora Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
        Load = &Form1::Form_Load;
        cmdTransfer.Click = &Form1::cmdTransfer_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdTransfer{*this, {.Name = "cmdTransfer", .Caption = "&>>",
                                             .Left = 2880, .Top = 960, .Width = 615, .Height = 495, .TabIndex = 2}};
    // 420 is the layout's height; at run time the height follows the font.
    forms::ComboBox Combo1{*this, {.Name = "Combo1", .Left = 840, .Top = 960, .Width = 1215, .Height = 420,
                                   .Font = {.Name = "Sans Serif", .Size = 12, .Bold = true}, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 240, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::Label lblChoice{*this, {.Name = "lblChoice", .Left = 4200, .Top = 960, .Width = 1935, .Height = 375,
                                   .BackColor = 0x00FFFFFF, .BorderStyle = 1, .Alignment = forms::Center,
                                   .TabIndex = 3}};

private:
    void Form_Load();
    void cmdTransfer_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Listora
