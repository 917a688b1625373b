// The controls as a user meets them: focus and Tab order, access keys, option groups, scroll bars,
// combo boxes, menus, pictures and figures.

#include <forms/forms.h>
#include <forms/test_forms.h>
#include <forms/testing.h>

#include <forms/seam.h>

#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::testing::BarPart;
using forms::testing::differingPixels;
using forms::testing::Driver;
using forms::testing::journal;
using forms::testing::Key;
using forms::testing::note;
using forms::testing::notes;
using forms::testing::runProgram;
using forms::testing::twips;

// Controls stored in one order with tab indexes in another, some of them inside a frame.
// clang-format off
class frmPanel : public forms::Form {
public:
    // The handlers are set in the constructor body because the control members exist only once
    // their initializers below have run. The check box's note carries the value the handler sees:
    // it is laid out at 1, so its first click writes "chkSound 0" and the second "chkSound 1".
    frmPanel()
        : Form({.Name = "frmPanel", .Caption = "Panel",
                .Left = 1140, .Top = 1665, .Width = 6000, .Height = 4500}) {
        optRed.Click = [] { note("optRed"); };
        optGreen.Click = [] { note("optGreen"); };
        optSmall.Click = [] { note("optSmall"); };
        optLarge.Click = [] { note("optLarge"); };
        chkSound.Click = [this] { note("chkSound " + std::to_string(chkSound.Value)); };
        cmdGo.Click = [] { note("cmdGo"); };
    }

    // Members are constructed in declaration order, so the frame has to stand before the two
    // option buttons that name it as their container. Declaration order is kept different from tab
    // order: by TabIndex the sequence is cmdGo, optRed, optGreen, lblNote, fraSize, optLarge,
    // optSmall, chkSound.
    forms::Frame fraSize{*this, {.Name = "fraSize", .Caption = "Size", .Left = 3000, .Top = 240, .Width = 2400,
                                 .Height = 1800, .TabIndex = 4}};
    // Selected in the layout although optLarge has the lower tab index, 5 against 6. That lets the
    // Tab test tell "the group's selected button" from "the group's first button".
    forms::OptionButton optSmall{fraSize, {.Name = "optSmall", .Caption = "&Small", .Left = 120, .Top = 360,
                                           .Width = 1800, .Height = 375, .Value = true, .TabIndex = 6}};
    forms::OptionButton optLarge{fraSize, {.Name = "optLarge", .Caption = "&Large", .Left = 120, .Top = 960,
                                           .Width = 1800, .Height = 375, .TabIndex = 5}};
    forms::OptionButton optRed{*this, {.Name = "optRed", .Caption = "&Red", .Left = 240, .Top = 240, .Width = 1800,
                                       .Height = 375, .Value = true, .TabIndex = 1}};
    forms::OptionButton optGreen{*this, {.Name = "optGreen", .Caption = "Gr&een", .Left = 240, .Top = 720,
                                         .Width = 1800, .Height = 375, .TabIndex = 2}};
    forms::Label lblNote{*this, {.Name = "lblNote", .Caption = "Note", .Left = 240, .Top = 1320, .Width = 1800,
                                 .Height = 375, .TabIndex = 3}};
    forms::CheckBox chkSound{*this, {.Name = "chkSound", .Caption = "S&ound", .Left = 240, .Top = 2400, .Width = 1800,
                                     .Height = 375, .Value = 1, .TabIndex = 7}};
    // Declared last but given TabIndex 0, so a focus that followed declaration order would not
    // start here.
    forms::CommandButton cmdGo{*this, {.Name = "cmdGo", .Caption = "&Go", .Left = 240, .Top = 3600, .Width = 1215,
                                       .Height = 495, .TabIndex = 0}};
};
// clang-format on

const forms::Program panelProgram{.Title = "Panel", .StartUpForm = forms::startUpForm<frmPanel>};

class ControlsTest : public ::testing::Test {
protected:
    // The journal is shared by the tests, and they compare the full list of notes. An entry left
    // by an earlier test in the same process would make those comparisons fail.
    void SetUp() override { journal.clear(); }
};

TEST_F(ControlsTest, FocusStartsOnTheLowestTabIndexAndTabFollowsTheIndexes) {
    runProgram(panelProgram, [](Driver& d) {
        // The label (3) and the frame (4) take no focus; an option group is one stop, at its
        // selected button, the form's group at 1 and the frame's at 6.
        const std::vector<std::string> order{"cmdGo", "optRed", "optSmall", "chkSound"};
        // The first stop is checked before a key is sent, so the starting focus does not depend on
        // Tab working. The loop then starts at 1 and sends three Tabs for the remaining three
        // stops.
        EXPECT_EQ(d.focused(), order.front());
        std::vector<std::string> visited{d.focused()};
        for (std::size_t i = 1; i < order.size(); ++i) {
            d.key(Key::Tab);
            visited.push_back(d.focused());
        }
        EXPECT_EQ(visited, order);
        // One Tab more than there are stops: from chkSound, the last, the focus wraps round to the
        // first.
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdGo");
        EXPECT_TRUE(notes(d).empty()) << "moving the focus raises nothing";
    });
}

TEST_F(ControlsTest, OptionGroupsFollowTheirContainers) {
    runProgram(panelProgram, [](Driver& d) {
        auto& form = d.form<frmPanel>();
        // The form starts with optRed and optSmall selected, one in each group. Clicking optGreen
        // has to clear optRed and leave optSmall alone; the click on optLarge then checks the same
        // the other way round.
        d.click(form.optGreen);
        EXPECT_TRUE(d.get(form.optGreen.Value));
        EXPECT_FALSE(d.get(form.optRed.Value));
        EXPECT_TRUE(d.get(form.optSmall.Value)) << "the frame's group is its own";
        d.click(form.optLarge);
        EXPECT_TRUE(d.get(form.optLarge.Value));
        EXPECT_FALSE(d.get(form.optSmall.Value));
        EXPECT_TRUE(d.get(form.optGreen.Value));
        // Two clicks give exactly two notes: optRed and optSmall lose their selection without a
        // Click of their own.
        EXPECT_EQ(notes(d), (std::vector<std::string>{"optGreen", "optLarge"}));
    });
}

