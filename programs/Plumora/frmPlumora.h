#pragma once
// Plumora: a picture box that takes the size of its picture, and answers a double-click on it with
// a message box.

#include <forms/forms.h>

namespace Plumora {

// clang-format off
class frmPlumora : public forms::Form {
public:
    frmPlumora()
        : Form({.Name = "frmPlumora", .Caption = "The Plumora Program",
                .Left = 1275, .Top = 2235, .Width = 3765, .Height = 3105, .BackColor = 0x00FFFFFF}) {
        Picture1.DblClick = &frmPlumora::Picture1_DblClick;
        cmdExit.Click = &frmPlumora::cmdExit_Click;
    }

    // With AutoSize the box takes the crane's 109 x 107 pixels plus its two-pixel border, whatever
    // size the layout gives it.
    forms::PictureBox Picture1{*this, {.Name = "Picture1", .Left = 960, .Top = 480, .Width = 1695, .Height = 1665,
                                       .Picture = forms::embeddedPicture("crane.bmp"), .AutoSize = true,
                                       .BorderStyle = 1, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 1200, .Top = 2520, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void Picture1_DblClick();
    void cmdExit_Click();
};
// clang-format on

} // namespace Plumora
