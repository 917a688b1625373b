/*
 * Presses Move Line by mouse and keyboard at several window sizes and checks the line both in its
 * properties and in the pixels on screen. The properties are copied into one plain value, whose
 * ranges are checked first; the drawn thickness is then measured where the middle of the line can
 * be seen. As the handler reseeds on every press, the tests rely on ranges, on counts over many
 * presses and on differences between runs, and only the layout's line is compared exactly.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using forms::testing::accessKeyEnding;
using forms::testing::anyContains;
using forms::testing::clickEnding;
using forms::testing::closeBoxEnding;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using Streakle::Form1;

// The line as its properties have it.
struct LineState {
    float x1, y1, x2, y2;
    int width;
    forms::Color color;
    // A tuple of references to all six fields, so one comparison covers them and the floats must
    // match exactly. It must not outlive the state it refers to.
    auto tie() const { return std::tie(x1, y1, x2, y2, width, color); }
    bool operator==(const LineState& other) const { return tie() == other.tie(); }
};

LineState lineOf(Driver& d, Form1& form) {
    return d.read([&form] {
        const auto& line = form.linStreakle;
        return LineState{line.X1, line.Y1, line.X2, line.Y2, line.BorderWidth, line.BorderColor};
    });
}

// The palette number of a colour, or -1 for a colour outside the palette.
int paletteNumber(forms::Color color) {
    // Looks the colour up backwards by trying each palette number in turn.
    for (int n = 0; n < 16; ++n)
        if (forms::paletteColor(n) == color) return n;
    return -1;
}

// Across the middle of the line, its colour runs BorderWidth pixels wide, give or take the rounding
// of its edges. Gives false where the middle lies under a button or too near the window's edge to tell.
bool middleMeasured(const Snapshot& shot, const LineState& line, const std::vector<PixelArea>& buttons,
                    double& across) {
    const double mx = pixels((line.x1 + line.x2) / 2), my = pixels((line.y1 + line.y2) / 2);
    const double dx = pixels(line.x2 - line.x1), dy = pixels(line.y2 - line.y1);
    const double length = std::hypot(dx, dy);
    // The unit vector at right angles to the line: the direction (80, 32) in pixels gives about
    // (-0.37, 0.93). A line without length has no direction, so a vertical one is taken instead of
    // dividing by zero.
    const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 1;
    // A full width to each side, twice what the line should cover, plus 2: a line drawn too wide
    // is then noticed. Width 50 is sampled from -52 to 52.
    const double reach = line.width + 2;
    int inside = 0;
    for (double t = -reach; t <= reach; t += 0.25) {
        // Rounds down rather than toward zero; a plain cast would turn -0.4 into 0 and count a
        // point outside the window as its first column.
        const int x = static_cast<int>(std::floor(mx + t * nx)), y = static_cast<int>(std::floor(my + t * ny));
        if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height() || anyContains(buttons, x, y)) return false;
        inside += shot.pixel(x, y) == line.color;
    }
    // Each hit stands for a quarter pixel, so 40 hits make a width of 10.
    across = inside * 0.25;
    return true;
}

// Both ends inside the interior, a whole width from 1 to 50, a palette colour, and the window shows
// the line so.
void expectPlacedInside(Driver& d, Form1& form, const LineState& line) {
    const float width = d.get(form.ScaleWidth), height = d.get(form.ScaleHeight);
    for (float x : {line.x1, line.x2}) {
        EXPECT_GE(x, 0);
        // An end is the interior's width times a random number, so this strict bound requires the
        // number to stay below 1.
        EXPECT_LT(x, width);
    }
    for (float y : {line.y1, line.y2}) {
        EXPECT_GE(y, 0);
        EXPECT_LT(y, height);
    }
    EXPECT_GE(line.width, 1);
    EXPECT_LE(line.width, 50);
    EXPECT_NE(paletteNumber(line.color), -1) << std::hex << line.color;
    double across = 0;
    // When the middle cannot be measured, only the pixel check is skipped; the property checks
    // above have already been made.
    if (middleMeasured(d.onScreen(form), line, d.controlAreas(form), across)) {
        EXPECT_NEAR(across, line.width, 1.5) << "the line is not shown " << line.width << " pixels wide in its colour";
    }
}

TEST(Streakle, StartsWithTheLayoutLineOnTheDefaultBackground) {
    runProgram(Streakle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.focused(), "cmdMoveLine");
        EXPECT_EQ(d.get(form.Caption), "Form1");
        EXPECT_EQ(d.get(form.BackColor), forms::DefaultBackColor);
        EXPECT_EQ(d.render(form).pixel(5, 5), forms::DefaultBackColor);
        const LineState line = lineOf(d, form);
        // The layout sets only the ends, so the 1 and the 0 are the control's default width and
        // colour.
        EXPECT_EQ(line, (LineState{2760, 1800, 3960, 2280, 1, 0}));
        double across = 0;
        // Here a line that cannot be measured is a failure, since the layout puts its middle in
        // the open, clear of both buttons.
        ASSERT_TRUE(middleMeasured(d.onScreen(form), line, d.controlAreas(form), across));
        EXPECT_NEAR(across, 1, 1);
    });
}

TEST(Streakle, APressTakesSixNumbersAfterReseedingAndMovesTheWholeLine) {
    runProgram(Streakle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const LineState before = lineOf(d, form);
        d.click(form.cmdMoveLine);
        // The reseed starts the count again: x1, x2, y1, y2, width, colour.
        EXPECT_EQ(d.read([] { return forms::testing::randomNumbersTaken(); }), 6u);
        const LineState after = lineOf(d, form);
        EXPECT_NE(after.x1, before.x1);
        EXPECT_NE(after.y2, before.y2);
        expectPlacedInside(d, form, after);
        // The old line is gone from the screen where the new one does not cover it.
        const Snapshot shot = d.onScreen(form);
        // Half the sum is the middle in twips, and 15 twips make a pixel, hence 30: (2760 + 3960)
        // / 30 = 224 and (1800 + 2280) / 30 = 136.
        const int oldX = static_cast<int>((before.x1 + before.x2) / 30),
                  oldY = static_cast<int>((before.y1 + before.y2) / 30);
        const double ax = pixels(after.x1), ay = pixels(after.y1), bx = pixels(after.x2), by = pixels(after.y2);
        // The distance in pixels from the old middle to the endless straight line through the new
        // ends: the cross product divided by the length.
        const double cross = std::abs((bx - ax) * (oldY - ay) - (by - ay) * (oldX - ax)) / std::hypot(bx - ax, by - ay);
        // Half the width plus a margin of 3: at width 50 the old middle must be more than 28
        // pixels away before it has to show the background.
        if (cross > after.width / 2.0 + 3) {
            EXPECT_EQ(shot.pixel(oldX, oldY), forms::DefaultBackColor);
        }
    });
}

class StreakleSizes : public ::testing::TestWithParam<std::pair<float, float>> {};

TEST_P(StreakleSizes, EveryEndLiesInsideTheInterior) {
    runProgram(Streakle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const auto [width, height] = GetParam();
        d.resize(form, width, height);
        // The handler reads the interior's size at every press, so the resize must have taken
        // effect before the presses mean anything.
        ASSERT_EQ(d.get(form.ScaleWidth), width);
        ASSERT_EQ(d.get(form.ScaleHeight), height);
        for (int press = 0; press < 25; ++press) {
            d.accessKey('m');
            expectPlacedInside(d, form, lineOf(d, form));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Streakle, StreakleSizes,
                         ::testing::Values(std::pair{6690.0f, 3960.0f}, std::pair{3000.0f, 4500.0f},
                                           std::pair{12000.0f, 9000.0f}, std::pair{1800.0f, 900.0f}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.first)) + "x" +
                                    std::to_string(static_cast<int>(info.param.second));
                         });

TEST(Streakle, EveryWidthFromOneToFiftyAndEveryPaletteColourOccurs) {
    runProgram(Streakle::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        std::set<int> widths;
        std::set<int> colours;
        // With even draws, a given width is missed by all 800 presses about once in ten million
        // runs, (49/50)^800.
        for (int press = 0; press < 800; ++press) {
            d.click(form.cmdMoveLine);
            const LineState line = lineOf(d, form);
            ASSERT_GE(line.width, 1);
            ASSERT_LE(line.width, 50);
            ASSERT_NE(paletteNumber(line.color), -1);
            widths.insert(line.width);
            colours.insert(paletteNumber(line.color));
        }
        // Sets drop repeats, so 50 different widths, each already known to lie from 1 to 50, means
        // that every one occurred.
        EXPECT_EQ(widths.size(), 50u);
        EXPECT_EQ(colours.size(), 16u);
    });
}

// Each call is a whole run of the program. The line is copied out because the form belongs to that
// run.
LineState firstLine() {
    LineState line{};
    runProgram(Streakle::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        d.click(form.cmdMoveLine);
        line = lineOf(d, form);
    });
    return line;
}

TEST(Streakle, TwoRunsGiveDifferentLines) {
    const LineState first = firstLine();
    const LineState second = firstLine();
    // Equal ends would mean that both runs started from the same seed.
    EXPECT_NE(first.x1, second.x1);
    EXPECT_NE(first.y1, second.y1);
}

// Move Line has the focus at start: Space on it moves the line, and Tab goes on to Exit.
TEST(Streakle, SpaceOnTheFocusedMoveLineMovesTheLineAndOnExitEnds) {
    const int status = runProgram(Streakle::program, [](Driver& d) {
        d.key(Key::Space);
        EXPECT_FALSE(d.ended());
        // The count shows that Space reached the handler, without a look at the line.
        EXPECT_EQ(d.read([] { return forms::testing::randomNumbersTaken(); }), 6u);
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdExit");
        d.key(Key::Space);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

FORMS_ENDINGS_TEST(Streakle, StreakleEnds, Form1,
                   {accessKeyEnding<Form1>("AltX", 'x'), clickEnding("ExitClicked", &Form1::cmdExit),
                    closeBoxEnding<Form1>()});

// Whatever the user does, the line has a width from 1 to 50, a palette colour, and ends that a
// press placed inside the window as it was then.
TEST(Streakle, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(Streakle::program,
                                {
                                    .endings = {forms::testing::working("cmdExit"), forms::testing::closing("Form1")},
                                    .invariants = [](Driver& d) -> std::string {
                                        const LineState line = lineOf(d, d.form<Form1>());
                                        if (line.width < 1 || line.width > 50)
                                            return "the line is " + std::to_string(line.width) + " pixels wide";
                                        if (paletteNumber(line.color) == -1)
                                            return "the line's colour is no palette colour";
                                        // No upper bound is checked, because a window made smaller
                                        // after a press can leave an end beyond its right or
                                        // bottom edge.
                                        if (line.x1 < 0 || line.x2 < 0 || line.y1 < 0 || line.y2 < 0)
                                            return "an end lies left of or above the window";
                                        return "";
                                    },
                                });
}

} // namespace