TEST_F(ControlsTest, AccessKeysActOnTheirControls) {
    runProgram(panelProgram, [](Driver& d) {
        auto& form = d.form<frmPanel>();
        // The letters follow the ampersands in the captions: &Go, Gr&een, &Large, S&ound, &Red.
        // The red button comes last, so the form's group ends where it began, having passed
        // through optGreen. The check box goes from 1 to 0.
        for (char key : {'g', 'e', 'l', 'o', 'r'}) d.accessKey(key);
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.get(form.chkSound.Value), 0);
        EXPECT_TRUE(d.get(form.optRed.Value));
        EXPECT_TRUE(d.get(form.optLarge.Value));
        EXPECT_EQ(notes(d), (std::vector<std::string>{"cmdGo", "optGreen", "optLarge", "chkSound 0", "optRed"}));
    });
}

// A letter, the control that must have the focus after it, and the note its Click must leave. The
// last two differ for the check box, whose note also holds its new value.
struct AccessKeyCase {
    char letter;
    const char* control;
    const char* click;
};

// Deriving from ControlsTest brings in its SetUp, so each parameter starts with an empty journal.
class AccessKeyTest : public ControlsTest, public ::testing::WithParamInterface<AccessKeyCase> {};

// From optRed, away from every control the keys name.
TEST_P(AccessKeyTest, MovesTheFocusToItsButtonAndClicksItThere) {
    runProgram(panelProgram, [](Driver& d) {
        auto& form = d.form<frmPanel>();
        d.key(Key::Tab);
        // ASSERT rather than EXPECT, since the case proves nothing from another starting point. It
        // returns from this lambda only, which ends the script.
        ASSERT_EQ(d.focused(), "optRed");
        // Where the focus stands while the handler runs: the click comes once the focus has moved.
        std::string focusAtClick;
        // The three controls the cases name. The handlers search them for the one whose widget has
        // the focus at that moment.
        const std::vector<const forms::Control*> buttons{&form.cmdGo, &form.chkSound, &form.optGreen};
        // Records the focus and then the event. If none of the three has the focus when the click
        // arrives, focusAtClick stays empty and the comparison below fails, which is how a click
        // raised before the focus moved would show.
        auto clicked = [&](const std::string& event) {
            for (const forms::Control* button : buttons)
                if (forms::seam::widgetOf(*button).hasFocus()) focusAtClick = button->Name;
            note(event);
        };
        // These handlers replace the ones the form's constructor set. They refer to locals of this
        // script by reference, so they may run only while it does. Each still leaves the same note
        // as before, which lets the expected notes match those of the other tests.
        d.call([&] {
            form.cmdGo.Click = [&] { clicked("cmdGo"); };
            form.chkSound.Click = [&] { clicked("chkSound " + std::to_string(form.chkSound.Value)); };
            form.optGreen.Click = [&] { clicked("optGreen"); };
        });
        const auto& [letter, control, click] = GetParam();
        d.accessKey(letter);
        EXPECT_EQ(d.focused(), control);
        // focusAtClick is a std::string, so this compares text and not the address of the name in
        // the parameter.
        EXPECT_EQ(focusAtClick, control);
        EXPECT_EQ(notes(d), std::vector<std::string>{click}) << "one click, at once";
    });
}

