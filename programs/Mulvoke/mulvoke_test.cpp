/*
 * Drives the multiplying form through the library's test driver and checks what a user could see:
 * the label's text, the print position and the printed pixels. The scripted tests start the
 * program with runProgram and work on the live form inside the callback. The expected calculation
 * text is shared, since the handler passes the same two numbers on each click. The last test
 * leaves the clicking to a random user and checks only what holds after any number of clicks.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using forms::testing::closeBoxEnding;
using forms::testing::differingPixels;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using Mulvoke::Form1;

// numberText puts a blank where a minus sign would stand, hence "= 2" and not "=2".
constexpr const char* Calculation = "    Num1= 2    Num2= 3    Result=Num1*Num2= 6";
// One more than the three ways of clicking, so the fourth click comes round to the mouse again.
constexpr int Clicks = 4;

TEST(Mulvoke, StartsWithAnEmptyLabelAndNothingPrinted) {
    runProgram(Mulvoke::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.Caption), "Form1");
        EXPECT_EQ(d.focused(), "cmdMultiply");
        EXPECT_EQ(d.get(form.lblResult.Caption), "");
        EXPECT_EQ(d.get(form.CurrentY), 0);
        const Snapshot shot = d.onScreen(form);
        // The label's border would count as ink, so only the strip above it is checked, where no
        // control stands.
        const int labelTop = d.area(form.lblResult).top;
        EXPECT_EQ(shot.count(forms::DefaultBackColor, 0, 0, shot.width(), labelTop), shot.width() * labelTop);
    });
}

// Each click shows the same calculation and prints the caller's number, still 2, one line lower.
TEST(Mulvoke, EachClickShowsTheCalculationAndPrintsTwoOneLineLower) {
    // The reference is given text, not numbers, so its blanks are explicit: one for the sign
    // before the 2 and one that Print adds after a number.
    const Snapshot reference =
        forms::testing::printedOn({.Width = 6690, .Height = 3960}, std::vector<forms::Variant>(Clicks, " 2 "));
    runProgram(Mulvoke::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        // Measured after the first click, so that the test fixes no font height of its own.
        float lineHeight = 0;
        for (int click = 1; click <= Clicks; ++click) {
            SCOPED_TRACE("click " + std::to_string(click));
            // By mouse, by its access key and by Space while it has the focus.
            if (click % 3 == 1)
                d.click(form.cmdMultiply);
            else if (click % 3 == 2)
                d.accessKey('m');
            else
                d.key(Key::Space);
            EXPECT_EQ(d.get(form.lblResult.Caption), Calculation);
            if (click == 1) lineHeight = d.get(form.CurrentY);
            // With a height of 0 the position checks would hold even if nothing were printed, and
            // the strips compared below would be empty.
            ASSERT_GT(lineHeight, 0);
            EXPECT_EQ(d.get(form.CurrentX), 0);
            EXPECT_EQ(d.get(form.CurrentY), lineHeight * static_cast<float>(click));
        }
        // Checks the constant itself: 4 + 7, 4 + 7 and 4 + 19 characters, so a blank lost from it
        // is noticed.
        EXPECT_EQ(std::string(Calculation).size(), 45u);
        // The printed lines stand left of the label, which the reference has not.
        const Snapshot shot = d.onScreen(form);
        // The print position is in twips, the snapshots are in pixels.
        const int line = static_cast<int>(pixels(lineHeight));
        const int left = d.area(form.lblResult).left;
        for (int i = 0; i < Clicks; ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            // The strip's pixel count less its background pixels is the ink. Without this check
            // two blank strips would pass the comparison that follows.
            EXPECT_GT(left * line - shot.count(forms::DefaultBackColor, 0, i * line, left, line), 0)
                << "nothing printed";
            EXPECT_EQ(differingPixels(shot, reference, {0, i * line, left, line}), 0) << "not \" 2 \"";
        }
        // The reference has just as many lines as there were clicks, so its next strip is blank.
        EXPECT_EQ(differingPixels(shot, reference, {0, Clicks * line, left, line}), 0) << "printed below the last line";
    });
}

TEST(Mulvoke, MultiplyIsAPublicProcedureWhoseChangeOfNum1StaysWithItsCopy) {
    runProgram(Mulvoke::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        forms::Variant First = 2;
        // First is captured by reference and handed over as the variable itself; were Num1 a
        // reference, the 999 that Multiply assigns at its end would show up here.
        d.call([&] { form.Multiply(First, 3); });
        EXPECT_EQ(First, forms::Variant(2));
        EXPECT_EQ(d.get(form.lblResult.Caption), Calculation);
        // Nothing printed: that is the handler's step, not the procedure's.
        EXPECT_EQ(d.get(form.CurrentY), 0);
    });
}

// No Exit button: the window's close box is the one way to end.
TEST(Mulvoke, TheCloseBoxEndsTheProgram) {
    forms::testing::expectEndsWithStatusZero(Mulvoke::program, closeBoxEnding<Form1>());
}

// The label is empty or shows the one calculation, and each click has printed one more line.
TEST(Mulvoke, ARandomUserFindsNoFault) {
    // Holds the line height from one check to the next. The lambda cannot change a captured float,
    // but it can change what the pointer leads to, and its copies share that value.
    auto lineHeight = std::make_shared<float>(0);
    forms::testing::useAtRandom(Mulvoke::program,
                                {
                                    .endings = {forms::testing::closing("Form1")},
                                    .invariants = [lineHeight](Driver& d) -> std::string {
                                        auto& form = d.form<Form1>();
                                        const std::string caption = d.get(form.lblResult.Caption);
                                        if (!caption.empty() && caption != Calculation)
                                            return "the label shows \"" + caption + "\"";
                                        const float y = d.get(form.CurrentY);
                                        if (d.get(form.CurrentX) != 0)
                                            return "the print position is not at the left edge";
                                        // The handler fills the label and then prints, so between
                                        // clicks either both have happened or neither.
                                        if (caption.empty() != (y == 0))
                                            return "the label and the printed lines disagree";
                                        // The first position seen below the top is taken as one
                                        // line. This needs a check between the first and second
                                        // click: if two lines were taken as the height, three
                                        // would give 1.5 and fail.
                                        if (y > 0 && *lineHeight == 0) *lineHeight = y;
                                        // The test for 0 comes first, as the height is still 0
                                        // then and must not divide.
                                        return y == 0 || forms::wholePart(y / *lineHeight) * *lineHeight == y
                                                   ? ""
                                                   : "the print position is between lines";
                                    },
                                });
}

} // namespace
