#pragma once
// Tapcount: a button that counts its clicks up to ten in a label, and Exit.

#include <forms/forms.h>

namespace Tapcount {

class Form1 : public forms::Form {
public:
    // The form's own row of the table, then its handlers, bound once by name.
    Form1()
        : Form({.Name = "Form1", .Caption = "The Tapcount Program",
                .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3000, .BackColor = 0x00FFFFFF}) {
        cmdTap.Click = &Form1::cmdTap_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    // The controls, in the order the form stores them, in twips.
    forms::CommandButton cmdTap{*this, {.Name = "cmdTap", .Caption = "&Tap",
                                        .Left = 2400, .Top = 1920, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 360, .Top = 1920, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::Label lblCount{*this, {.Name = "lblCount", .Left = 1200, .Top = 480, .Width = 2415, .Height = 495,
                                  .BorderStyle = 1, .Alignment = forms::Center, .TabIndex = 2}};

private:
    void cmdTap_Click();
    void cmdExit_Click();

    forms::Integer TapCount;  // a variable of the form: lives as long as the form is loaded
};

} // namespace Tapcount
