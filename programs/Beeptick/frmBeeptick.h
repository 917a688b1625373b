#pragma once
// Beeptick: a timer that beeps every Interval milliseconds, the interval set from a vertical scroll
// bar when its value has settled; at 0 the timer falls silent although it stays enabled.

#include <forms/forms.h>

namespace Beeptick {

// clang-format off
class frmBeeptick : public forms::Form {
public:
    frmBeeptick()
        : Form({.Name = "frmBeeptick", .Caption = "The Beeptick Program",
                .Left = 1140, .Top = 1665, .Width = 3765, .Height = 3105, .BackColor = 0x00FFFFFF}) {
        vsbFrequency.Change = &frmBeeptick::vsbFrequency_Change;
        Timer1.Timer = &frmBeeptick::Timer1_Timer;
        cmdExit.Click = &frmBeeptick::cmdExit_Click;
    }

    // Min at the top: the higher the thumb, the shorter the interval. No Scroll handler, so a drag
    // changes the pace only when the thumb is let go.
    forms::VScrollBar vsbFrequency{*this, {.Name = "vsbFrequency", .Left = 1680, .Top = 600, .Width = 255,
                                           .Height = 1455, .Min = 0, .Max = 3000, .SmallChange = 10,
                                           .LargeChange = 100, .Value = 500, .TabIndex = 1}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 500, .Enabled = true}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit", .Left = 1200, .Top = 2520,
                                         .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void vsbFrequency_Change();
    void Timer1_Timer();
    void cmdExit_Click();
};
// clang-format on

} // namespace Beeptick
