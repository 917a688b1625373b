#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Huecycle::Form1;

// A pixel of the button's face, away from its caption and its rounded corners.
forms::Color faceOf(const Snapshot& shot, const PixelArea& button) {
    return shot.pixel(button.left + 6, button.top + button.height / 2);
}

// The style's light face, which no palette colour is.
bool lightFace(forms::Color face) {
    for (int n = 0; n < 16; ++n)
        if (face == forms::paletteColor(n)) return false;
    return (face & 0xFF) >= 0xD0 && (face >> 8 & 0xFF) >= 0xD0 && (face >> 16 & 0xFF) >= 0xD0;
}

// The window and the check box show palette colour n, the caption names it, and the buttons keep
// their own face.
void expectColour(Driver& d, Form1& form, int n) {
    SCOPED_TRACE("colour number " + std::to_string(n));
    const forms::Color colour = forms::paletteColor(n).longNumber();
    EXPECT_EQ(d.get(form.Caption), "The Huecycle Program - Current Color: " + std::to_string(n));
    EXPECT_EQ(d.get(form.BackColor), colour);
    EXPECT_EQ(d.get(form.chkDirection.BackColor), colour);
    const Snapshot shot = d.onScreen(form);
    EXPECT_EQ(shot.pixel(5, 5), colour);
    EXPECT_EQ(shot.pixel(shot.width() - 5, shot.height() - 5), colour);
    const PixelArea box = d.area(form.chkDirection);
    EXPECT_EQ(shot.pixel(box.left + box.width - 3, box.top + box.height / 2), colour)
        << "the check box keeps its colour";
    EXPECT_TRUE(lightFace(faceOf(shot, d.area(form.cmdExit))));
    EXPECT_TRUE(lightFace(faceOf(shot, d.area(form.cmdChangeColor))));
}

TEST(Huecycle, StartsWhiteAndCheckedWithThePlainCaption) {
    runProgram(Huecycle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.focused(), "cmdExit");
        EXPECT_EQ(d.get(form.Caption), "The Huecycle Program");
        EXPECT_EQ(d.get(form.chkDirection.Value), 1);
        const Snapshot shot = d.onScreen(form);
        EXPECT_EQ(shot.pixel(5, 5), White);
        const PixelArea box = d.area(form.chkDirection);
        EXPECT_EQ(shot.pixel(box.left + box.width - 3, box.top + box.height / 2), White);
        EXPECT_TRUE(lightFace(faceOf(shot, d.area(form.cmdExit))));
    });
}

// Presses with the box as it is, and the colour number after each.
struct Run {
    const char* name;
    bool cleared;
    std::vector<int> numbers;
};

class HuecycleRuns : public ::testing::TestWithParam<Run> {};

TEST_P(HuecycleRuns, StepAcrossTheWrap) {
    runProgram(Huecycle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        if (GetParam().cleared) d.click(form.chkDirection);
        EXPECT_EQ(d.get(form.chkDirection.Value), GetParam().cleared ? 0 : 1);
        for (std::size_t press = 0; press < GetParam().numbers.size(); ++press) {
            // The button by mouse and by its access key.
            if (press % 2 == 0)
                d.click(form.cmdChangeColor);
            else
                d.accessKey('c');
            expectColour(d, form, GetParam().numbers[press]);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Huecycle, HuecycleRuns,
    ::testing::Values(Run{"Up", false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1}},
                      // The first press gives -1, which wraps to 15: white, as the window was.
                      Run{"Down", true, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14}}),
    forms::testing::CaseName{});

TEST(Huecycle, TheCaptionHasOneBlankBeforeTheNumber) {
    runProgram(Huecycle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        for (int press = 0; press < 7; ++press) d.click(form.cmdChangeColor);
        EXPECT_EQ(d.get(form.Caption), "The Huecycle Program - Current Color: 7");
    });
}

TEST(Huecycle, ReversingTheBoxReversesFromTheCurrentNumber) {
    runProgram(Huecycle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        for (int press = 0; press < 5; ++press) d.click(form.cmdChangeColor);
        expectColour(d, form, 5);
        // Toggling the box changes nothing by itself.
        d.accessKey('u');
        EXPECT_EQ(d.get(form.chkDirection.Value), 0);
        expectColour(d, form, 5);
        d.click(form.cmdChangeColor);
        expectColour(d, form, 4);
        d.click(form.cmdChangeColor);
        expectColour(d, form, 3);
        d.click(form.chkDirection);
        EXPECT_EQ(d.get(form.chkDirection.Value), 1);
        d.click(form.cmdChangeColor);
        expectColour(d, form, 4);
    });
}

FORMS_ENDINGS_TEST(Huecycle, HuecycleEnds, Form1, forms::testing::exitEndings(&Form1::cmdExit));

// The caption names a colour number from 0 to 15, and the window and the check box show it; before
// the first press the window is white under the plain caption.
TEST(Huecycle, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Huecycle::program, {
                               .endings = {forms::testing::working("cmdExit"), forms::testing::closing("Form1")},
                               .invariants = [](Driver& d) -> std::string {
                                   auto& form = d.form<Form1>();
                                   const std::string caption = d.get(form.Caption);
                                   forms::Color colour = White;
                                   if (caption != "The Huecycle Program") {
                                       const std::string prefix = "The Huecycle Program - Current Color: ";
                                       int n = -1;
                                       for (int number = 0; number < 16; ++number)
                                           if (caption == prefix + std::to_string(number)) n = number;
                                       if (n < 0) return "the caption reads \"" + caption + "\"";
                                       colour = forms::paletteColor(n).longNumber();
                                   }
                                   if (d.get(form.BackColor) != colour || d.get(form.chkDirection.BackColor) != colour)
                                       return "the colours do not follow \"" + caption + "\"";
                                   return "";
                               },
                           });
}

} // namespace
