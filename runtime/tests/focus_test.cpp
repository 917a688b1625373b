// The focus shows on every kind of control that takes it, scroll bars and picture boxes too, and
// nowhere else: the layout's colours around it stay as they are.

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::runProgram;
using forms::testing::Snapshot;

// One control of each kind that takes the focus, in tab order, on a coloured form.
class frmFocus : public forms::Form {
public:
    // The colour holds red in its low byte: 0x00C0E0FF is red 255, green 224, blue 192.
    frmFocus()
        : Form({.Name = "frmFocus",
                .Caption = "Focus",
                .Left = 1200,
                .Top = 1200,
                .Width = 7200,
                .Height = 4800,
                .BackColor = 0x00C0E0FF}) {}

    // TabIndex runs from 0 to 8 in the order of declaration, and the pairs in the table at the end
    // follow it. Adding or moving a control means changing those pairs too. The controls are also
    // laid out without overlapping, since the test assigns each changed pixel to one control by
    // its rectangle.
    forms::CommandButton cmdFirst{*this,
                                  {.Name = "cmdFirst",
                                   .Caption = "&First",
                                   .Left = 120,
                                   .Top = 120,
                                   .Width = 1500,
                                   .Height = 495,
                                   .TabIndex = 0}};
    forms::CheckBox chkSecond{*this,
                              {.Name = "chkSecond",
                               .Caption = "&Second",
                               .Left = 1800,
                               .Top = 120,
                               .Width = 1500,
                               .Height = 375,
                               .TabIndex = 1}};
    // Chosen from the start and the only option button on the form, so there is no other one to
    // which the choice could move while the test tabs through.
    forms::OptionButton optThird{*this,
                                 {.Name = "optThird",
                                  .Caption = "&Third",
                                  .Left = 3480,
                                  .Top = 120,
                                  .Width = 1500,
                                  .Height = 375,
                                  .Value = true,
                                  .TabIndex = 2}};
    forms::TextBox txtFourth{
        *this,
        {.Name = "txtFourth", .Text = "four", .Left = 120, .Top = 840, .Width = 1500, .Height = 375, .TabIndex = 3}};
    forms::ComboBox cboFifth{
        *this,
        {.Name = "cboFifth", .Text = "five", .Left = 1800, .Top = 840, .Width = 1500, .Height = 315, .TabIndex = 4}};
    forms::HScrollBar hsbSixth{*this,
                               {.Name = "hsbSixth",
                                .Left = 120,
                                .Top = 1560,
                                .Width = 3000,
                                .Height = 255,
                                .Min = 0,
                                .Max = 10,
                                .Value = 3,
                                .TabIndex = 5}};
    forms::VScrollBar vsbSeventh{*this,
                                 {.Name = "vsbSeventh",
                                  .Left = 3480,
                                  .Top = 840,
                                  .Width = 255,
                                  .Height = 2400,
                                  .Min = 0,
                                  .Max = 10,
                                  .Value = 3,
                                  .TabIndex = 6}};
    // Holds no controls of its own, so the focus has to rest on the picture box itself.
    forms::PictureBox picEighth{*this,
                                {.Name = "picEighth",
                                 .Left = 4200,
                                 .Top = 840,
                                 .Width = 1800,
                                 .Height = 1500,
                                 .BackColor = 0x00FFFFFF,
                                 .TabIndex = 7}};
    // Serves only as the control that takes the focus from the picture box; the command button's
    // own focus is tested with cmdFirst.
    forms::CommandButton cmdLast{
        *this,
        {.Name = "cmdLast", .Caption = "&Last", .Left = 120, .Top = 3600, .Width = 1500, .Height = 495, .TabIndex = 8}};
};

const forms::Program program{.Title = "Focus", .StartUpForm = forms::startUpForm<frmFocus>};

// The control named so on the form.
const forms::Control& named(const forms::Form& form, const std::string& name) {
    // Returns a reference to the form's own control, to be used only while that form exists. A
    // name that matches nothing throws with the name in the message, so a misspelt table entry
    // fails clearly.
    for (const forms::Control* control : forms::seam::controlsOf(form))
        if (control->Name == name) return *control;
    throw std::runtime_error("no control " + name);
}

// A control, and the next in tab order, which takes the focus from it.
struct Case {
    // Both strings must equal the Name of a control on frmFocus, as they are compared with what
    // the driver reports as focused.
    std::string control, next;
};
// GoogleTest finds this by argument-dependent lookup and prints a case by its control's name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.control; }

class FocusShows : public ::testing::TestWithParam<Case> {};

TEST_P(FocusShows, OnTheFocusedControlOnly) {
    const Case& c = GetParam();
    // A caret that blinks would change a text box's pixels for nothing.
    QApplication::setCursorFlashTime(0);
    runProgram(program, [&c](Driver& d) {
        auto& form = d.form<frmFocus>();
        // The keyboard brings the focus, as it does for a user who cannot point.
        for (int i = 0; i < 12 && d.focused() != c.control; ++i) d.key(Key::Tab);
        // The loop above stops after 12 presses, more than one round of the nine controls, so a
        // control that Tab can't reach fails here instead of hanging the test. A failed ASSERT
        // leaves only this callback.
        ASSERT_EQ(d.focused(), c.control);
        const Snapshot focused = d.render(form);
        // One more Tab gives the second picture. Between the two, the control under test loses the
        // focus and the next one gains it, so differences are expected in those two rectangles.
        d.key(Key::Tab);
        ASSERT_EQ(d.focused(), c.next);
        const Snapshot unfocused = d.render(form);

        const PixelArea own = d.area(named(form, c.control)), next = d.area(named(form, c.next));
        // Changed pixels are counted in two groups: inside the control under test, and outside
        // both controls. Those in the next control are left out, because gaining the focus is
        // meant to change it.
        int inside = 0, elsewhere = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
                // The control's own area is asked first, so a pixel shared with the next control
                // would count as inside.
                if (own.contains(x, y))
                    ++inside;
                else if (!next.contains(x, y))
                    ++elsewhere;
            }
        // One changed pixel is enough, whatever form the focus mark takes. For the surroundings
        // the limit is zero: a single repainted pixel of the form's background fails the case.
        EXPECT_GT(inside, 0) << c.control << " shows no focus";
        EXPECT_EQ(elsewhere, 0) << c.control << "'s focus changed pixels outside it";
    });
}

// The pairs form a chain, each case's next being the following case's control. The control's name
// also becomes the test's name, so it must be unique here and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FocusShows,
                         ::testing::Values(Case{"cmdFirst", "chkSecond"}, Case{"chkSecond", "optThird"},
                                           Case{"optThird", "txtFourth"}, Case{"txtFourth", "cboFifth"},
                                           Case{"cboFifth", "hsbSixth"}, Case{"hsbSixth", "vsbSeventh"},
                                           Case{"vsbSeventh", "picEighth"}, Case{"picEighth", "cmdLast"}),
                         [](const auto& info) { return info.param.control; });

} // namespace