// The generator names each case after its control. Test names must be unique within the suite and
// made of letters, digits and underscores, so a second case for the same control would need
// another scheme.
INSTANTIATE_TEST_SUITE_P(Controls, AccessKeyTest,
                         ::testing::Values(AccessKeyCase{'g', "cmdGo", "cmdGo"},
                                           AccessKeyCase{'o', "chkSound", "chkSound 0"},
                                           AccessKeyCase{'e', "optGreen", "optGreen"}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(ControlsTest, SpaceTogglesTheFocusedCheckBoxAndPressesTheFocusedButton) {
    runProgram(panelProgram, [](Driver& d) {
        // The focus starts on cmdGo, so Space and Enter each press it once. BackTab then wraps
        // backwards from the first stop to the last, chkSound, where two Spaces take the value
        // from 1 to 0 and back to 1.
        d.key(Key::Space);
        d.key(Key::Enter);
        d.key(Key::BackTab);
        EXPECT_EQ(d.focused(), "chkSound");
        d.key(Key::Space);
        d.key(Key::Space);
        EXPECT_EQ(notes(d), (std::vector<std::string>{"cmdGo", "cmdGo", "chkSound 0", "chkSound 1"}));
    });
}

// Labels that name the fields after them in tab order. A field that cannot take the focus stands
// between one label and its field; the last label in tab order has none after it.
// clang-format off
class frmLabels : public forms::Form {
public:
    // Both handlers are there to catch clicks that must not happen: a label's access key may
    // neither press the button it leads to nor click the label itself. By TabIndex the order is
    // lblName, txtName, lblCity, txtZip, txtCity, lblPress, cmdOk, lblLast.
    frmLabels()
        : Form({.Name = "frmLabels", .Caption = "Labels",
                .Left = 1140, .Top = 1665, .Width = 6000, .Height = 3000}) {
        cmdOk.Click = [] { note("cmdOk"); };
        lblName.Click = [] { note("lblName"); };
    }

    forms::CommandButton cmdOk{*this, {.Name = "cmdOk", .Caption = "&OK", .Left = 4200, .Top = 2160, .Width = 1215,
                                       .Height = 495, .TabIndex = 6}};
    // The highest tab index on the form. With no control after it, its access key has to go round
    // to the start of the order, where lblName is passed over too and txtName is the first that
    // can take the focus.
    forms::Label lblLast{*this, {.Name = "lblLast", .Caption = "&Wrap", .Left = 240, .Top = 2160, .Width = 1200,
                                 .Height = 375, .TabIndex = 7}};
    forms::Label lblName{*this, {.Name = "lblName", .Caption = "&Name", .Left = 240, .Top = 240, .Width = 1200,
                                 .Height = 375, .TabIndex = 0}};
    forms::TextBox txtName{*this, {.Name = "txtName", .Left = 1560, .Top = 240, .Width = 2400, .Height = 375,
                                   .TabIndex = 1}};
    forms::Label lblCity{*this, {.Name = "lblCity", .Caption = "&City", .Left = 240, .Top = 840, .Width = 1200,
                                 .Height = 375, .TabIndex = 2}};
    // Disabled and placed between lblCity (2) and txtCity (4), so a search that stopped at the
    // next index without asking whether the control can take the focus would end here.
    forms::TextBox txtZip{*this, {.Name = "txtZip", .Left = 4080, .Top = 840, .Width = 1200, .Height = 375,
                                  .Enabled = false, .TabIndex = 3}};
    forms::TextBox txtCity{*this, {.Name = "txtCity", .Left = 1560, .Top = 840, .Width = 2400, .Height = 375,
                                   .TabIndex = 4}};
    forms::Label lblPress{*this, {.Name = "lblPress", .Caption = "&Press", .Left = 240, .Top = 1440, .Width = 1200,
                                  .Height = 375, .TabIndex = 5}};
};
// clang-format on

const forms::Program labelsProgram{.Title = "Labels", .StartUpForm = forms::startUpForm<frmLabels>};

// One press of a label's key. The focus is first brought to "from", which differs from "to" in
// each case, so a key that does nothing cannot pass.
struct LabelKeyCase {
    const char* name;
    char letter;
    const char* from;
    const char* to;
};

class LabelAccessKeyTest : public ControlsTest, public ::testing::WithParamInterface<LabelKeyCase> {};

TEST_P(LabelAccessKeyTest, MovesTheFocusToTheNextControlInTabOrderThatCanTakeIt) {
    runProgram(labelsProgram, [](Driver& d) {
        const auto& [name, letter, from, to] = GetParam();
        // The form has three stops, txtName, txtCity and cmdOk, and starts on the first, so two
        // Tabs reach the farthest. The bound ends the loop even if the focus never gets to "from";
        // the ASSERT below then reports it.
        for (int tabs = 0; tabs < 3 && d.focused() != from; ++tabs) d.key(Key::Tab);
        ASSERT_EQ(d.focused(), from);
        d.accessKey(letter);
        EXPECT_EQ(d.focused(), to);
        EXPECT_TRUE(notes(d).empty()) << "a label's access key clicks nothing, the label included";
    });
}

// Worked through by tab index: 'n' goes from label 0 to 1; 'c' from label 2 past the disabled 3 to
// 4; 'p' from label 5 to the button at 6; 'w' from label 7 round past label 0 to 1.
INSTANTIATE_TEST_SUITE_P(Controls, LabelAccessKeyTest,
                         ::testing::Values(LabelKeyCase{"ToTheFieldAfterIt", 'n', "txtCity", "txtName"},
                                           LabelKeyCase{"PastADisabledField", 'c', "txtName", "txtCity"},
                                           LabelKeyCase{"ToAButtonWithoutPressingIt", 'p', "txtName", "cmdOk"},
                                           LabelKeyCase{"RoundToTheFirstWhenItIsLast", 'w', "cmdOk", "txtName"}),
                         forms::testing::CaseName{});

TEST_F(ControlsTest, ALabelsAccessKeyFollowsItsCaption) {
    runProgram(labelsProgram, [](Driver& d) {
        auto& form = d.form<frmLabels>();
        // The button's own key is 'o', from "&OK", so reaching cmdOk with 'g' can come only from
        // this label's new caption. The old key is tried first, while the focus is still on
        // txtName, so that a stale 'p' would show as a move to cmdOk.
        d.call([&] { form.lblPress.Caption = "&Go on"; });
        d.accessKey('p');
        EXPECT_EQ(d.focused(), "txtName") << "the old key is gone";
        d.accessKey('g');
        EXPECT_EQ(d.focused(), "cmdOk");
        EXPECT_TRUE(notes(d).empty());
    });
}

TEST_F(ControlsTest, LabelsTakeNoFocusFromTabOrTheirAccessKeys) {
    runProgram(labelsProgram, [](Driver& d) {
        std::vector<std::string> visited{d.focused()};
        // Three Tabs pass the two other stops and come back to the first, so a label or the
        // disabled field taking the focus would show up in the list.
        for (int i = 0; i < 3; ++i) {
            d.key(Key::Tab);
            visited.push_back(d.focused());
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"txtName", "txtCity", "cmdOk", "txtName"}));
        auto& form = d.form<frmLabels>();
        // A label is left out of the Tab sequence, yet its index still decides which field its
        // access key leads to, so the number has to survive.
        EXPECT_EQ(form.lblCity.TabIndex, 2) << "the layout's tab index is kept";
    });
}

// Two labels whose look a click's handler changes, as the test asks.
// clang-format off
class frmLooks : public forms::Form {
public:
    frmLooks()
        : Form({.Name = "frmLooks", .Caption = "Looks",
                .Left = 1140, .Top = 1665, .Width = 6000, .Height = 3000}) {
        // The handler looks up "change" when the click comes, not when it is set, so a test can
        // assign the function later without touching Click.
        cmdChange.Click = [this] { change(*this); };
    }

