/*
 * Drives the program with mouse and keyboard and judges it mainly by the pixels of the rendered
 * window. The central check, expectShowsRings, works out from a list of presses which colours each
 * pixel may have, leaving out the areas of the controls. Tests for dragging, held keys, edges and
 * resizing all feed it the presses that should have drawn. Other inputs are checked for leaving no
 * ink at all, and the remaining tests cover the icon, the ways of ending and random use.
 */
#include "Form1.h"
#include "program.h"

#include <forms/picture_files.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

using Clickrim::Form1;
using forms::testing::Button;
using forms::testing::Driver;
using forms::testing::EveryHeldKeys;
using forms::testing::Green;
using forms::testing::HeldKeys;
using forms::testing::Modifiers;
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::Red;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::twips;
using forms::testing::White;

// A press's place on the form in twips, on whole pixels.
struct Point {
    // Kept as twips because the driver's mouse calls take them; 15 twips make one pixel here, so
    // 600 twips are 40 pixels.
    float x;
    float y;
};

// Each press draws a red ring of radius 600 twips (40 pixels) and then a green one of 300 (20), both
// 10 pixels wide, each over what was drawn before. A ring sets the pixels whose middles lie within
// 3.5 pixels of its middle line and may set those up to 6.5 away; the controls paint over it all.
void expectShowsRings(const Snapshot& shot, const std::vector<Point>& presses, const std::vector<PixelArea>& controls) {
    // Counts every wrong pixel, though only the first five are reported one by one, to keep a
    // failure readable.
    int wrong = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (forms::testing::anyContains(controls, x, y)) continue;
            // A pixel no ring comes near must be white. The colours must match exactly, so blended
            // shades at a ring's edge would fail.
            std::set<forms::Color> allowed{White};
            // The presses must be listed in the order they were made, because a later ring covers
            // an earlier one.
            for (Point press : presses) {
                // Adding 0.5 measures from the middle of the pixel rather than from its corner.
                const double distance =
                    std::hypot(x + 0.5 - pixels<double>(press.x), y + 0.5 - pixels<double>(press.y));
                // Red comes before green, as in Form_MouseDown. For a press at pixel (223, 132),
                // pixel (263, 132) is about 40.5 away and must be red; (268, 132) is about 45.5
                // away and may be red or white; (253, 132) is about 30.5 away and must be white.
                for (auto [radius, color] : {std::pair{40.0, Red}, std::pair{20.0, Green}}) {
                    // Well inside the ring its colour replaces whatever was allowed before; near
                    // the edge it is merely added to the earlier possibilities.
                    if (std::abs(distance - radius) <= 3.5)
                        allowed = {color};
                    else if (std::abs(distance - radius) < 6.5)
                        allowed.insert(color);
                }
            }
            const forms::Color pixel = shot.pixel(x, y);
            if (allowed.count(pixel) == 0 && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel;
        }
    }
    EXPECT_EQ(wrong, 0);
}

void pressAndRelease(Driver& d, const Form1& form, Point at, Button button = Button::Left,
                     Modifiers modifiers = Modifiers::None) {
    d.press(form, at.x, at.y, button, modifiers);
    d.release(form, at.x, at.y, button, modifiers);
}

// This is pixel (223, 132), the centre of a form of 446 by 264 pixels.
const Point Middle{3345, 1980};

TEST(Clickrim, OneLeftPressDrawsExactlyARedRingAndAGreenOneInsideIt) {
    runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.DrawWidth), 10);
        EXPECT_EQ(d.get(form.FillColor), 0x00FFFFFF);
        EXPECT_EQ(d.focused(), "cmdExit");
        d.press(form, Middle.x, Middle.y);
        const Snapshot shot = d.render(form);
        expectShowsRings(shot, {Middle}, d.controlAreas(form));
        // Unfilled: white in the middle and between the rings.
        EXPECT_EQ(shot.pixel(223, 132), White);
        // The red ring covers distances of about 35 to 45 pixels and the green one 15 to 25, so 30
        // lies midway in the gap.
        EXPECT_EQ(shot.pixel(223 + 30, 132), White);
        d.release(form, Middle.x, Middle.y);
        // Letting the button go must neither add to the drawing nor remove any of it.
        expectShowsRings(d.render(form), {Middle}, d.controlAreas(form));
    });
}

struct OtherInput {
    const char* name;
    void (*act)(Driver&, const Form1&);
};

class ClickrimDrawsNothing : public ::testing::TestWithParam<OtherInput> {};

// A fresh run for each input, so ink found outside the controls can only come from that input.
TEST_P(ClickrimDrawsNothing, For) {
    runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        GetParam().act(d, form);
        EXPECT_EQ(d.render(form).inkOutside(White, d.controlAreas(form)), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Clickrim, ClickrimDrawsNothing,
    ::testing::Values(
        OtherInput{"ARightPress", [](Driver& d, const Form1& f) { pressAndRelease(d, f, Middle, Button::Right); }},
        OtherInput{"AMiddlePress", [](Driver& d, const Form1& f) { pressAndRelease(d, f, Middle, Button::Middle); }},
        OtherInput{"AMoveWithNoButton",
                   [](Driver& d, const Form1& f) {
                       d.moveTo(f, 600, 600);
                       d.moveTo(f, 4500, 2400);
                   }},
        OtherInput{"ARightDrag",
                   [](Driver& d, const Form1& f) {
                       d.press(f, 600, 600, Button::Right);
                       d.moveTo(f, 4500, 2400);
                       d.release(f, 4500, 2400, Button::Right);
                   }},
        OtherInput{"ADoubleClickWithTheRightButton",
                   [](Driver& d, const Form1& f) { d.doubleClick(f, Middle.x, Middle.y, Button::Right); }}),
    forms::testing::CaseName{});

// Only the press counts: moving with the left button held and letting it go elsewhere add nothing.
TEST(Clickrim, ADragWithTheLeftButtonDrawsOnlyWhereItWasPressed) {
    runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.press(form, Middle.x, Middle.y);
        d.moveTo(form, 4500, 1200);
        d.moveTo(form, 1200, 900);
        d.release(form, 1200, 900);
        expectShowsRings(d.render(form), {Middle}, d.controlAreas(form));
    });
}

