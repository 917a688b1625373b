/*
 * Runs the whole program under a driver that clicks, types and reads the form, and checks the quit
 * question and the printed answers. A parameterised test takes one way of asking to close through
 * every refusal and then through Yes, so both outcomes of Form_Unload are met in one run. Printing
 * is checked in two ways: CurrentX and CurrentY give the print position, and rendered pixels are
 * compared with a reference form carrying the same lines. Each scenario opens a box, answers it
 * and only then looks at the form. The last test replaces the fixed scenarios with random input.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Askalo::Form1;
using forms::testing::Box;
using forms::testing::BoxIcon;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;

// Printed lines stand above Display Message, whose top edge is at 1800 twips.
constexpr int PrintAreaBottom = pixels(1800);

// The area is given as left, top, width and height, so the row at bottom itself is not counted and
// adjoining bands do not overlap.
int inkIn(const Snapshot& shot, int top, int bottom) { return shot.ink(White, {0, top, shot.width(), bottom - top}); }

// The lines printed on a blank form of Form1's size, colour and font.
Snapshot printedReference(const std::vector<std::string>& lines) {
    // Width, Height and BackColor repeat those in Form1's constructor; if the form changes there,
    // this must follow or the pixel comparisons fail.
    return forms::testing::printedOn({.Width = 6690, .Height = 4140, .BackColor = White},
                                     std::vector<forms::Variant>(lines.begin(), lines.end()));
}

// The rows from top to bottom are the same in both.
int differingPixels(const Snapshot& a, const Snapshot& b, int top, int bottom) {
    // The width comes from the first snapshot, so both should be of equally wide forms.
    return forms::testing::differingPixels(a, b, {0, top, a.width(), bottom - top});
}

// The vector comparison also fixes the order of the buttons and rules out a third one.
void expectQuitQuestion(const Box& box) {
    EXPECT_EQ(box.title, "Exit");
    EXPECT_EQ(box.text, "Are you sure you want to quit?");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(box.icon, BoxIcon::Stop);
}

// Every way the user can ask to close the window.
struct Asking {
    const char* name;
    void (*ask)(Driver&, Form1&);
};

// Every way of answering the quit question other than Yes.
struct Refusal {
    const char* name;
    void (*answer)(Box&);
};

// Form_Unload sets Cancel only for Yes and No, so Escape and the close box keep the form loaded
// only if the box reports them as No.
const Refusal refusals[] = {
    {"No pressed", [](Box& box) { box.press("No"); }},
    {"Escape", [](Box& box) { box.key(Key::Escape); }},
    {"the box's close box", [](Box& box) { box.closeBox(); }},
};

class AskaloQuits : public ::testing::TestWithParam<Asking> {};

// The refusals come first because Yes ends the run. Repeating the same way of asking after each
// one shows that a cancelled unload leaves the form able to ask again.
TEST_P(AskaloQuits, AsksEveryTimeAndEndsOnlyOnYes) {
    const int status = runProgram(Askalo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // The case that presses Space depends on this focus, and on its being back on Exit after
        // each refused box.
        EXPECT_EQ(d.focused(), "cmdExit");
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.name);
            GetParam().ask(d, form);
            Box box = d.box();
            expectQuitQuestion(box);
            refusal.answer(box);
            EXPECT_FALSE(d.boxOpen());
            EXPECT_FALSE(d.ended());
            EXPECT_TRUE(d.isLoaded<Form1>());
            // The position is still at the top, which together with the absence of ink shows that
            // a refusal prints nothing on the form.
            EXPECT_EQ(d.get(form.CurrentY), 0);
            EXPECT_EQ(inkIn(d.render(form), 0, PrintAreaBottom), 0) << "something was printed";
        }
        GetParam().ask(d, form);
        Box box = d.box();
        expectQuitQuestion(box);
        box.press("Yes");
        EXPECT_TRUE(d.waitForEnd()) << "Yes did not end the program, or another box was shown";
    });
    EXPECT_EQ(status, 0);
}

// The close box reaches Form_Unload directly, while the other three go through cmdExit_Click and
// its unloadForm call.
INSTANTIATE_TEST_SUITE_P(Askalo, AskaloQuits,
                         ::testing::Values(Asking{"ExitClicked", [](Driver& d, Form1& f) { d.click(f.cmdExit); }},
                                           Asking{"CloseBox", [](Driver& d, Form1& f) { d.closeBox(f); }},
                                           Asking{"AltX", [](Driver& d, Form1&) { d.accessKey('x'); }},
                                           Asking{"SpaceOnTheFocusedExit",
                                                  [](Driver& d, Form1&) { d.key(Key::Space); }}),
                         forms::testing::CaseName{});

// One answer to the three-button question, and the line it prints.
struct Answer {
    const char* name;
    void (*answer)(Box&);
    const char* printed;
};

TEST(Askalo, EachAnswerPrintsItsLineBelowTheLastFromTheTopLeft) {
    // The order matters: an entry's index decides both how the box is opened and which line its
    // text must stand on. Enter prints No because the second button is the default.
    const std::vector<Answer> answers = {
        {"Yes pressed", [](Box& box) { box.press("Yes"); }, "You answered: Yes"},
        {"No pressed", [](Box& box) { box.press("No"); }, "You answered: No"},
        {"Cancel pressed", [](Box& box) { box.press("Cancel"); }, "You answered: Cancel"},
        {"Enter takes the default", [](Box& box) { box.key(Key::Enter); }, "You answered: No"},
        {"Escape", [](Box& box) { box.key(Key::Escape); }, "You answered: Cancel"},
        {"the box's close box", [](Box& box) { box.closeBox(); }, "You answered: Cancel"},
    };
    std::vector<std::string> expected;
    for (const Answer& answer : answers) expected.push_back(answer.printed);
    // The reference holds all six lines at once, so the form is rendered only after the last
    // answer.
    const Snapshot reference = printedReference(expected);

    runProgram(Askalo::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        float lineHeight = 0;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE(answers[i].name);
            // Alt+D and a click both open the box.
            if (i % 2 == 0)
                d.click(form.cmdDisplayMessage);
            else
                d.accessKey('d');
            Box box = d.box();
            EXPECT_EQ(box.title, "This is my title");
            EXPECT_EQ(box.text, "Do you like it?");
            EXPECT_EQ(box.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
            EXPECT_EQ(box.defaultButton, "No");
            EXPECT_EQ(box.icon, BoxIcon::Question);
            answers[i].answer(box);
            EXPECT_FALSE(d.boxOpen());
            // Printing starts at 0, so the position after the first answer is the height of one
            // line. Later positions are multiples of it: after the third answer, i is 2 and
            // CurrentY must be three line heights.
            if (i == 0) lineHeight = d.get(form.CurrentY);
            // A height of 0 would let the position checks pass with nothing printed, so the
            // scenario stops here.
            ASSERT_GT(lineHeight, 0);
            EXPECT_EQ(d.get(form.CurrentX), 0);
            EXPECT_EQ(d.get(form.CurrentY), lineHeight * static_cast<float>(i + 1));
        }
        const Snapshot shot = d.render(form);
        // CurrentY is in twips while snapshots are measured in pixels.
        const int line = static_cast<int>(pixels(lineHeight));
        for (std::size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE(answers[i].printed);
            const int top = static_cast<int>(i) * line;
            // Lines reaching down to the button would mix its pixels into the comparison; six
            // lines fit only if each is at most a sixth of the print area.
            ASSERT_LE(top + line, PrintAreaBottom);
            // Two blank bands would also be equal, so ink is required before the comparison counts
            // for anything.
            EXPECT_GT(inkIn(shot, top, top + line), 0) << "line " << i << " is blank";
            EXPECT_EQ(differingPixels(shot, reference, top, top + line), 0) << "line " << i;
        }
        const int below = static_cast<int>(answers.size()) * line;
        EXPECT_EQ(inkIn(shot, below, PrintAreaBottom), 0);
        EXPECT_FALSE(d.ended());
    });
}

// The form is compared with its own earlier picture after the refusal, then with a fresh reference
// once a second line has been added.
TEST(Askalo, ARefusedQuitKeepsThePrintedLinesAndThePrintPosition) {
    const Snapshot reference = printedReference({"You answered: Yes", "You answered: Cancel"});
    runProgram(Askalo::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        d.click(form.cmdDisplayMessage);
        d.box().press("Yes");
        const float afterOneLine = d.get(form.CurrentY);
        const Snapshot printed = d.render(form);

        d.closeBox(form);
        d.box().press("No");
        EXPECT_EQ(d.get(form.CurrentY), afterOneLine);
        EXPECT_EQ(differingPixels(d.render(form), printed, 0, PrintAreaBottom), 0);

        d.click(form.cmdDisplayMessage);
        d.box().press("Cancel");
        const int line = static_cast<int>(pixels(afterOneLine));
        // The second line lands directly below the first, so the refused unload has neither reset
        // nor moved the print position.
        EXPECT_EQ(d.get(form.CurrentY), 2 * afterOneLine);
        EXPECT_EQ(differingPixels(d.render(form), reference, 0, PrintAreaBottom), 0);
        // The band from one line height to two holds the second line alone.
        EXPECT_GT(inkIn(d.render(form), line, 2 * line), 0);
    });
}

TEST(Askalo, StartsWithNothingPrintedAndTheFocusOnExit) {
    runProgram(Askalo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.focused(), "cmdExit");
        EXPECT_EQ(d.get(form.Caption), "Form1");
        EXPECT_EQ(d.get(form.ScaleWidth), 6690);
        EXPECT_EQ(d.get(form.ScaleHeight), 4140);
        EXPECT_EQ(d.get(form.CurrentX), 0);
        EXPECT_EQ(d.get(form.CurrentY), 0);
        const Snapshot shot = d.render(form);
        EXPECT_EQ(inkIn(shot, 0, PrintAreaBottom), 0);
        EXPECT_EQ(shot.pixel(5, 5), White);
    });
}

// Only Yes to the question that guards the closing ends the program; both buttons stay at hand.
TEST(Askalo, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    // Answering Yes to the quit question is the one ending listed. The invariant returns an empty
    // string when it holds and otherwise the text that describes the failure.
    useAtRandom(Askalo::program, {
                                     .endings = {answering("Yes", "Are you sure you want to quit?")},
                                     .invariants = [](Driver& d) -> std::string {
                                         auto& form = d.form<Form1>();
                                         const bool atHand =
                                             d.get(form.cmdExit.Enabled) && d.get(form.cmdDisplayMessage.Enabled);
                                         return atHand ? "" : "a button is disabled";
                                     },
                                 });
}

} // namespace
