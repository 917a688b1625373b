/*
 * Follows the number question from the click on the button to the label, with a table of answers
 * played through one run of the program. Each row answers the input box and gives the label text
 * to expect; an empty text means that the range message must appear instead. Because the rows
 * share one form, a rejected row also proves that the label left by earlier rows survives. The
 * other tests cover the starting state, the ending and a random user.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::testing::Box;
using forms::testing::BoxIcon;
using forms::testing::closeBoxEnding;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::runProgram;
using Numquery::Form1;

// One answer to the input box, and the label it shows; empty where the range box rejects it.
struct Answer {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*answer)(Box&);
    // Begins with the blank that numberText leaves for the sign, and must not be null, since its
    // first character is read to tell the two cases apart.
    const char* shown;
};

// The field opens with 3 in it, and the rows count on the typed text replacing it: a 1 added to
// the 3 would give a number out of range.
void typeAndPressOK(Box& box, const std::string& text) {
    box.type(text);
    box.press("OK");
}

// The order matters for the rejected rows: after "9" come five of them, from "0" to "9.5", and the
// label must read " 9" through them all. 0.5 and 9.5 show that the limits apply to the unrounded
// number, while 2.5 shows that fractions between them are accepted.
const std::vector<Answer> answers = {
    {"the default", [](Box& box) { box.press("OK"); }, " 3"},
    {"1", [](Box& box) { typeAndPressOK(box, "1"); }, " 1"},
    {"9", [](Box& box) { typeAndPressOK(box, "9"); }, " 9"},
    {"0", [](Box& box) { typeAndPressOK(box, "0"); }, ""},
    {"10", [](Box& box) { typeAndPressOK(box, "10"); }, ""},
    {"-4", [](Box& box) { typeAndPressOK(box, "-4"); }, ""},
    {"0.5", [](Box& box) { typeAndPressOK(box, "0.5"); }, ""},
    {"9.5", [](Box& box) { typeAndPressOK(box, "9.5"); }, ""},
    {"2.5", [](Box& box) { typeAndPressOK(box, "2.5"); }, " 2.5"},
    {"a word", [](Box& box) { typeAndPressOK(box, "seven"); }, ""},
    {"7abc", [](Box& box) { typeAndPressOK(box, "7abc"); }, " 7"},
    {"a number beyond any Double", [](Box& box) { typeAndPressOK(box, "1e400"); }, ""},
    {"leading blanks", [](Box& box) { typeAndPressOK(box, "   4"); }, " 4"},
    {"empty text", [](Box& box) { typeAndPressOK(box, ""); }, ""},
    {"Cancel", [](Box& box) { box.press("Cancel"); }, ""},
    {"Enter",
     [](Box& box) {
         // Enter presses the default button, which expectQuestion has already found to be OK.
         box.type("6");
         box.key(Key::Enter);
     },
     " 6"},
    {"Escape", [](Box& box) { box.key(Key::Escape); }, ""},
    {"the box's close box", [](Box& box) { box.closeBox(); }, ""},
};

// Called before each answer, so it also shows that the field starts at 3 again and does not keep
// the previous answer.
void expectQuestion(const Box& box) {
    EXPECT_TRUE(box.input);
    EXPECT_EQ(box.title, "The Numquery Program");
    EXPECT_EQ(box.text, "Please type a number between 1 and 9");
    EXPECT_EQ(box.field, "3");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(box.defaultButton, "OK");
}

TEST(Numquery, EachAnswerIsShownOrRejectedAndARejectionKeepsTheLabel) {
    runProgram(Numquery::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // The label expected so far; only an accepted answer changes it.
        std::string label;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const Answer& answer = answers[i];
            SCOPED_TRACE(answer.name);
            // The button by mouse, by its access key and by Space while it has the focus.
            if (i % 3 == 0)
                d.click(form.cmdPickANumber);
            else if (i % 3 == 1)
                d.accessKey('p');
            else
                d.key(Key::Space);
            // The handler is still waiting inside inputDialog here and goes on once the box is
            // answered.
            Box question = d.box();
            expectQuestion(question);
            answer.answer(question);
            if (*answer.shown) {
                label = answer.shown;
            } else {
                // The same click opens this second box, which has to be closed before the next row
                // can use the button.
                Box range = d.box();
                EXPECT_FALSE(range.input);
                EXPECT_EQ(range.title, "Numquery");
                EXPECT_EQ(range.text, "Number must be between 1 and 9");
                EXPECT_EQ(range.buttons, std::vector<std::string>{"OK"});
                EXPECT_EQ(range.icon, BoxIcon::None);
                range.press("OK");
            }
            // For an accepted answer this is the proof that no range message came up.
            EXPECT_FALSE(d.boxOpen());
            EXPECT_EQ(d.get(form.lblUserInput.Caption), label);
            // The Space key in every third row works only if the focus has returned to the button.
            EXPECT_EQ(d.focused(), "cmdPickANumber");
        }
    });
}

TEST(Numquery, StartsWithAnEmptyLeftAlignedLabelAndTheFocusOnTheButton) {
    runProgram(Numquery::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.Caption), "Form1");
        EXPECT_EQ(d.focused(), "cmdPickANumber");
        EXPECT_EQ(d.get(form.lblUserInput.Caption), "");
        EXPECT_EQ(d.get(form.lblUserInput.Alignment), forms::LeftJustify);
        // The interior has the very size given in the form's constructor.
        EXPECT_EQ(d.get(form.ScaleWidth), 5310);
        EXPECT_EQ(d.get(form.ScaleHeight), 3780);
    });
}

// No Exit button: the window's close box is the one way to end.
TEST(Numquery, TheCloseBoxEndsTheProgram) {
    forms::testing::expectEndsWithStatusZero(Numquery::program, closeBoxEnding<Form1>());
}

// The label holds the last number from 1 to 9 accepted, or nothing.
TEST(Numquery, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Numquery::program,
        {
            .endings = {forms::testing::closing("Form1")},
            .invariants = [](Driver& d) -> std::string {
                const std::string caption = d.get(d.form<Form1>().lblUserInput.Caption);
                if (caption.empty()) return "";
                // Reads the caption back into a number and writes it out again: " 7" gives 7 and
                // then " 7", whereas " 7x" would also read as 7 but not come back the same.
                const forms::Variant shown = forms::textValue(caption);
                const bool numberText = caption[0] == ' ' && forms::numberText(shown).toText() == caption;
                // A fraction such as 2.5 is as valid here as a whole number.
                return numberText && shown >= 1 && shown <= 9 ? "" : "the label shows \"" + caption + "\"";
            },
        });
}

} // namespace
