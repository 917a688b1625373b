#pragma once
// Fetchly: a bitmap file beside the program, loaded on request into a picture box, where it shows
// at its own size, or into an image that stretches it; a timer makes the image grow and spring back.

#include <forms/forms.h>

namespace Fetchly {

// clang-format off
class Form1 : public forms::Form {
public:
    Form1()
        : Form({.Name = "Form1", .Caption = "The Fetchly Program",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
        cmdLoadIntoPicture.Click = &Form1::cmdLoadIntoPicture_Click;
        cmdLoadImage.Click = &Form1::cmdLoadImage_Click;
        Image1.Click = &Form1::Image1_Click;
        Timer1.Timer = &Form1::Timer1_Timer;
        cmdExit.Click = &Form1::cmdExit_Click;
    }

    forms::CommandButton cmdLoadIntoPicture{*this, {.Name = "cmdLoadIntoPicture", .Caption = "Load &Picture",
                                                    .Left = 1200, .Top = 240, .Width = 1215, .Height = 375, .TabIndex = 2}};
    forms::CommandButton cmdLoadImage{*this, {.Name = "cmdLoadImage", .Caption = "Load &Image",
                                              .Left = 4560, .Top = 240, .Width = 1215, .Height = 375, .TabIndex = 3}};
    forms::PictureBox Picture1{*this, {.Name = "Picture1", .Left = 600, .Top = 720, .Width = 2535, .Height = 2415,
                                       .BackColor = 0x00000000, .AutoSize = false, .TabIndex = 1}};
    forms::Image Image1{*this, {.Name = "Image1", .Left = 4200, .Top = 720, .Width = 1935, .Height = 1455,
                                .Stretch = true, .BorderStyle = 0}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 360, .Top = 3240, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 50, .Enabled = true}};

private:
    void cmdLoadIntoPicture_Click();
    void cmdLoadImage_Click();
    void Image1_Click();
    void Timer1_Timer();
    void cmdExit_Click();

    forms::Variant PicturePath();
};
// clang-format on

} // namespace Fetchly
