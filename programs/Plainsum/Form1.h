#pragma once
// Plainsum: a handler adds two numbers held in plain variants and prints the sum on the form in its
// large font.

#include <forms/forms.h>

namespace Plainsum {

// clang-format off
class Form1 : public forms::Form {
public:
    // The form's font is the font of the printed text. No Exit button: closing the window ends the
    // program.
    Form1()
        : Form({.Name = "Form1", .Caption = "The Plainsum Program", .Left = 1140, .Top = 1665, .Width = 6690,
                .Height = 3960, .BackColor = 0x00FFFFFF, .Font = {.Name = "Sans Serif", .Size = 13.5}}) {
        cmdTestOptionExplicit.Click = &Form1::cmdTestOptionExplicit_Click;
    }

    // Its own font, so that the form's large one does not reach its caption; no access key.
    forms::CommandButton cmdTestOptionExplicit{*this, {.Name = "cmdTestOptionExplicit",
                                                       .Caption = "Test Option Explicit",
                                                       .Left = 120, .Top = 2640, .Width = 1815, .Height = 495,
                                                       .Font = {.Name = "Sans Serif", .Size = 8.25},
                                                       .TabIndex = 0}};

private:
    void cmdTestOptionExplicit_Click();
};
// clang-format on

} // namespace Plainsum