class ClickrimHeldKeys : public ::testing::TestWithParam<HeldKeys> {};

// The left press must draw as it does without the keys and the right press must still be ignored,
// so the final picture is that of a single press.
TEST_P(ClickrimHeldKeys, ChangeNothing) {
    runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        pressAndRelease(d, form, Middle, Button::Left, GetParam().modifiers);
        pressAndRelease(d, form, Middle, Button::Right, GetParam().modifiers);
        expectShowsRings(d.render(form), {Middle}, d.controlAreas(form));
    });
}

INSTANTIATE_TEST_SUITE_P(Clickrim, ClickrimHeldKeys, ::testing::ValuesIn(EveryHeldKeys), forms::testing::CaseName{});

TEST(Clickrim, PressesNearTheEdgesDrawRingsTheEdgesCutOff) {
    runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // The presses fall on pixels (5, 5) and (445, 263), close enough to the corners for both
        // rings to be cut off.
        const Point topLeft{75, 75};
        const Point bottomRight{6675, 3945};
        pressAndRelease(d, form, topLeft);
        pressAndRelease(d, form, bottomRight);
        const Snapshot shot = d.render(form);
        expectShowsRings(shot, {topLeft, bottomRight}, d.controlAreas(form));
        // The counts look at strips one pixel thick along the edges. The red ring around (5, 5)
        // crosses column 0 near row 45, within the first 100 rows.
        EXPECT_GT(shot.count(Red, 0, 0, 1, 100), 0) << "the red ring meets the left edge";
        EXPECT_GT(shot.count(Green, 0, 0, 100, 1), 0) << "the green ring meets the top edge";
        // Column 445 is the last one, and rows 164 to 263 take in the crossing near row 223.
        EXPECT_GT(shot.count(Red, 445, 164, 1, 100), 0) << "the red ring meets the right edge";
    });
}

// The button takes the press: no ring is drawn, and letting go there ends the program.
TEST(Clickrim, APressOnExitGoesToTheButton) {
    const int status = runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const PixelArea exit = d.area(form.cmdExit);
        // The button's area is in pixels, so its centre is turned back into twips for the press.
        const Point onExit{twips<float>(exit.left + exit.width / 2), twips<float>(exit.top + exit.height / 2)};
        d.press(form, onExit.x, onExit.y);
        // Rendered while the button is still held, since the release ends the program.
        const Snapshot shot = d.render(form);
        EXPECT_EQ(shot.count(Red), 0);
        EXPECT_EQ(shot.count(Green), 0);
        d.release(form, onExit.x, onExit.y);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

// The two rings of a press do not touch, so drawing the red one again cannot damage the green one
// inside it.
TEST(Clickrim, PressesAtOnePlaceDrawTheSameRingsAgain) {
    runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        pressAndRelease(d, form, Middle);
        const Snapshot once = d.render(form);
        pressAndRelease(d, form, Middle);
        const Snapshot twice = d.render(form);
        int differing = 0;
        for (int y = 0; y < once.height(); ++y)
            for (int x = 0; x < once.width(); ++x)
                if (once.pixel(x, y) != twice.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
    });
}

// The program never clears the window, and the window keeps its drawing through resizing.
TEST(Clickrim, RingsAccumulateAndSurviveResizing) {
    runProgram(Clickrim::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // The first two presses are about 45 pixels apart, so their rings cross and the drawing
        // order shows. The third lies outside the form once it is shrunk to 2000 by 1500 twips.
        const std::vector<Point> presses{{1200, 900}, {1800, 1200}, {5400, 2700}};
        for (Point press : presses) pressAndRelease(d, form, press);
        d.resize(form, 2000, 1500);
        d.resize(form, 9000, 6000);
        // Back to the starting size, so that the whole drawing, with the part that was cut off, is
        // in the picture.
        d.resize(form, 6690, 3960);
        expectShowsRings(d.render(form), presses, d.controlAreas(form));
    });
}

TEST(Clickrim, TheMouseIconIsTheFormsIconInTheTitleBar) {
    // The expected icon is read from the file itself, so the title bar is compared with the source
    // picture and not with the program's embedded copy.
    const auto bytes = forms::testing::readFile(MOUSE_ICO);
    forms::testing::expectFormIconFile(bytes);
    runProgram(Clickrim::program, [&bytes](Driver& d) {
        forms::testing::expectWindowShowsIcon(d, d.form<Form1>(), forms::testing::readIcon(bytes));
    });
}

FORMS_ENDINGS_TEST(Clickrim, ClickrimEnds, Form1, forms::testing::exitEndings(&Form1::cmdExit));

// Whatever the user does, the window shows red and green rings on white and the controls, nothing else.
TEST(Clickrim, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    // Control areas aside, this checks colours and not shapes, because the random presses are not
    // recorded as a list that expectShowsRings could use.
    useAtRandom(Clickrim::program, {.endings = {working("cmdExit"), closing("Form1")},
                                    .invariants = showsOnlyColours<Form1>({White, Red, Green})});
}

} // namespace
