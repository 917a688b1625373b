#pragma once
// Contora: the shape control, its figure and its outline's width chosen by two vertical scroll
// bars, following them live while a thumb is dragged as well as after a click.

#include <forms/forms.h>

namespace Contora {

// clang-format off
class frmContora : public forms::Form {
public:
    frmContora()
        : Form({.Name = "frmContora", .Caption = "The Contora Program",
                .Left = 1140, .Top = 1665, .Width = 3765, .Height = 3105, .BackColor = 0x00FFFFFF}) {
        vsbShape.Change = &frmContora::vsbShape_Change;
        vsbShape.Scroll = &frmContora::vsbShape_Scroll;
        vsbBorderWidth.Change = &frmContora::vsbBorderWidth_Change;
        vsbBorderWidth.Scroll = &frmContora::vsbBorderWidth_Scroll;
        cmdExit.Click = &frmContora::cmdExit_Click;
    }

    forms::VScrollBar vsbShape{*this, {.Name = "vsbShape", .Left = 3000, .Top = 1440, .Width = 255, .Height = 1215,
                                       .Min = 0, .Max = 5, .SmallChange = 1, .LargeChange = 1, .Value = 0,
                                       .TabIndex = 3}};
    forms::VScrollBar vsbBorderWidth{*this, {.Name = "vsbBorderWidth", .Left = 360, .Top = 1440, .Width = 255,
                                             .Height = 1215, .Min = 1, .Max = 10, .SmallChange = 1,
                                             .LargeChange = 1, .Value = 1, .TabIndex = 1}};
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit", .Left = 1200, .Top = 2520,
                                         .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::Label lblShape{*this, {.Name = "lblShape", .Caption = "Shape", .Left = 2760, .Top = 1080, .Width = 735,
                                  .Height = 375, .BackColor = 0x00FFFFFF, .BorderStyle = 1,
                                  .Alignment = forms::Center, .TabIndex = 4}};
    forms::Label lblWidth{*this, {.Name = "lblWidth", .Caption = "Width", .Left = 120, .Top = 1080, .Width = 735,
                                  .Height = 375, .BackColor = 0x00FFFFFF, .BorderStyle = 1,
                                  .Alignment = forms::Center, .TabIndex = 2}};
    // A transparent background with a solid outline: the white form shows between the hatch lines.
    forms::ShapeControl shpAnyShape{*this, {.Name = "shpAnyShape", .Left = 1200, .Top = 360, .Width = 1215,
                                            .Height = 495, .Shape = forms::Rectangle, .BorderWidth = 1,
                                            .BorderColor = 0x00000000, .FillColor = 0x000000FF,
                                            .FillStyle = forms::DiagonalCross}};

private:
    void vsbShape_Change();
    void vsbShape_Scroll();
    void vsbBorderWidth_Change();
    void vsbBorderWidth_Scroll();
    void cmdExit_Click();
};
// clang-format on

} // namespace Contora