    // Empty until a test assigns it. Calling an empty std::function throws std::bad_function_call,
    // so the assignment has to come before the click on cmdChange.
    std::function<void(frmLooks&)> change;
    forms::CommandButton cmdChange{*this, {.Name = "cmdChange", .Caption = "&Change", .Left = 4200, .Top = 2160,
                                           .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::Label lblFirst{*this, {.Name = "lblFirst", .Caption = "First", .Left = 240, .Top = 240, .Width = 3600,
                                  .Height = 495, .BorderStyle = 1}};
    forms::Label lblSecond{*this, {.Name = "lblSecond", .Caption = "Second", .Left = 240, .Top = 1080,
                                   .Width = 3600, .Height = 495}};
};
// clang-format on

const forms::Program looksProgram{.Title = "Looks", .StartUpForm = forms::startUpForm<frmLooks>};

// A change to make inside the click handler. The first label must look different afterwards in
// every case; secondChanges says whether the second must as well. When it is false, the second
// label must stay pixel for pixel as it was.
struct LookCase {
    const char* name;
    std::function<void(frmLooks&)> change;
    bool secondChanges;
};

class LabelLookTest : public ControlsTest, public ::testing::WithParamInterface<LookCase> {};

// What code changes of a label is on the screen once the handler has returned, without Refresh:
// the labels show as a fresh rendering of the form shows them.
TEST_P(LabelLookTest, ReachesTheScreenOnceTheHandlerReturns) {
    runProgram(looksProgram, [](Driver& d) {
        auto& form = d.form<frmLooks>();
        // Taken before the click, as the picture both labels are later compared with to see
        // whether they changed at all.
        const forms::testing::Snapshot before = d.onScreen(form);
        d.call([&form] { form.change = GetParam().change; });
        d.click(form.cmdChange);
        // The screen is read before the form is rendered afresh, with no Refresh between the click
        // and this line. The order matters: the screen picture must show what the handler's return
        // brought about and not what a later rendering might.
        const forms::testing::Snapshot after = d.onScreen(form);
        const forms::testing::Snapshot fresh = d.render(form);
        for (const forms::Label* label : {&form.lblFirst, &form.lblSecond}) {
            const forms::testing::PixelArea area = d.area(*label);
            // Two separate checks for each label. This one demands that the screen agrees with a
            // fresh rendering; the one below demands that the label changed, or did not, as the
            // case says. The first alone would pass if the new property had no effect on the
            // rendering either.
            EXPECT_EQ(differingPixels(after, fresh, area), 0) << label->Name << " is not shown as it is now";
            const bool changes = label == &form.lblFirst || GetParam().secondChanges;
            EXPECT_EQ(differingPixels(after, before, area) > 0, changes) << label->Name;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Controls, LabelLookTest,
    ::testing::Values(LookCase{"ACaption", [](frmLooks& f) { f.lblFirst.Caption = "Changed"; }, false},
                      LookCase{"TwoCaptions",
                               [](frmLooks& f) {
                                   f.lblFirst.Caption = "One";
                                   f.lblSecond.Caption = "Two";
                               },
                               true},
                      LookCase{"ACaptionTwice",
                               [](frmLooks& f) {
                                   // Two captions within one handler: the screen has to end up
                                   // with "Kept", the value that stands when the handler returns.
                                   f.lblFirst.Caption = "Passing by";
                                   f.lblFirst.Caption = "Kept";
                               },
                               false},
                      LookCase{"Colours",
                               [](frmLooks& f) {
                                   f.lblFirst.BackColor = forms::testing::Blue;
                                   f.lblFirst.ForeColor = forms::testing::White;
                               },
                               false},
                      LookCase{"Alignment", [](frmLooks& f) { f.lblFirst.Alignment = forms::Center; }, false},
                      LookCase{"Font",
                               [](frmLooks& f) {
                                   f.lblFirst.Font = forms::Font{.Name = "Sans Serif", .Size = 14, .Bold = true};
                               },
                               false},
                      LookCase{"WhileHidden",
                               [](frmLooks& f) {
                                   // The label is hidden and shown again within one handler, so it
                                   // is visible both before and after. The caption set in between
                                   // must not be lost because the label was hidden when it
                                   // changed.
                                   f.lblFirst.Visible = false;
                                   f.lblFirst.Caption = "Back again";
                                   f.lblFirst.Visible = true;
                               },
                               false}),
    forms::testing::CaseName{});

// The label as the screen shows it now, and as it renders afresh.
QImage labelOnScreen(const forms::Label& label) {
    const QWidget& widget = forms::seam::widgetOf(label);
    const QWidget& window = *widget.window();
    // The label's top left corner in its window's coordinates, because QScreen::grabWindow takes
    // its offset relative to the window it is given.
    const QPoint at = widget.mapTo(&window, QPoint());
    // Reads the pixels from the screen instead of asking the widget to paint, so it can show an
    // outdated label. The conversion matters because QImage compares formats as well as pixels,
    // and the picture from labelRendered has to be comparable with this one.
    return window.screen()
        ->grabWindow(window.winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
QImage labelRendered(const forms::Label& label) {
    // QWidget::grab paints the widget into a pixmap, so this gives the label's current state
    // whether or not the screen has caught up.
    return forms::seam::widgetOf(label).grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Refresh puts a new caption on the screen at once, while its handler still runs and takes no
// events; what changes after it shows once the handler returns.
TEST_F(ControlsTest, RefreshShowsANewCaptionBeforeTheHandlerGoesOn) {
    runProgram(looksProgram, [](Driver& d) {
        auto& form = d.form<frmLooks>();
        // Declared out here because the handler fills them by reference and the checks read them
        // after the click. The handler itself only takes pictures.
        QImage before, refreshed, rendered;
        d.call([&] {
            form.change = [&](frmLooks& f) {
                // The order of these steps is the test: the old look, the new caption, Refresh,
                // then the screen and the rendering while "Refreshed" is still the caption.
                // Setting "After it" any earlier would make the rendering show a caption that
                // Refresh had never been asked to put up.
                before = labelOnScreen(f.lblFirst);
                f.lblFirst.Caption = "Refreshed";
                f.Refresh();
                refreshed = labelOnScreen(f.lblFirst);
                rendered = labelRendered(f.lblFirst);
                f.lblFirst.Caption = "After it";
            };
        });
        d.click(form.cmdChange);
        EXPECT_NE(refreshed, before) << "Refresh left the old caption on the screen";
        EXPECT_EQ(refreshed, rendered) << "Refresh did not show the caption as it renders";
        // The caption set after Refresh has no Refresh of its own, so it has to reach the screen
        // through the handler's return, as in LabelLookTest.
        const forms::testing::Snapshot after = d.onScreen(form);
        EXPECT_EQ(differingPixels(after, d.render(form), d.area(form.lblFirst)), 0);
    });
}

// A scroll bar, a combo box, a menu bar and the picture controls.
// clang-format off
class frmGadgets : public forms::Form {
public:
    // Only the vertical bar has handlers; the horizontal one leaves nothing in the journal, and
    // tests that count notes have to allow for that.
    frmGadgets()
        : Form({.Name = "frmGadgets", .Caption = "Gadgets",
                .Left = 1140, .Top = 1665, .Width = 6000, .Height = 4500, .BackColor = 0x00FFFFFF}) {
        vsbLevel.Change = [this] { note("Change " + std::to_string(vsbLevel.Value)); };
        vsbLevel.Scroll = [this] { note("Scroll " + std::to_string(vsbLevel.Value)); };
        // The handler flips Checked itself. If choosing the item flipped it too, the two would
        // cancel out and the mark would never seem to change.
        mnuToggle.Click = [this] {
            note("mnuToggle");
            mnuToggle.Checked = !mnuToggle.Checked;
        };
        mnuQuit.Click = [] { forms::endProgram(); };
    }

    forms::Menu mnuFile{*this, {.Name = "mnuFile", .Caption = "&File"}};
    forms::Menu mnuToggle{mnuFile, {.Name = "mnuToggle", .Caption = "&Toggle", .Checked = true}};
    forms::Menu mnuQuit{mnuFile, {.Name = "mnuQuit", .Caption = "&Quit"}};
    // The range 0 to 20 with steps of 1 and 5 leaves room on both sides of 10, where most of the
    // scroll bar cases start: a page either way gives 5 or 15, short of the ends.
    forms::VScrollBar vsbLevel{*this, {.Name = "vsbLevel", .Left = 5400, .Top = 600, .Width = 255, .Height = 2400,
                                       .Min = 0, .Max = 20, .SmallChange = 1, .LargeChange = 5, .Value = 0,
                                       .TabIndex = 1}};
    forms::ComboBox Combo1{*this, {.Name = "Combo1", .Left = 240, .Top = 240, .Width = 1800, .Height = 420,
                                   .TabIndex = 0}};
    forms::HScrollBar hsbLevel{*this, {.Name = "hsbLevel", .Left = 240, .Top = 3600, .Width = 2400, .Height = 255,
                                       .Min = 0, .Max = 20, .SmallChange = 1, .LargeChange = 5, .Value = 10,
                                       .TabIndex = 3}};
    // The layout's width of 100 is there to be overruled: aligned to the top, the picture box has
    // to take the full width of the client area.
    forms::PictureBox picBar{*this, {.Name = "picBar", .Left = 0, .Top = 0, .Width = 100, .Height = 495,
                                     .Align = forms::AlignTop, .TabIndex = 2}};
    forms::ShapeControl shpBox{*this, {.Name = "shpBox", .Left = 2400, .Top = 1200, .Width = 1500, .Height = 600,
                                       .Shape = forms::Square, .BorderWidth = 1, .BorderColor = 0x000000FF}};
};
// clang-format on

const forms::Program gadgetsProgram{.Title = "Gadgets", .StartUpForm = forms::startUpForm<frmGadgets>};

TEST_F(ControlsTest, ScrollBarRaisesChangeForArrowsAndCodeAndScrollWhileTheThumbIsHeld) {
    runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        d.click(form.vsbLevel, BarPart::ArrowToMax);
        d.click(form.vsbLevel, BarPart::ArrowToMax);
        EXPECT_EQ(notes(d), (std::vector<std::string>{"Change 1", "Change 2"}));
        d.call([&] { form.vsbLevel.Value = 10; });
        EXPECT_EQ(notes(d).back(), "Change 10");
        d.call([] { journal.clear(); });
        // Starts false, so the test also fails if the callback is never called while the thumb is
        // held.
        bool heldWithoutChange = false;
        d.dragThumb(form.vsbLevel, 0, 40, [&] {
            const auto during = notes(d);
            // rfind with position 0 matches only at the start of the string, so it works as a
            // prefix test. The first note must be a Scroll and none may be a Change.
            heldWithoutChange = !during.empty() && during.front().rfind("Scroll", 0) == 0 &&
                                std::none_of(during.begin(), during.end(),
                                             [](const std::string& e) { return e.rfind("Change", 0) == 0; });
        });
        EXPECT_TRUE(heldWithoutChange) << "while held, only Scroll";
        const auto after = notes(d);
        ASSERT_FALSE(after.empty());
        // Letting go of the thumb raises the Change that was held back, and as the last note it
        // must carry the value the bar ended on. The exact value depends on the bar's size in
        // pixels, so the next line asks only for more than 10.
        EXPECT_EQ(after.back(), "Change " + std::to_string(d.get(form.vsbLevel.Value)));
        EXPECT_GT(d.get(form.vsbLevel.Value), 10);
    });
}

// Each way of leaving a scroll bar's value as it was, from where the bar stands after the setup:
// none raises Change, and a drag that comes back raises Scroll only.
struct UnchangedValue {
    // Besides the name, a case holds the value to start from, the action that must leave it there,
    // and whether Scroll notes are expected on the way. The action is a plain function pointer, so
    // its lambda cannot capture anything and gets the driver and the form as arguments.
    const char* name;
    std::int16_t start;
    void (*act)(Driver&, frmGadgets&);
    bool scrolls;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a case would be printed as raw bytes.
void PrintTo(const UnchangedValue& unchanged, std::ostream* out) { *out << unchanged.name; }

class ScrollBarUnchanged : public ControlsTest, public ::testing::WithParamInterface<UnchangedValue> {};

TEST_P(ScrollBarUnchanged, RaisesNoChange) {
    runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        d.call([&] { form.vsbLevel.Value = GetParam().start; });
        // The bar takes the focus from the combo box, for the keys.
        d.key(Key::Tab);
        ASSERT_EQ(d.focused(), "vsbLevel");
        // Cleared only after the setup, because moving the value from the layout's 0 to a start
        // such as 10 raises a Change of its own.
        d.call([] { journal.clear(); });
        GetParam().act(d, form);
        EXPECT_EQ(d.get(form.vsbLevel.Value), GetParam().start);
        const auto after = notes(d);
        EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const std::string& e) {
            return e.rfind("Change", 0) == 0;
        })) << ::testing::PrintToString(after);
        // The check above has ruled out Change, so what is left in the journal can only be Scroll.
        // It must be there exactly when the case says the thumb moved.
        EXPECT_EQ(!after.empty(), GetParam().scrolls) << ::testing::PrintToString(after);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ScrollBarUnchanged,
    ::testing::Values(
        UnchangedValue{"ThumbLetGoWhereItWasTaken", 10,
                       [](Driver& d, frmGadgets& f) {
                           // The offsets are counted from where the thumb was taken: down 30, up
                           // to 20 above the start, then back to it. The value moves in between,
                           // hence the Scroll notes, but ends at 10.
                           d.dragThumb(f.vsbLevel, {{0, 30}, {0, -20}, {0, 0}});
                       },
                       true},
        UnchangedValue{"ThumbTakenAndLetGo", 10, [](Driver& d, frmGadgets& f) { d.dragThumb(f.vsbLevel, 0, 0); },
                       false},
        UnchangedValue{"ThumbDraggedPastTheEnd", 20, [](Driver& d, frmGadgets& f) { d.dragThumb(f.vsbLevel, 0, 40); },
                       false},
        UnchangedValue{"DownArrowAtMax", 20, [](Driver& d, frmGadgets& f) { d.click(f.vsbLevel, BarPart::ArrowToMax); },
                       false},
        UnchangedValue{"UpArrowAtMin", 0, [](Driver& d, frmGadgets& f) { d.click(f.vsbLevel, BarPart::ArrowToMin); },
                       false},
        UnchangedValue{"DownKeyAtMax", 20, [](Driver& d, frmGadgets&) { d.key(Key::Down); }, false},
        UnchangedValue{"PageUpAtMin", 0, [](Driver& d, frmGadgets&) { d.key(Key::PageUp); }, false},
        UnchangedValue{"EndKeyAtMax", 20, [](Driver& d, frmGadgets&) { d.key(Key::End); }, false},
        UnchangedValue{"HomeKeyAtMin", 0, [](Driver& d, frmGadgets&) { d.key(Key::Home); }, false},
        UnchangedValue{"ValueSetToItself", 7,
                       [](Driver& d, frmGadgets& f) { d.call([&f] { f.vsbLevel.Value = f.vsbLevel.Value; }); }, false}),
    forms::testing::CaseName{});

// A key or a turn of the wheel on a scroll bar that has the focus moves its thumb the way the key
// points: up and left towards Min, down and right towards Max, pages by LargeChange, Home and End to
// the ends; the wheel turned towards the user moves it on towards Max.
struct BarMove {
    // The function takes the common base of both kinds of bar, so one table serves the vertical
    // and the horizontal. The expected value is the one reached from 10 by a single move.
    const char* name;
    bool vertical;
    void (*move)(Driver&, const forms::ScrollBar&);
    std::int16_t value; // from 10
};

void PrintTo(const BarMove& move, std::ostream* out) { *out << move.name; }

class ScrollBarMove : public ControlsTest, public ::testing::WithParamInterface<BarMove> {};

TEST_P(ScrollBarMove, GoesTheWayTheUserPoints) {
    runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        // The two branches have different types, neither convertible to the other. Casting one to
        // the base class gives the conditional a common type and keeps it a reference to the
        // form's own control.
        const forms::ScrollBar& bar =
            GetParam().vertical ? static_cast<forms::ScrollBar&>(form.vsbLevel) : form.hsbLevel;
        // Brings the vertical bar from 0 to 10, where the layout already puts the horizontal one.
        // The Change this raises is dropped when the journal is cleared below.
        d.call([&] { form.vsbLevel.Value = 10; });
        // Taken by the thumb and let go where it was: the bar has the focus, its value unchanged.
        d.dragThumb(bar, 0, 0);
        ASSERT_EQ(d.focused(), bar.Name);
        d.call([] { journal.clear(); });
        GetParam().move(d, bar);
        EXPECT_EQ(d.get(bar.Value), GetParam().value);
        // Only the vertical bar writes notes. There must be a single Change, with the final value,
        // even for a wheel turn that covers several steps: "Change 13", not 11, 12 and 13.
        if (GetParam().vertical) {
            EXPECT_EQ(notes(d), std::vector<std::string>{"Change " + std::to_string(GetParam().value)});
        }
    });
}

void press(Driver& d, Key key) { d.key(key); }

// From 10, an arrow moves by SmallChange to 11 or 9, a page by LargeChange to 15 or 5, and Home
// and End go to 0 and 20. One turn of the wheel covers three small steps, giving 13. The arrows
// across a bar's direction count too: Right moves the vertical bar on and Down the horizontal one.
INSTANTIATE_TEST_SUITE_P(
    Controls, ScrollBarMove,
    ::testing::Values(
        BarMove{"VerticalDown", true, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Down); }, 11},
        BarMove{"VerticalUp", true, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Up); }, 9},
        BarMove{"VerticalRight", true, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Right); }, 11},
        BarMove{"VerticalPageDown", true, [](Driver& d, const forms::ScrollBar&) { press(d, Key::PageDown); }, 15},
        BarMove{"VerticalPageUp", true, [](Driver& d, const forms::ScrollBar&) { press(d, Key::PageUp); }, 5},
        BarMove{"VerticalHome", true, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Home); }, 0},
        BarMove{"VerticalEnd", true, [](Driver& d, const forms::ScrollBar&) { press(d, Key::End); }, 20},
        BarMove{"VerticalWheel", true, [](Driver& d, const forms::ScrollBar& b) { d.turnWheel(b, 1); }, 13},
        BarMove{"HorizontalRight", false, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Right); }, 11},
        BarMove{"HorizontalLeft", false, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Left); }, 9},
        BarMove{"HorizontalDown", false, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Down); }, 11},
        BarMove{"HorizontalPageDown", false, [](Driver& d, const forms::ScrollBar&) { press(d, Key::PageDown); }, 15},
        BarMove{"HorizontalPageUp", false, [](Driver& d, const forms::ScrollBar&) { press(d, Key::PageUp); }, 5},
        BarMove{"HorizontalHome", false, [](Driver& d, const forms::ScrollBar&) { press(d, Key::Home); }, 0},
        BarMove{"HorizontalEnd", false, [](Driver& d, const forms::ScrollBar&) { press(d, Key::End); }, 20},
        BarMove{"HorizontalWheel", false, [](Driver& d, const forms::ScrollBar& b) { d.turnWheel(b, 1); }, 13}),
    forms::testing::CaseName{});

