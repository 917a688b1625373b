#pragma once
// Slidehue: a horizontal scroll bar chooses one of the sixteen palette colours, shown as a number
// in a label and as the window's colour, live while its thumb is dragged.

#include <forms/forms.h>

namespace Slidehue {

// clang-format off
class frmSlidehue : public forms::Form {
public:
    frmSlidehue()
        : Form({.Name = "frmSlidehue", .Caption = "The Slidehue Program",
                .Left = 1140, .Top = 1665, .Width = 3150, .Height = 3240, .BackColor = 0x00C0C0C0}) {
        hsbSet.Change = &frmSlidehue::hsbSet_Change;
        hsbSet.Scroll = &frmSlidehue::hsbSet_Scroll;
        cmdExit.Click = &frmSlidehue::cmdExit_Click;
    }

    forms::HScrollBar hsbSet{*this, {.Name = "hsbSet", .Left = 360, .Top = 1680, .Width = 2415, .Height = 255,
                                     .Min = 0, .Max = 15, .SmallChange = 1, .LargeChange = 1, .Value = 0,
                                     .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit", .Left = 840, .Top = 2640,
                                         .Width = 1215, .Height = 495,
                                         .Font = {.Name = "Sans Serif", .Size = 9.75, .Bold = true},
                                         .TabIndex = 0}};
    // In the runtime's default label colours, so that it stays readable on every colour of the form.
    forms::Label lblResult{*this, {.Name = "lblResult", .Caption = "0", .Left = 960, .Top = 480, .Width = 1215,
                                   .Height = 495, .Font = {.Name = "Sans Serif", .Size = 12, .Bold = true},
                                   .BorderStyle = 1, .Alignment = forms::Center, .TabIndex = 2}};

private:
    void hsbSet_Change();
    void hsbSet_Scroll();
    void cmdExit_Click();
};
// clang-format on

} // namespace Slidehue
