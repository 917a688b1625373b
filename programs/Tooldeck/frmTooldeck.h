#pragma once
// Tooldeck: a menu bar whose checked item Options, Toolbar hides and shows a toolbar, a picture box
// docked at the top of the window; the toolbar's Exit button does what File, Exit does.

#include <forms/forms.h>

namespace Tooldeck {

// clang-format off
class frmTooldeck : public forms::Form {
public:
    frmTooldeck()
        : Form({.Name = "frmTooldeck", .Caption = "The Tooldeck Program",
                .Left = 1140, .Top = 1980, .Width = 3765, .Height = 3105, .BackColor = 0x00FFFFFF}) {
        Load = &frmTooldeck::Form_Load;
        mnuExit.Click = &frmTooldeck::mnuExit_Click;
        mnuToolbar.Click = &frmTooldeck::mnuToolbar_Click;
        cmdExit.Click = &frmTooldeck::cmdExit_Click;
    }

    // The menu bar, without shortcut keys.
    forms::Menu mnuFile{*this, {.Name = "mnuFile", .Caption = "&File"}};
    forms::Menu mnuExit{mnuFile, {.Name = "mnuExit", .Caption = "E&xit"}};
    forms::Menu mnuOptions{*this, {.Name = "mnuOptions", .Caption = "&Options"}};
    forms::Menu mnuToolbar{mnuOptions, {.Name = "mnuToolbar", .Caption = "&Toolbar", .Checked = false}};

    // Docked at the top of the inside below the menu bar, as wide as the window.
    forms::PictureBox Picture1{*this, {.Name = "Picture1", .Left = 0, .Top = 0, .Width = 3765, .Height = 495,
                                       .Align = forms::AlignTop, .Visible = true, .TabIndex = 0}};
    // On the toolbar, placed from its top left corner.
    forms::CommandButton cmdExit{Picture1, {.Name = "cmdExit", .Caption = "E&xit", .Left = 120, .Top = 120,
                                            .Width = 615, .Height = 255, .TabIndex = 1}};

private:
    void Form_Load();
    void mnuExit_Click();
    void mnuToolbar_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Tooldeck
