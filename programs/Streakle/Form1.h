#pragma once
// Streakle: each press reseeds the random numbers and gives a line control random ends, a random
// width from 1 to 50 and one of the sixteen palette colours.

#include <forms/forms.h>

namespace Streakle {

// clang-format off
class Form1 : public forms::Form {
public:
    // The form keeps the runtime's default background.
    Form1() : Form({.Name = "Form1", .Caption = "Form1", .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960}) {
        cmdMoveLine.Click = &Form1::cmdMoveLine_Click;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 480, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdMoveLine{*this, {.Name = "cmdMoveLine", .Caption = "&Move Line",
                                             .Left = 4920, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};
    // Width and colour are the line control's defaults until the first press.
    forms::Line linStreakle{*this, {.Name = "linStreakle", .X1 = 2760, .Y1 = 1800, .X2 = 3960, .Y2 = 2280}};

private:
    void cmdMoveLine_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Streakle
