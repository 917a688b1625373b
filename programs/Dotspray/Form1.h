#pragma once
// Dotspray: a timer, switched on and off by one button, scatters a hundred coloured dots per tick.

#include <forms/forms.h>

namespace Dotspray {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Dotspray Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF, .DrawWidth = 10}) {
        cmdDrawPoints.Click = &Form1::cmdDrawPoints_Click;
        Timer1.Timer = &Form1::Timer1_Timer;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    // Whether drawing is on lives in Enabled alone; the button's caption follows it.
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 50, .Enabled = false}};
    forms::CommandButton cmdDrawPoints{*this, {.Name = "cmdDrawPoints", .Caption = "&Draw Points",
                                               .Left = 4920, .Top = 3120, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 480, .Top = 3120, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdDrawPoints_Click();
    void Timer1_Timer();
    void cmdExit_Click();
};
// clang-format on

} // namespace Dotspray
