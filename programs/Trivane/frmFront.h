/*
 * Builds the front window from three member buttons that are given the form as their parent and
 * whose clicks the constructor connects to private handlers.
 */
#pragma once
// Trivane: a front window that opens two further windows modally, one at a time.

#include <forms/forms.h>

namespace Trivane {

// clang-format off
class frmFront : public forms::Form {
public:
    frmFront()
        : Form({.Name = "frmFront", .Caption = "The Tirvane Program",
                .Left = 1140, .Top = 1515, .Width = 6690, .Height = 4140, .BackColor = 0x00C0C0C0}) {
        // The buttons are members, so they are already built when this body runs.
        cmdHisWindow.Click = &frmFront::cmdHisWindow_Click;
        cmdHerWindow.Click = &frmFront::cmdHerWindow_Click;
        cmdExit.Click = &frmFront::cmdExit_Click;
    }

    forms::CommandButton cmdHisWindow{*this, {.Name = "cmdHisWindow", .Caption = "Hi&s Window",
                                              .Left = 1440, .Top = 1560, .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdHerWindow{*this, {.Name = "cmdHerWindow", .Caption = "He&r Window",
                                              .Left = 4080, .Top = 1560, .Width = 1215, .Height = 495, .TabIndex = 2}};
    // TabIndex 0 gives Exit the focus first, though it is declared last; Tab then goes to His
    // Window and Her Window.
    forms::CommandButton cmdExit{*this, {.Name = "cmdExit", .Caption = "E&xit",
                                         .Left = 360, .Top = 3360, .Width = 1215, .Height = 495, .TabIndex = 0}};

private:
    void cmdHisWindow_Click();
    void cmdHerWindow_Click();
    void cmdExit_Click();
};
// clang-format on

} // namespace Trivane
