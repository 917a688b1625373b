#pragma once
// Dotspray: a timer, switched on and off by one button, scatters a hundred coloured dots per tick.

#include <forms/forms.h>

namespace Dotspray {

class Form1 : public forms::Form {
public:
    Form1();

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

extern const forms::Program program;

} // namespace Dotspray