TEST_F(ControlsTest, ComboBoxKeepsTypedTextOutOfItsList) {
    runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        d.call([&] {
            form.Combo1.AddItem("One");
            // A number is added to see that it comes back as text. List counts from 0, so List(1)
            // is this second item. Adding items selects none of them, and Text stays empty.
            form.Combo1.AddItem(2);
        });
        EXPECT_EQ(d.get(form.Combo1.Text), "");
        EXPECT_EQ(d.read([&] { return form.Combo1.List(1); }), "2");
        d.type("Three");
        // An editable QComboBox by default adds typed text to its list when Enter is pressed. The
        // count of 2 below shows that this does not happen here, while the text itself stays.
        d.key(Key::Enter);
        EXPECT_EQ(d.get(form.Combo1.Text), "Three");
        EXPECT_EQ(d.get(form.Combo1.ListCount), 2);
        // Its height is the one its font gives an editable combo box, whatever the layout said.
        const int natural = d.read([&] {
            // A plain editable box with the same font serves as the yardstick, so the expected
            // height follows the style and font of the machine. It is in pixels; Height is in
            // twips and needs converting, while the driver's area is in pixels already.
            QComboBox plain;
            plain.setEditable(true);
            plain.setFont(forms::seam::widgetOf(form.Combo1).font());
            return plain.sizeHint().height();
        });
        EXPECT_EQ(d.get(form.Combo1.Height), twips(natural));
        EXPECT_EQ(d.area(form.Combo1).height, natural);
    });
}

