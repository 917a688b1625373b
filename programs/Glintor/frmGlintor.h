#pragma once
// Glintor: a picture in an image control that answers a click with a message box.

#include <forms/forms.h>

namespace Glintor {

class frmGlintor : public forms::Form {
public:
    frmGlintor();

    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 1200, .Top = 2520, .Width = 1215, .Height = 495, .TabIndex = 0}};
    // Without Stretch the image takes the crane's 109 x 107 pixels plus its two-pixel border.
    forms::Image Image1{*this, {.Name = "Image1", .Left = 960, .Top = 480, .Width = 1695, .Height = 1665,
                                .Picture = forms::embeddedPicture("crane.bmp"), .Stretch = false, .BorderStyle = 1}};

private:
    void Image1_Click();
    void cmdExit_Click();
};

extern const forms::Program program;

} // namespace Glintor
