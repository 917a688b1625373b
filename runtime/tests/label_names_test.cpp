// A label names the captionless control after it in tab order only when it stands beside it, as a
// screen reader's user reads the form: a label that heads another column names nothing there.

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <string>

namespace {

using forms::testing::Driver;
using forms::testing::runProgram;

class frmLabels : public forms::Form {
public:
    frmLabels()
        : Form({.Name = "frmLabels", .Caption = "Labels", .Left = 1200, .Top = 1200, .Width = 6000, .Height = 4200}) {}

    // Left of its text box, on its row.
    forms::Label lblName{
        *this,
        {.Name = "lblName", .Caption = "&Name", .Left = 120, .Top = 180, .Width = 1000, .Height = 255, .TabIndex = 0}};
    forms::TextBox txtName{*this,
                           {.Name = "txtName", .Left = 1200, .Top = 120, .Width = 2400, .Height = 375, .TabIndex = 1}};
    // Above its scroll bar, within its columns.
    forms::Label lblLevel{
        *this,
        {.Name = "lblLevel", .Caption = "Level", .Left = 120, .Top = 720, .Width = 1000, .Height = 255, .TabIndex = 2}};
    forms::HScrollBar hsbLevel{
        *this, {.Name = "hsbLevel", .Left = 120, .Top = 1080, .Width = 2400, .Height = 255, .TabIndex = 3}};
    // Next in tab order, but heading a column of its own far to the right.
    forms::Label lblOther{*this,
                          {.Name = "lblOther",
                           .Caption = "Other",
                           .Left = 4200,
                           .Top = 1560,
                           .Width = 1000,
                           .Height = 255,
                           .TabIndex = 4}};
    forms::VScrollBar vsbFar{*this,
                             {.Name = "vsbFar", .Left = 120, .Top = 1920, .Width = 255, .Height = 1215, .TabIndex = 5}};
};

const forms::Program program{.Title = "Labels", .StartUpForm = forms::startUpForm<frmLabels>};

std::string accessibleName(const forms::Control& control) {
    return QAccessible::queryAccessibleInterface(&forms::seam::widgetOf(control))
        ->text(QAccessible::Name)
        .toStdString();
}

TEST(LabelNames, ALabelBesideItsControlNamesItAndOneElsewhereDoesNot) {
    runProgram(program, [](Driver& d) {
        auto& form = d.form<frmLabels>();
        EXPECT_EQ(accessibleName(form.txtName), "Name");
        EXPECT_EQ(accessibleName(form.hsbLevel), "Level");
        EXPECT_EQ(accessibleName(form.vsbFar), "vsbFar");
    });
}

} // namespace
