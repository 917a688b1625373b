/*
 * Runs the Tickwen program and checks how its two check boxes, Sound and Colors, write their
 * answers into one locked text box. Most tests act through the driver and then compare the text
 * with the boxes' values; the step table does this for sequences of clicks and keys. Others cover
 * the lock, the clipboard and the drawn letters, which are measured from pixels. All expectations
 * build on the state after loading: both boxes checked, the Colors answer showing and the focus on
 * Sound.
 */
#include "frmTickwen.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using forms::testing::accessKeyEnding;
using forms::testing::Black;
using forms::testing::clickEnding;
using forms::testing::closeBoxEnding;
using forms::testing::Driver;
using forms::testing::Ending;
using forms::testing::Key;
using forms::testing::Modifiers;
using forms::testing::PixelArea;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using Tickwen::frmTickwen;

TEST(Tickwen, StartsWithBothCheckedAndTheColorsAnswer) {
    runProgram(Tickwen::program, [](Driver& d) {
        auto& form = d.form<frmTickwen>();
        EXPECT_EQ(d.get(form.Caption), "The Tickwen Program");
        // Colors is laid out with value 0; Load sets it to 1, and the Click this raises writes the
        // sentence. Sound is laid out already checked, so its own sentence does not show at the
        // start.
        EXPECT_EQ(d.get(form.txtResult.Text), "Yes, give me colors");
        EXPECT_EQ(d.get(form.chkSound.Value), 1);
        EXPECT_EQ(d.get(form.chkColors.Value), 1);
        EXPECT_EQ(d.focused(), "chkSound");
        // Sound left of Colors at the top, the text box below them, Exit at the bottom.
        EXPECT_LT(d.area(form.chkSound).left, d.area(form.chkColors).left);
        EXPECT_LT(d.area(form.chkColors).top, d.area(form.txtResult).top);
        EXPECT_LT(d.area(form.txtResult).top, d.area(form.cmdExit).top);
    });
}

// One step of the user's, and what the text box and the two check boxes show after it.
struct Step {
    std::function<void(Driver&, frmTickwen&)> act;
    std::string text;
    // Both values are 1 for checked and 0 for unchecked, and both are compared after a step, so a
    // click that also toggled the other box would fail.
    std::int16_t sound;
    std::int16_t colors;
};

// The steps run in order within one run of the program, so what a step expects depends on the ones
// before it.
struct StepsCase {
    const char* name;
    std::vector<Step> steps;
};

void clickSound(Driver& d, frmTickwen& f) { d.click(f.chkSound); }
void clickColors(Driver& d, frmTickwen& f) { d.click(f.chkColors); }
// Goes to whichever control has the focus, so a case must first bring the focus to the box it
// means to toggle.
void space(Driver& d, frmTickwen&) { d.key(Key::Space); }
void tab(Driver& d, frmTickwen&) { d.key(Key::Tab); }

class TickwenSteps : public ::testing::TestWithParam<StepsCase> {};

// Each answer is the last check box's own, whatever the other one holds.
TEST_P(TickwenSteps, AnswerTheLastCheckBoxToggled) {
    runProgram(Tickwen::program, [](Driver& d) {
        auto& form = d.form<frmTickwen>();
        int number = 0;
        for (const Step& step : GetParam().steps) {
            step.act(d, form);
            // Raised before the checks, so failure messages count steps from 1.
            ++number;
            EXPECT_EQ(d.get(form.txtResult.Text), step.text) << "after step " << number;
            EXPECT_EQ(d.get(form.chkSound.Value), step.sound) << "after step " << number;
            EXPECT_EQ(d.get(form.chkColors.Value), step.colors) << "after step " << number;
        }
    });
}

