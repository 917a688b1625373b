/*
 * Checks the printed sum against reference pictures of the same text, and tells the form's large
 * font from the button's small one by counting rows of ink. The print position serves as the sign
 * that a click arrived: it starts at 0 and moves down one line with each print. The scripted tests
 * run the program once each and act on its live form, while the last one lets a random user click
 * and checks the position alone.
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
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Plainsum::Form1;

// By mouse, by Space and by mouse again.
constexpr int Clicks = 3;

// The rows of the area in which dark ink stands: the height of the text written there.
int inkRows(const Snapshot& shot, const PixelArea& area) {
    int rows = 0;
    // Expects an area that lies within the snapshot, as the bounds are not checked here.
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if ((shot.pixel(x, y) >> 8 & 0xFF) < 0x80) {
                // One dark pixel settles the row, so the scan moves on to the next. Dark means
                // that the colour's middle byte is below 0x80, half its range; white has 0xFF
                // there and is not counted.
                ++rows;
                break;
            }
    return rows;
}

// The form's size and background match the program's, so that a strip of one picture can be
// compared with the same strip of the other. Only the font size and the number of lines vary.
Snapshot printedIn(double size, int lines) {
    return forms::testing::printedOn(
        {.Width = 6690, .Height = 3960, .BackColor = White, .Font = {.Name = "Sans Serif", .Size = size}},
        std::vector<forms::Variant>(static_cast<std::size_t>(lines), "OurVariable= 5"));
}

TEST(Plainsum, StartsWhiteWithNothingPrintedAndTheFocusOnTheButton) {
    runProgram(Plainsum::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.Caption), "The Plainsum Program");
        EXPECT_EQ(d.focused(), "cmdTestOptionExplicit");
        EXPECT_EQ(d.get(form.Font).Size, 13.5);
        EXPECT_EQ(d.get(form.cmdTestOptionExplicit.Font).Size, 8.25);
        EXPECT_EQ(d.get(form.cmdTestOptionExplicit.Caption), "Test Option Explicit");
        const Snapshot shot = d.onScreen(form);
        // No control stands above the button, so every pixel of that strip must be white.
        const int buttonTop = d.area(form.cmdTestOptionExplicit).top;
        EXPECT_EQ(shot.count(White, 0, 0, shot.width(), buttonTop), shot.width() * buttonTop);
    });
}

TEST(Plainsum, EachClickPrintsTheSumOneLineLowerInTheLargeFont) {
    // One line for each click, in the form's own font size.
    const Snapshot reference = printedIn(13.5, Clicks);
    // A single line is enough here, as it only serves to measure the height of the smaller text.
    const Snapshot small = printedIn(8.25, 1);
    runProgram(Plainsum::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        float lineHeight = 0;
        for (int click = 1; click <= Clicks; ++click) {
            if (click == 2)
                d.key(Key::Space);
            else
                d.click(form.cmdTestOptionExplicit);
            // The first click sets the measure: the second must then leave the position at twice
            // this height and the third at three times.
            if (click == 1) lineHeight = d.get(form.CurrentY);
            EXPECT_EQ(d.get(form.CurrentX), 0);
            EXPECT_EQ(d.get(form.CurrentY), lineHeight * static_cast<float>(click));
        }
        const Snapshot shot = d.onScreen(form);
        const int line = static_cast<int>(pixels(lineHeight));
        for (int i = 0; i < Clicks; ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            // The whole width can be compared, since the printed lines end above the button: 13.5
            // points are 270 twips, and the button starts at 2640.
            EXPECT_EQ(differingPixels(shot, reference, {0, i * line, shot.width(), line}), 0);
        }
        // The 13.5-point text stands taller than the same text in the button's 8.25 points, and
        // taller than the button's own caption.
        const int printed = inkRows(shot, {0, 0, shot.width(), line});
        // Four pixels are taken off each side, hence 8 off the width and height, so that the
        // button's edges are not counted as rows of text.
        const PixelArea button = d.area(form.cmdTestOptionExplicit);
        const int caption = inkRows(shot, {button.left + 4, button.top + 4, button.width - 8, button.height - 8});
        // If the inner area held no ink, the next comparison would prove nothing.
        EXPECT_GT(caption, 0);
        // The margin of two rows keeps a small difference in drawing from passing for a larger
        // font.
        EXPECT_GT(printed, caption + 2);
        // A strip as high as the large line takes in the small line in full.
        EXPECT_GT(printed, inkRows(small, {0, 0, small.width(), line}) + 2);
    });
}

// The caption has no ampersand, so no letter is marked as its access key.
TEST(Plainsum, NoAltLetterClicksTheButton) {
    runProgram(Plainsum::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // Counting from a to z relies on the letters having consecutive codes, as in ASCII.
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            d.accessKey(letter);
            ASSERT_EQ(d.get(form.CurrentY), 0) << "Alt+" << letter << " printed";
        }
        EXPECT_EQ(d.focused(), "cmdTestOptionExplicit");
        // Shows that the program was still answering, so the silence after the 26 letters was not
        // that of a form that had stopped taking keys.
        d.key(Key::Space);
        EXPECT_GT(d.get(form.CurrentY), 0);
    });
}

// No Exit button: the window's close box is the one way to end.
TEST(Plainsum, TheCloseBoxEndsTheProgram) {
    forms::testing::expectEndsWithStatusZero(Plainsum::program, closeBoxEnding<Form1>());
}

// Each click has printed one more line: the print position stands at the left edge, a whole number
// of lines down.
TEST(Plainsum, ARandomUserFindsNoFault) {
    // Shared by the checks, which learn the height from the first printed line and need it again
    // later.
    auto lineHeight = std::make_shared<float>(0);
    forms::testing::useAtRandom(Plainsum::program,
                                {
                                    .endings = {forms::testing::closing("Form1")},
                                    .invariants = [lineHeight](Driver& d) -> std::string {
                                        auto& form = d.form<Form1>();
                                        const float y = d.get(form.CurrentY);
                                        if (d.get(form.CurrentX) != 0)
                                            return "the print position is not at the left edge";
                                        if (y > 0 && *lineHeight == 0) *lineHeight = y;
                                        // With a height of 300, a position of 900 gives 3 and 900
                                        // again, while 450 gives 1.5, cut to 1, and so 300, which
                                        // does not match. At 0 the height may still be unknown, so
                                        // no division is made.
                                        return y == 0 || forms::wholePart(y / *lineHeight) * *lineHeight == y
                                                   ? ""
                                                   : "the print position is between lines";
                                    },
                                });
}

} // namespace
