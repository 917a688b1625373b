#pragma once
// Haltera: a count from 1 to 1000 that lets the runtime handle events on every pass, so that Stop
// and Exit still answer while it runs.

#include <forms/forms.h>

namespace Haltera {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Haltera Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
        cmdStart.Click = &Form1::cmdStart_Click;
        cmdStop.Click = &Form1::cmdStop_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdStop{*this, {.Name = "cmdStop", .Caption = "Sto&p",
                                         .Left = 4200, .Top = 2880, .Width = 1215, .Height = 495,
                                         .Enabled = false, .TabIndex = 3}};
    forms::CommandButton cmdStart{*this, {.Name = "cmdStart", .Caption = "&Start",
                                          .Left = 2640, .Top = 2880, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 360, .Top = 3120, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::Label lblProgress{*this, {.Name = "lblProgress", .Left = 2040, .Top = 480, .Width = 2415, .Height = 495,
                                     .BackColor = 0x00FFFFFF,
                                     .Font = {.Name = "Sans Serif", .Size = 12, .Bold = true},
                                     .BorderStyle = 1, .Alignment = forms::Center, .TabIndex = 2}};

private:
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdExit_Click();

    // Set by Stop, read and cleared by the count's loop.
    forms::Integer StopRequested;
};
// clang-format on

} // namespace Haltera