// In SoundAfterColors, for example, both boxes start at 1. The click on Colors gives "No colors
// please" with 1 and 0, then the click on Sound gives "No sound please" with 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Tickwen, TickwenSteps,
    ::testing::Values(
        StepsCase{"SoundTwice", {{clickSound, "No sound please", 0, 1}, {clickSound, "Yes, give me sound", 1, 1}}},
        StepsCase{"ColorsAfterSound",
                  {{clickSound, "No sound please", 0, 1},
                   {clickColors, "No colors please", 0, 0},
                   {clickColors, "Yes, give me colors", 0, 1}}},
        StepsCase{"SoundAfterColors", {{clickColors, "No colors please", 1, 0}, {clickSound, "No sound please", 0, 0}}},
        StepsCase{"SpaceOnTheFocusedSound", {{space, "No sound please", 0, 1}, {space, "Yes, give me sound", 1, 1}}},
        // Tab goes from Sound (0) over Exit (1) to Colors (2).
        StepsCase{"SpaceOnColors",
                  {{tab, "Yes, give me colors", 1, 1},
                   {tab, "Yes, give me colors", 1, 1},
                   {space, "No colors please", 1, 0}}},
        StepsCase{"AccessKeys",
                  {{[](Driver& d, frmTickwen&) { d.accessKey('c'); }, "No colors please", 1, 0},
                   {[](Driver& d, frmTickwen&) { d.accessKey('s'); }, "No sound please", 0, 0},
                   {[](Driver& d, frmTickwen&) { d.accessKey('s'); }, "Yes, give me sound", 1, 0}}}),
    forms::testing::CaseName{});

TEST(Tickwen, TypingIntoTheLockedBoxChangesNothing) {
    runProgram(Tickwen::program, [](Driver& d) {
        auto& form = d.form<frmTickwen>();
        // The click gives the box the focus; without it the keys below would go to Sound, where a
        // Space toggles the check box.
        d.click(form.txtResult);
        EXPECT_EQ(d.focused(), "txtResult");
        d.type("abc ");
        // Delete after Home and Backspace after End each have a character next to the caret, so an
        // unlocked box would lose text here.
        for (Key key : {Key::Backspace, Key::Delete, Key::Enter, Key::Home, Key::Delete, Key::End, Key::Backspace})
            d.key(key);
        EXPECT_EQ(d.get(form.txtResult.Text), "Yes, give me colors");
        EXPECT_TRUE(d.get(form.txtResult.Locked));
        // The check boxes still answer into it.
        d.click(form.chkSound);
        // The lock holds back the user's typing, not an assignment from the form's code.
        EXPECT_EQ(d.get(form.txtResult.Text), "No sound please");
    });
}

// Locked, the text can still be selected and copied; cutting and pasting change nothing.
TEST(Tickwen, TheLockedTextCanBeSelectedAndCopied) {
    runProgram(Tickwen::program, [](Driver& d) {
        auto& form = d.form<frmTickwen>();
        d.click(form.txtResult);
        d.key(Key::Home);
        // From the start of the text, three steps with Shift select "Yes".
        for (int letter = 0; letter < 3; ++letter) d.key(Key::Right, Modifiers::Shift);
        d.key('c', Modifiers::Ctrl);
        EXPECT_EQ(d.clipboardText(), "Yes");
        d.key('a', Modifiers::Ctrl);
        d.key('c', Modifiers::Ctrl);
        EXPECT_EQ(d.clipboardText(), "Yes, give me colors");
        // The whole text is still selected, so a cut that worked would empty the box.
        d.key('x', Modifiers::Ctrl);
        // Drops the selection, so that a paste that worked would lengthen the text and be noticed.
        d.key(Key::End);
        d.key('v', Modifiers::Ctrl);
        EXPECT_EQ(d.get(form.txtResult.Text), "Yes, give me colors");
    });
}

// The columns of the text box's inside where light letters stand, in pixels.
struct Ink {
    // Stays -1 when no light pixel is found; columns are counted from the left of the snapshot,
    // not of the box.
    int first = -1;
    int last = -1;
    int light = 0;
};

// Leaves out a 3-pixel margin so that the border is not taken for letters. Columns are scanned
// from left to right, so the first hit fixes the left edge and the latest hit is the right edge.
Ink inkIn(const Snapshot& shot, const PixelArea& box) {
    Ink ink;
    for (int x = box.left + 3; x < box.left + box.width - 3; ++x)
        for (int y = box.top + 3; y < box.top + box.height - 3; ++y) {
            const forms::Color c = shot.pixel(x, y);
            // A pixel counts as light when all three colour bytes are at least 0x80: white passes,
            // black and the darker edge shades of a letter do not.
            if ((c & 0xFF) < 0x80 || ((c >> 8) & 0xFF) < 0x80 || ((c >> 16) & 0xFF) < 0x80) continue;
            ++ink.light;
            if (ink.first < 0) ink.first = x;
            ink.last = x;
        }
    return ink;
}

