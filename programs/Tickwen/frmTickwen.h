#pragma once
// Tickwen: two check boxes, each answered by a sentence in a locked text box. Load checks one of
// them from code, which raises its Click as a user's click would, so the box has its answer at once.

#include <forms/forms.h>

namespace Tickwen {

// clang-format off
class frmTickwen : public forms::Form {
public:
    frmTickwen()
        : Form({.Name = "frmTickwen", .Caption = "The Tickwen Program",
                .Left = 1140, .Top = 1665, .Width = 3795, .Height = 3240, .BackColor = 0x00C0C0C0}) {
        Load = &frmTickwen::Form_Load;
        chkColors.Click = &frmTickwen::chkColors_Click;
        cmdExit.Click = &frmTickwen::cmdExit_Click;
        chkSound.Click = &frmTickwen::chkSound_Click;
    }

    forms::TextBox txtResult{*this, {.Name = "txtResult", .Left = 360, .Top = 1440, .Width = 3015, .Height = 735,
                                     .BackColor = 0x00000000, .ForeColor = 0x00FFFFFF,
                                     .Font = {.Name = "Times New Roman", .Size = 9.75, .Bold = true},
                                     .MultiLine = true, .Alignment = forms::Center, .Locked = true,
                                     .TabIndex = 3}};
    forms::CheckBox chkColors{*this, {.Name = "chkColors", .Caption = "&Colors", .Left = 2160, .Top = 480,
                                      .Width = 1215, .Height = 495, .BackColor = 0x00C0C0C0, .Value = 0,
                                      .TabIndex = 2}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit", .Left = 1320, .Top = 2700,
                                         .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CheckBox chkSound{*this, {.Name = "chkSound", .Caption = "&Sound", .Left = 240, .Top = 480,
                                     .Width = 1215, .Height = 495, .BackColor = 0x00C0C0C0, .Value = 1,
                                     .TabIndex = 0}};

private:
    void Form_Load();
    void chkColors_Click();
    void cmdExit_Click();
    void chkSound_Click();
};
// clang-format on

} // namespace Tickwen
