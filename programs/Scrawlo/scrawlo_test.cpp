#include "Form1.h"
#include "program.h"

#include <forms/picture_files.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using forms::testing::Button;
using forms::testing::Driver;
using forms::testing::EveryHeldKeys;
using forms::testing::HeldKeys;
using forms::testing::Modifiers;
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::Red;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Scrawlo::Form1;

// A place on the form in twips, on whole pixels.
struct Point {
    float x;
    float y;
};

// The positions the runtime reported during one stroke of the pen, in order.
using Stroke = std::vector<Point>;

double distanceToSegment(double px, double py, Point a, Point b) {
    const double ax = pixels<double>(a.x), ay = pixels<double>(a.y), bx = pixels<double>(b.x), by = pixels<double>(b.y);
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The window shows exactly these strokes as 10-pixel red lines through their positions on white:
// red wherever a pixel's middle lies within 4 pixels of a stroke, white wherever it lies 6 or more
// from every stroke, the controls aside.
void expectShowsStrokes(const Snapshot& shot, const std::vector<Stroke>& strokes,
                        const std::vector<PixelArea>& controls) {
    int wrong = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (forms::testing::anyContains(controls, x, y)) continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const Stroke& stroke : strokes)
                for (std::size_t i = 1; i < stroke.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(x + 0.5, y + 0.5, stroke[i - 1], stroke[i]));
            const forms::Color pixel = shot.pixel(x, y);
            const bool fine = nearest <= 4   ? pixel == Red
                              : nearest >= 6 ? pixel == White
                                             : pixel == Red || pixel == White;
            if (!fine && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "), " << nearest << " pixels from the strokes, is "
                              << std::hex << pixel;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A drag with the left button through the points: pressed at the first, moved to each of the others,
// let go at the last.
void drag(Driver& d, const Form1& form, const Stroke& stroke, Modifiers modifiers = Modifiers::None) {
    d.press(form, stroke.front().x, stroke.front().y, Button::Left, modifiers);
    for (std::size_t i = 1; i < stroke.size(); ++i) d.moveTo(form, stroke[i].x, stroke[i].y, modifiers);
    d.release(form, stroke.back().x, stroke.back().y, Button::Left, modifiers);
}

// A slow curve, then a fast movement straight across, then back: each piece a straight line.
const Stroke Curve{{900, 600}, {1050, 615}, {1200, 660}, {1350, 735}, {1500, 840}, {5400, 1200}, {4500, 2700}};

TEST(Scrawlo, ADragDrawsAContinuousTenPixelRedLineThroughThePositions) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.DrawWidth), 10);
        EXPECT_EQ(d.render(form).inkOutside(White, d.controlAreas(form)), 0) << "a white window at start";
        drag(d, form, Curve);
        const Snapshot shot = d.render(form);
        expectShowsStrokes(shot, {Curve}, d.controlAreas(form));
        // Across a level piece the line is 10 pixels wide: the rows from 5 above it to 4 below.
        const Stroke level{{600, 3000}, {3600, 3000}};
        drag(d, form, level);
        EXPECT_EQ(d.render(form).count(Red, 140, 180, 1, 40), 10);
        EXPECT_EQ(d.get(form.CurrentX), 3600.0f);
        EXPECT_EQ(d.get(form.CurrentY), 3000.0f);
    });
}

TEST(Scrawlo, AClickWithoutMovingLeavesNoMarkAndMovesThePen) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.click(form, 3000, 1500);
        d.press(form, 4500, 900);
        d.release(form, 4500, 900);
        EXPECT_EQ(d.render(form).inkOutside(White, d.controlAreas(form)), 0);
        EXPECT_EQ(d.get(form.CurrentX), 4500.0f);
        EXPECT_EQ(d.get(form.CurrentY), 900.0f);
    });
}

TEST(Scrawlo, MovingWithNoButtonHeldDrawsNothing) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.click(form, 600, 600);
        for (Point p : Curve) d.moveTo(form, p.x, p.y);
        EXPECT_EQ(d.render(form).inkOutside(White, d.controlAreas(form)), 0);
    });
}

struct OtherButton {
    const char* name;
    Button button;
};

class ScrawloOtherButtons : public ::testing::TestWithParam<OtherButton> {};