TEST_F(ControlsTest, MenuItemsAnswerTheirAccessKeysAndOnlyCodeSetsTheCheckMark) {
    const int status = runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        // The access key opens the menu and the typed letter chooses the item in it. Checked
        // starts true, so the first choice leaves it false and the second true again. A mark
        // flipped by both the handler and the menu would fail at the first check.
        d.accessKey('f');
        d.type("t");
        EXPECT_EQ(notes(d), std::vector<std::string>{"mnuToggle"});
        EXPECT_FALSE(d.get(form.mnuToggle.Checked));
        d.accessKey('f');
        d.type("t");
        EXPECT_TRUE(d.get(form.mnuToggle.Checked));
        d.accessKey('f');
        d.type("q");
        EXPECT_TRUE(d.waitForEnd());
    });
    // Choosing Quit calls endProgram from inside the handler, and the program then has to finish
    // with status 0.
    EXPECT_EQ(status, 0);
}

// How many pixels of the item's row, left of where the captions start, stand out from the row's own
// background: the check mark, when there is one. The menu opens by a click on its entry, so that no
// item is highlighted.
int markPixels(Driver& d, frmGadgets& form) {
    d.click(form.mnuFile);
    // The picture and both item areas are taken while the menu is open. Escape then closes it
    // without choosing an item, so the journal stays empty.
    const forms::testing::Snapshot menu = d.renderOpenMenu();
    const forms::testing::PixelArea toggle = d.area(form.mnuToggle);
    const forms::testing::PixelArea quit = d.area(form.mnuQuit);
    d.key(Key::Escape);
    const auto distance = [](forms::Color a, forms::Color b) {
        int sum = 0;
        // Adds up the differences of the three colour bytes, from 0 for equal colours to 765
        // between black and white. The limit of 120 used below comes to 40 a channel on average,
        // so slight shading does not count as ink.
        for (int shift : {0, 8, 16}) sum += std::abs((a >> shift & 0xFF) - (b >> shift & 0xFF));
        return sum;
    };
    // Quit has no mark: its first column of ink is where the captions start. The menu's frame, at
    // its edges, is no ink.
    const int frame = 2;
    // The background is sampled near the top of the row, halfway along it.
    const forms::Color ground = menu.pixel(quit.left + quit.width / 2, quit.top + frame);
    // Starts at the right edge and moves left whenever ink is found further left. The inner loop
    // is bounded by the same variable, so a hit ends that row's scan and later rows look only at
    // columns left of the best so far.
    int captions = quit.left + quit.width;
    for (int y = quit.top + frame; y < quit.top + quit.height - frame; ++y)
        for (int x = quit.left + frame; x < captions; ++x)
            if (distance(menu.pixel(x, y), ground) > 120) captions = x;
    int mark = 0;
    // Counts ink in Toggle's row over the columns that are empty in Quit's row, stopping one
    // column short of the captions to give the letters a little leeway. The comparison adds 1 or 0
    // to the count.
    for (int y = toggle.top + frame; y < toggle.top + toggle.height - frame; ++y)
        for (int x = toggle.left + frame; x < captions - 1; ++x) mark += distance(menu.pixel(x, y), ground) > 120;
    return mark;
}

