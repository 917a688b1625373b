#pragma once
// Glintor: a picture in an image control that answers a click with a message box.

#include <forms/forms.h>

namespace Glintor {

// clang-format off
class frmGlintor : public forms::Form {
public:
    frmGlintor()
        : Form({.Name = "frmGlintor", .Caption = "The Glintor Program",
                .Left = 1140, .Top = 1665, .Width = 3765, .Height = 3105, .BackColor = 0x00FFFFFF}) {
        Image1.Click = &frmGlintor::Image1_Click;
        cmdExit.Click = &frmGlintor::cmdExit_Click;
    }

    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 1200, .Top = 2520, .Width = 1215, .Height = 495, .TabIndex = 0}};
    // Without Stretch the image takes the crane's 109 x 107 pixels plus its two-pixel border.
    forms::Image Image1{*this, {.Name = "Image1", .Left = 960, .Top = 480, .Width = 1695, .Height = 1665,
                                .Picture = forms::embeddedPicture("crane.bmp"), .Stretch = false, .BorderStyle = 1}};

private:
    void Image1_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Glintor
