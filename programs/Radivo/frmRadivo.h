#pragma once
// Radivo: three colour options on the form and two size options in a frame. The frame makes the
// second pair a group of its own, so choosing in one group never clears the other's choice.

#include <forms/forms.h>

namespace Radivo {

// clang-format off
class frmRadivo : public forms::Form {
public:
    frmRadivo()
        : Form({.Name = "frmRadivo", .Caption = "The Radivo Program",
                .Left = 1140, .Top = 1665, .Width = 3765, .Height = 3105, .BackColor = 0x000000FF}) {
        optNormal.Click = &frmRadivo::optNormal_Click;
        optLarge.Click = &frmRadivo::optLarge_Click;
        optBlue.Click = &frmRadivo::optBlue_Click;
        optGreen.Click = &frmRadivo::optGreen_Click;
        optRed.Click = &frmRadivo::optRed_Click;
        cmdExit.Click = &frmRadivo::cmdExit_Click;
    }

    forms::Frame fraSize{*this, {.Name = "fraSize", .Caption = "Size", .Left = 2520, .Top = 360, .Width = 1215,
                                 .Height = 1695, .BackColor = 0x00C0C0C0, .TabIndex = 4}};
    // In the frame, placed from its top left corner.
    forms::OptionButton optNormal{fraSize, {.Name = "optNormal", .Caption = "&Normal", .Left = 120, .Top = 1080,
                                            .Width = 975, .Height = 375, .BackColor = 0x00C0C0C0, .Value = true,
                                            .TabIndex = 6}};
    forms::OptionButton optLarge{fraSize, {.Name = "optLarge", .Caption = "&Large", .Left = 120, .Top = 360,
                                           .Width = 975, .Height = 375, .BackColor = 0x00C0C0C0, .Value = false,
                                           .TabIndex = 5}};
    forms::OptionButton optBlue{*this, {.Name = "optBlue", .Caption = "&Blue", .Left = 1200, .Top = 1560,
                                        .Width = 1215, .Height = 495, .BackColor = 0x000000FF,
                                        .ForeColor = 0x00FFFFFF, .Value = false, .TabIndex = 3}};
    forms::OptionButton optGreen{*this, {.Name = "optGreen", .Caption = "&Green", .Left = 1200, .Top = 960,
                                         .Width = 1215, .Height = 495, .BackColor = 0x000000FF,
                                         .ForeColor = 0x00FFFFFF, .Value = false, .TabIndex = 2}};
    forms::OptionButton optRed{*this, {.Name = "optRed", .Caption = "&Red", .Left = 1200, .Top = 360,
                                       .Width = 1215, .Height = 495, .BackColor = 0x000000FF,
                                       .ForeColor = 0x00FFFFFF, .Value = true, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit", .Left = 1200, .Top = 2520,
                                         .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void optNormal_Click();
    void optLarge_Click();
    void optBlue_Click();
    void optGreen_Click();
    void optRed_Click();
    void cmdExit_Click();
    // The four writes each colour option makes, with its palette number.
    void Recolor(const forms::Variant& ColorNumber);
};
// clang-format on

} // namespace Radivo