TEST_F(ControlsTest, ACheckedMenuItemShowsItsMarkAndTheMarkFollowsCheckedSetInCode) {
    runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        ASSERT_TRUE(d.get(form.mnuToggle.Checked));
        // This count is the reference for the last comparison: once Checked is set again the mark
        // must cover the same number of pixels, not merely be there.
        const int checked = markPixels(d, form);
        EXPECT_GT(checked, 10) << "the layout's check mark does not show";
        d.call([&] { form.mnuToggle.Checked = false; });
        EXPECT_EQ(markPixels(d, form), 0) << "the mark stays after code cleared Checked";
        d.call([&] { form.mnuToggle.Checked = true; });
        EXPECT_EQ(markPixels(d, form), checked) << "the mark does not come back with Checked";
        // Also shows that setting Checked in code raises no Click.
        EXPECT_TRUE(notes(d).empty()) << "opening the menu chose an item";
    });
}

TEST_F(ControlsTest, AlignedPictureBoxSpansTheClientAreaBelowTheMenuBar) {
    runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        EXPECT_EQ(d.get(form.picBar.Top), 0);
        EXPECT_EQ(d.get(form.picBar.Width), 6000);
        EXPECT_EQ(d.get(form.ScaleHeight), 4500) << "the menu bar is outside the client area";
        // A second width, so that the picture box is seen to follow the form and not just to take
        // its width once when it is created.
        d.resize(form, 7500, 4500);
        EXPECT_EQ(d.get(form.picBar.Width), 7500);
        // Its default border: two pixels along the top of the client area.
        const auto shot = d.render(form);
        EXPECT_EQ(shot.pixel(200, 0), 0x00808080);
        EXPECT_EQ(shot.pixel(200, 1), 0x00000000);
    });
}

