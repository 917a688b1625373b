/*
 * Clicks through the Slotvec program and judges it by its screen pixels, its print position and
 * its error box. The expected picture is drawn apart from the program, from the list of eight
 * texts, and one helper compares each printed line with it, then checks the ink's colour and the
 * blank space beneath. That helper works out the line height from the print position, so it must
 * run when exactly eight lines stand on a cleared form. Other tests cover the opening window, an
 * index error, the endings and random use.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using forms::testing::Box;
using forms::testing::BoxIcon;
using forms::testing::differingPixels;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::pixels;
using forms::testing::Red;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Slotvec::Form1;

// Indexes 0 to 4 come from the first loop and 0 to 2 from the loop after the shrink; the space
// after each bracket is part of the number text.
const std::vector<std::string> eightLines = {
    "Slotvec( 0)=Element 0", "Slotvec( 1)=Element 1", "Slotvec( 2)=Element 2", "Slotvec( 3)=Element 3",
    "Slotvec( 4)=Element 4", "Slotvec( 0)=Element 0", "Slotvec( 1)=Element 1", "Slotvec( 2)=Element 2",
};

// Red text on white: red blended with white as much as a glyph covers the pixel.
bool redOnWhite(forms::Color color) {
    // Red is the lowest byte, then green, then blue, so 0x000000FF is pure red. The shift binds
    // tighter than the mask.
    const int red = color & 0xFF, green = color >> 8 & 0xFF, blue = color >> 16 & 0xFF;
    // White passes with green and blue both 0xFF, pure red with both 0, and a half covered
    // 0x8080FF too; grey 0x808080 fails on its red.
    return red == 0xFF && green == blue;
}

// The eight lines stand from the top left corner down, in order and in red, and nothing below them
// down to the buttons.
void expectEightRedLines(Driver& d, Form1& form, const Snapshot& reference) {
    // Holds only after eight printed lines. The ASSERT that follows leaves this helper alone; the
    // calling test goes on.
    const float lineHeight = d.get(form.CurrentY) / 8;
    ASSERT_GT(lineHeight, 0);
    EXPECT_EQ(d.get(form.CurrentX), 0);
    const int line = static_cast<int>(pixels(lineHeight));
    const Snapshot shot = d.onScreen(form);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(eightLines[static_cast<std::size_t>(i)]);
        EXPECT_EQ(differingPixels(shot, reference, {0, i * line, shot.width(), line}), 0) << "line " << i;
        // Green falls from 0xFF on bare white to 0 under full red, so the lowest green found marks
        // the most fully covered pixel.
        int strongest = 0xFF;
        for (int y = i * line; y < (i + 1) * line; ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const forms::Color pixel = shot.pixel(x, y);
                if (!redOnWhite(pixel)) {
                    ADD_FAILURE() << "line " << i << " has a pixel of another colour at " << x << ", " << y;
                    return;
                }
                strongest = std::min(strongest, pixel >> 8 & 0xFF);
            }
        // A blank line would pass the colour check with 0xFF still here; this bound demands at
        // least one mostly red pixel.
        EXPECT_LT(strongest, 0x60) << "line " << i << " is not printed in strong red";
    }
    const int buttonsTop = d.area(form.cmdExit).top;
    EXPECT_EQ(shot.count(White, 0, 8 * line, shot.width(), buttonsTop - 8 * line),
              shot.width() * (buttonsTop - 8 * line));
}

TEST(Slotvec, StartsWhiteWithNothingPrintedAndTheFocusOnExit) {
    runProgram(Slotvec::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.Caption), "The Slotvec Program");
        EXPECT_EQ(d.focused(), "cmdExit");
        const Snapshot shot = d.onScreen(form);
        const int buttonsTop = d.area(form.cmdExit).top;
        EXPECT_EQ(shot.count(White, 0, 0, shot.width(), buttonsTop), shot.width() * buttonsTop);
    });
}

TEST(Slotvec, AClickPrintsTheEightLinesInRedAndASecondClickTheSameEight) {
    // Same size and colours as the form, so that the two pictures can be compared pixel by pixel.
    const Snapshot reference =
        forms::testing::printedOn({.Width = 6690, .Height = 3960, .BackColor = White, .ForeColor = Red},
                                  std::vector<forms::Variant>(eightLines.begin(), eightLines.end()));
    runProgram(Slotvec::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        d.click(form.cmdArray);
        expectEightRedLines(d, form, reference);
        const float afterOne = d.get(form.CurrentY);
        // Cls goes first: the same eight lines in the same place, not sixteen.
        d.accessKey('a');
        EXPECT_EQ(d.get(form.CurrentY), afterOne);
        expectEightRedLines(d, form, reference);
        EXPECT_FALSE(d.ended());
    });
}

TEST(Slotvec, AnIndexOutsideTheArrayIsReportedAsAnUntrappedError) {
    const int status = runProgram(Slotvec::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // A handler of the test's own that reads past the array's end, as the program never does.
        d.call([&form] {
            // Takes the place of the handler set in the form's constructor. The array runs from 0
            // to 2, so 3 is the first index past its end.
            form.cmdArray.Click = [&form] {
                forms::VariantArray Slotvec(0, 2);
                form.Print(Slotvec[3]);
                form.Print("after the error");
            };
        });
        d.click(form.cmdArray);
        Box report = d.box();
        EXPECT_EQ(report.title, "Slotvec");
        EXPECT_NE(report.text.find("Error 9"), std::string::npos) << report.text;
        EXPECT_EQ(report.icon, BoxIcon::Stop);
        // The error comes while the first Print's argument is worked out, so neither Print moves
        // the position.
        EXPECT_EQ(d.get(form.CurrentY), 0) << "the handler went on after the error";
        report.press("OK");
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_NE(status, 0);
}

FORMS_ENDINGS_TEST(Slotvec, SlotvecEnds, Form1, forms::testing::exitEndings(&Form1::cmdExit));

// Between clicks the form shows nothing or the eight lines: the print position is at the top or
// eight lines down, never further.
TEST(Slotvec, ARandomUserFindsNoFault) {
    // Shared, because the lambda's own copies are const: the height learnt in one check is kept
    // through the pointer for the next.
    auto eightLinesDown = std::make_shared<float>(0);
    forms::testing::useAtRandom(Slotvec::program,
                                {
                                    .endings = {forms::testing::working("cmdExit"), forms::testing::closing("Form1")},
                                    .invariants = [eightLinesDown](Driver& d) -> std::string {
                                        auto& form = d.form<Form1>();
                                        const float y = d.get(form.CurrentY);
                                        if (d.get(form.CurrentX) != 0)
                                            return "the print position is not at the left edge";
                                        if (y == 0) return "";
                                        // Zero means not learnt yet, which cannot clash with a
                                        // real height because y == 0 has already returned. The
                                        // first height met becomes the measure for the later ones.
                                        if (*eightLinesDown == 0) *eightLinesDown = y;
                                        return y == *eightLinesDown
                                                   ? ""
                                                   : "the print position is at " + std::to_string(y) + " twips";
                                    },
                                });
}

} // namespace