TEST_P(ScrawloOtherButtons, DragNothingAndLeaveThePenWhereItWas) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.click(form, 600, 600);
        const Button button = GetParam().button;
        d.press(form, Curve.front().x, Curve.front().y, button);
        for (Point p : Curve) d.moveTo(form, p.x, p.y);
        d.release(form, Curve.back().x, Curve.back().y, button);
        EXPECT_EQ(d.render(form).inkOutside(White, d.controlAreas(form)), 0);
        EXPECT_EQ(d.get(form.CurrentX), 600.0f);
        EXPECT_EQ(d.get(form.CurrentY), 600.0f);
    });
}

INSTANTIATE_TEST_SUITE_P(Scrawlo, ScrawloOtherButtons,
                         ::testing::Values(OtherButton{"Right", Button::Right}, OtherButton{"Middle", Button::Middle}),
                         forms::testing::CaseName{});

// With the right button held as well, Button is 3: the pen stops, and once the right button is let
// go the next move draws one straight line from where it stopped.
TEST(Scrawlo, HoldingTheRightButtonTooStopsThePenUntilItIsLetGo) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const Point a{900, 900}, b{2400, 900}, c{3300, 2400}, e{4800, 900}, f{5400, 1500};
        d.press(form, a.x, a.y);
        d.moveTo(form, b.x, b.y);
        d.press(form, b.x, b.y, Button::Right);
        d.moveTo(form, c.x, c.y);
        d.moveTo(form, 1500, 3000);
        d.release(form, 1500, 3000, Button::Right);
        EXPECT_EQ(d.get(form.CurrentX), b.x);
        d.moveTo(form, e.x, e.y);
        d.moveTo(form, f.x, f.y);
        d.release(form, f.x, f.y);
        expectShowsStrokes(d.render(form), {{a, b, e, f}}, d.controlAreas(form));
    });
}

TEST(Scrawlo, ANewPressStartsANewLine) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const Stroke first{{600, 600}, {2400, 1200}};
        const Stroke second{{4200, 2400}, {5700, 600}, {6300, 2700}};
        drag(d, form, first);
        drag(d, form, second);
        // Lines accumulate; nothing joins the end of the first to the start of the second.
        expectShowsStrokes(d.render(form), {first, second}, d.controlAreas(form));
    });
}

class ScrawloHeldKeys : public ::testing::TestWithParam<HeldKeys> {};

TEST_P(ScrawloHeldKeys, ChangeNothing) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        drag(d, form, Curve, GetParam().modifiers);
        d.click(form, 300, 3000, Button::Left, GetParam().modifiers);
        expectShowsStrokes(d.render(form), {Curve}, d.controlAreas(form));
        EXPECT_EQ(d.get(form.CurrentX), 300.0f);
    });
}

INSTANTIATE_TEST_SUITE_P(Scrawlo, ScrawloHeldKeys, ::testing::ValuesIn(EveryHeldKeys), forms::testing::CaseName{});

// The window keeps what is drawn: a part that a smaller window cut off shows again when it grows,
// and the pen, held down all the while, goes on from where it was.
TEST(Scrawlo, TheLinesSurviveResizing) {
    runProgram(Scrawlo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.press(form, Curve.front().x, Curve.front().y);
        for (Point p : Curve) d.moveTo(form, p.x, p.y);
        d.resize(form, 3000, 1500);
        d.resize(form, 9000, 6000);
        d.resize(form, 6690, 3960);
        d.moveTo(form, 6000, 600);
        d.release(form, 6000, 600);
        Stroke longer = Curve;
        longer.push_back({6000, 600});
        expectShowsStrokes(d.render(form), {longer}, d.controlAreas(form));
    });
}

TEST(Scrawlo, ThePencilIconIsTheFormsIconInTheTitleBar) {
    const auto bytes = forms::testing::readFile(PENCIL_ICO);
    forms::testing::expectFormIconFile(bytes);
    runProgram(Scrawlo::program, [&bytes](Driver& d) {
        forms::testing::expectWindowShowsIcon(d, d.form<Form1>(), forms::testing::readIcon(bytes));
    });
}

FORMS_ENDINGS_TEST(Scrawlo, ScrawloEnds, Form1,
                   forms::testing::exitEndings(&Form1::cmdExit, {{"CloseBoxWhileDrawing", [](Driver& d, Form1& form) {
                                                                      d.press(form, 900, 900);
                                                                      d.moveTo(form, 1800, 1200);
                                                                      d.closeBox(form);
                                                                  }}}));

// Whatever the user does, the window shows red lines on white and the controls, nothing else.
TEST(Scrawlo, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Scrawlo::program, {.endings = {working("cmdExit"), closing("Form1")},
                                   .invariants = showsOnlyColours<Form1>({White, Red})});
}

} // namespace