TEST_F(ControlsTest, SquareShapeTakesTheSmallerSideCentredInItsBox) {
    runProgram(gadgetsProgram, [](Driver& d) {
        auto& form = d.form<frmGadgets>();
        const auto shot = d.render(form);
        // The box is 100 x 40 pixels at (160, 80): the square is 40 x 40 from x = 190.
        EXPECT_EQ(shot.count(0x000000FF, 160, 80, 30, 40), 0);
        EXPECT_EQ(shot.count(0x000000FF, 230, 80, 30, 40), 0);
        // The top row and the left column of the square must be drawn without a gap, 40 pixels
        // each, which fixes its corner at (190, 80) as well as its size.
        EXPECT_EQ(shot.count(0x000000FF, 190, 80, 40, 1), 40);
        EXPECT_EQ(shot.count(0x000000FF, 190, 80, 1, 40), 40);
    });
}

// A timer to watch, and a clock of the same kind that ticks all the while: what the watched timer
// does is judged against the clock's ticks, not against time.
// clang-format off
class frmTicker : public forms::Form {
public:
    frmTicker()
        : Form({.Name = "frmTicker", .Caption = "Ticker",
                .Left = 1140, .Top = 1665, .Width = 3000, .Height = 2000}) {
        // The handlers only count. Timer1 starts enabled but with Interval 0, so its count must
        // stay at 0 until a test gives it an interval.
        Timer1.Timer = [this] { ++Ticks; };
        tmrClock.Timer = [this] { ++ClockTicks; };
    }
    int Ticks = 0;
    int ClockTicks = 0;
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 0, .Enabled = true}};
    forms::TimerControl tmrClock{*this, {.Name = "tmrClock", .Interval = 5, .Enabled = true}};
};
// clang-format on

const forms::Program tickerProgram{.Title = "Ticker", .StartUpForm = forms::startUpForm<frmTicker>};

TEST_F(ControlsTest, TimerTicksOnlyWhileEnabledWithAnInterval) {
    runProgram(tickerProgram, [](Driver& d) {
        auto& form = d.form<frmTicker>();
        const auto ticks = [&] { return d.read([&] { return form.Ticks; }); };
        // The clock ticks ten times more; the watched timer, at the clock's own interval, would
        // have ticked meanwhile.
        const auto tenClockTicks = [&] {
            // The target is counted from the clock's present value, so the wait can be used again
            // at any point. A failed ASSERT leaves only this lambda; the script goes on and the
            // failure is still recorded.
            const int from = d.read([&] { return form.ClockTicks; });
            ASSERT_TRUE(d.waitUntil([&] { return form.ClockTicks >= from + 10; }));
        };
        tenClockTicks();
        EXPECT_EQ(ticks(), 0) << "Interval 0 raises no Timer events, Enabled or not";
        // Enabled has been true since the layout, so setting the interval alone has to start the
        // timer.
        d.call([&] { form.Timer1.Interval = 5; });
        EXPECT_TRUE(d.waitUntil([&] { return form.Ticks >= 3; }));
        d.call([&] { form.Timer1.Enabled = false; });
        // Read after the timer has been disabled, so ticks that came before that are included and
        // whatever follows counts as an error.
        const int stopped = ticks();
        tenClockTicks();
        EXPECT_EQ(ticks(), stopped) << "a disabled timer ticked";
        d.call([&] { form.Timer1.Interval = 7; });
        tenClockTicks();
        EXPECT_EQ(ticks(), stopped) << "a new Interval started a disabled timer";
        d.call([&] {
            // The interval goes to 0 before Enabled is set. In the other order the timer would be
            // enabled for a moment with the 7 left from the step before.
            form.Timer1.Interval = 0;
            form.Timer1.Enabled = true;
        });
        tenClockTicks();
        EXPECT_EQ(ticks(), stopped) << "an enabled timer ticked with Interval 0";
        // The driver raises the event itself, so one tick arrives although the interval is still
        // 0, and the count grows by exactly one.
        d.fireTimer(form.Timer1);
        EXPECT_EQ(ticks(), stopped + 1) << "the driver's tick goes through the same dispatch";
    });
}

TEST_F(ControlsTest, WindowStateMaximizesAndRestoresTheClientArea) {
    runProgram(tickerProgram, [](Driver& d) {
        auto& form = d.form<frmTicker>();
        // The size is noted first, since the window has to come back to exactly this after being
        // maximized. How large it gets in between depends on the screen, so there only a greater
        // width is asked for.
        const float width = d.get(form.ScaleWidth);
        const float height = d.get(form.ScaleHeight);
        d.call([&] { form.WindowState = forms::Maximized; });
        EXPECT_EQ(d.get(form.WindowState), forms::Maximized);
        EXPECT_GT(d.get(form.ScaleWidth), width);
        d.call([&] { form.WindowState = forms::Normal; });
        EXPECT_EQ(d.get(form.WindowState), forms::Normal);
        EXPECT_EQ(d.get(form.ScaleWidth), width);
        EXPECT_EQ(d.get(form.ScaleHeight), height);
        // The position has to come back as well: 1140 is the Left the layout gave the form.
        EXPECT_EQ(d.get(form.Left), 1140);
    });
}

} // namespace