// White letters centred on black, in the serif face: narrower than the same words in the plain face.
TEST(Tickwen, TheAnswerStandsCentredWhiteOnBlackInTheSerifFace) {
    runProgram(Tickwen::program, [](Driver& d) {
        auto& form = d.form<frmTickwen>();
        const forms::Font font = d.get(form.txtResult.Font);
        EXPECT_EQ(font.Name, "Times New Roman");
        EXPECT_EQ(font.Size, 9.75);
        EXPECT_TRUE(font.Bold);
        const PixelArea box = d.area(form.txtResult);
        const double middle = box.left + box.width / 2.0;
        for (const char* text : {"Yes, give me colors", "No sound please"}) {
            // The Colors answer already shows on the first pass; on the second, one click unchecks
            // Sound and brings up the other sentence.
            if (std::string(text) != d.get(form.txtResult.Text)) d.click(form.chkSound);
            const Snapshot shot = d.render(form);
            // Two opposite inner corners, clear of the centred words, show the background colour.
            EXPECT_EQ(shot.pixel(box.left + 4, box.top + box.height - 5), Black) << text;
            EXPECT_EQ(shot.pixel(box.left + box.width - 5, box.top + 4), Black) << text;
            const Ink ink = inkIn(shot, box);
            // Stops the test when hardly any letters are found, because the edges would then say
            // nothing about centring.
            ASSERT_GT(ink.light, 20) << text;
            // Letters from column 60 to 140, for instance, have their middle at 100, which may
            // differ from the box's middle by up to 3 pixels.
            EXPECT_NEAR((ink.first + ink.last) / 2.0, middle, 3.0) << text;
        }
        const Ink serif = inkIn(d.render(form), box);
        // Size, weight and sentence stay the same, so the face alone accounts for a different
        // width.
        d.call([&] { form.txtResult.Font = forms::Font{.Name = "Sans Serif", .Size = 9.75, .Bold = true}; });
        const Ink plain = inkIn(d.render(form), box);
        // If the plain words span 100 pixels, the serif ones must span less than 95.
        EXPECT_LT(serif.last - serif.first, (plain.last - plain.first) * 0.95) << "the letters are no serif face's";
    });
}

// The sentence shown answers the check box it names, as that box stands now; the box stays locked.
TEST(Tickwen, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Tickwen::program, {
                              .endings = {forms::testing::working("cmdExit"), forms::testing::closing("frmTickwen")},
                              .invariants = [](Driver& d) -> std::string {
                                  auto& form = d.form<frmTickwen>();
                                  // Text, lock and both values are taken in a single read, so they
                                  // are judged together as one state.
                                  return d.read([&]() -> std::string {
                                      const std::string text = form.txtResult.Text;
                                      const std::int16_t sound = form.chkSound.Value, colors = form.chkColors.Value;
                                      if (!form.txtResult.Locked) return "the text box is no longer locked";
                                      if (text == "No sound please" && sound == 0) return "";
                                      if (text == "Yes, give me sound" && sound == 1) return "";
                                      if (text == "No colors please" && colors == 0) return "";
                                      if (text == "Yes, give me colors" && colors == 1) return "";
                                      // Reached when no pair above fits: an unknown or empty text,
                                      // or a sentence its own box contradicts, such as "Yes, give
                                      // me sound" with Sound at 0. The other box's value does not
                                      // matter.
                                      return "the text box reads \"" + text + "\" with Sound " + std::to_string(sound) +
                                             " and Colors " + std::to_string(colors);
                                  });
                              },
                          });
}

// The focus starts on Sound, so Space on Exit takes a Tab first.
FORMS_ENDINGS_TEST(Tickwen, TickwenEnds, frmTickwen,
                   {clickEnding("ExitClicked", &frmTickwen::cmdExit), accessKeyEnding<frmTickwen>("AltX", 'x'),
                    Ending<frmTickwen>{"SpaceOnExit",
                                       [](Driver& d, frmTickwen&) {
                                           d.key(Key::Tab);
                                           // Checked before the key is sent, since Space on a
                                           // check box would toggle it and leave the program
                                           // running.
                                           EXPECT_EQ(d.focused(), "cmdExit");
                                           d.key(Key::Space);
                                       }},
                    closeBoxEnding<frmTickwen>()});

} // namespace
