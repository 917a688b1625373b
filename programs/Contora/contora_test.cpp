/*
 * Drives the Contora form through a test driver and checks both its property values and the pixels
 * it renders. The geometry helpers work out where a figure should stand, one scan of the rendered
 * snapshot gathers counts, and a shared checker compares the two. The tests reach the same two
 * values by arrows, track clicks, thumb dragging and keys, then hand the expected shape and
 * outline width to that checker or read the values directly. Each test starts the program through
 * its own run, so every sequence of steps counts from the form's starting values of shape 0 and
 * width 1.
 */
#include "frmContora.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using Contora::frmContora;
using forms::testing::BarPart;
using forms::testing::Black;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::Red;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::twips;
using forms::testing::White;

// The shape's box in pixels: 1215 x 495 twips at (1200, 360).
constexpr PixelArea Box{80, 24, 81, 33};

// A circle counts both here and as a round figure: it gets the centred square as its place and the
// ellipse test for its inside. An oval is round but fills the whole box.
bool squareFigure(int shape) {
    return shape == forms::Square || shape == forms::CircleShape || shape == forms::RoundedSquare;
}
bool roundFigure(int shape) { return shape == forms::Oval || shape == forms::CircleShape; }

// Where the figure should stand: the box, or a square of the smaller side centred in it.
PixelArea expectedFigure(int shape) {
    // For a square figure the left edge is 80 + (81 - 33) / 2 = 104, giving a 33 by 33 area at
    // (104, 24). This relies on the box being wider than it is high.
    if (!squareFigure(shape)) return Box;
    return {Box.left + (Box.width - Box.height) / 2, Box.top, Box.height, Box.height};
}

// The outline's black pixels found around the box, and what lies inside and outside the figure.
struct Seen {
    PixelArea outline{};
    int outlineAtMiddle = 0; // black pixels in from the left end of the middle row
    int redInside = 0;
    int whiteInside = 0;
    int otherInside = 0;
    int notWhiteOutside = 0;
};

// Inside the figure, clear of its outline by a margin: a round figure's inside is an ellipse.
bool clearlyInside(int shape, const PixelArea& figure, int margin, int x, int y) {
    // Half the figure's size less the margin. With the widest outline, 10, the margin is 12 and a
    // 33-pixel height leaves 16.5 - 12 = 4.5. The margin must stay below half the smaller side: a
    // negative radius would lose its sign when squared and the ellipse test would accept pixels
    // again.
    const double rx = figure.width / 2.0 - margin, ry = figure.height / 2.0 - margin;
    // The added 0.5 measures from the pixel's middle, so the test is symmetric about the figure's
    // centre.
    const double dx = x + 0.5 - (figure.left + figure.width / 2.0), dy = y + 0.5 - (figure.top + figure.height / 2.0);
    if (roundFigure(shape)) return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) < 1;
    return std::abs(dx) < rx && std::abs(dy) < ry;
}

// Scans the box and a band of three pixels around it, so that an outline spilling over the box is
// noticed. The figure's expected area decides which pixels count as inside or outside, but the
// outline's bounds come from the black pixels alone.
Seen look(const Snapshot& shot, int shape, const PixelArea& figure, int borderWidth) {
    Seen seen;
    // Starting values that any black pixel replaces. If none is found, the outline comes out with
    // left 1000 and width -1000, which matches no figure, and the middle row count stays 0.
    int left = 1000, top = 1000, right = -1, bottom = -1;
    for (int y = Box.top - 3; y < Box.top + Box.height + 3; ++y)
        for (int x = Box.left - 3; x < Box.left + Box.width + 3; ++x) {
            const forms::Color c = shot.pixel(x, y);
            // Tested before the split into inside and outside, so a stray black pixel beyond the
            // figure stretches the measured outline as well as counting as not white.
            if (c == Black) {
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                bottom = std::max(bottom, y);
            }
            if (!figure.contains(x, y)) {
                if (c != White) ++seen.notWhiteOutside;
                continue;
            }
            // Two pixels more than the outline's width are left out, so pixels on or right beside
            // the outline are not judged as hatch or background.
            if (!clearlyInside(shape, figure, borderWidth + 2, x, y)) continue;
            if (c == Red)
                ++seen.redInside;
            else if (c == White)
                ++seen.whiteInside;
            else
                ++seen.otherInside;
        }
    // Both ends are black pixels that belong to the outline, hence the + 1.
    seen.outline = {left, top, right - left + 1, bottom - top + 1};
    const int middle = figure.top + figure.height / 2;
    // Counts the unbroken black run from the outline's left end and stops at the first other
    // colour. The bound at the figure's right edge ends the run even if the whole row is black.
    for (int x = seen.outline.left; x < figure.left + figure.width && shot.pixel(x, middle) == Black; ++x)
        ++seen.outlineAtMiddle;
    return seen;
}

// Checks the properties first, then the picture. The expected place is derived from the shape
// passed in, not from the form, so a figure drawn in the wrong place cannot confirm itself.
void expectFigure(Driver& d, frmContora& form, int shape, int borderWidth) {
    EXPECT_EQ(d.get(form.shpAnyShape.Shape), shape);
    EXPECT_EQ(d.get(form.shpAnyShape.BorderWidth), borderWidth);
    const PixelArea figure = expectedFigure(shape);
    const Seen seen = look(d.render(form), shape, figure, borderWidth);
    EXPECT_EQ(seen.outline.left, figure.left);
    EXPECT_EQ(seen.outline.top, figure.top);
    EXPECT_EQ(seen.outline.width, figure.width);
    EXPECT_EQ(seen.outline.height, figure.height);
    // A round figure's outline meets the middle row at a slant.
    EXPECT_NEAR(seen.outlineAtMiddle, borderWidth, roundFigure(shape) ? 1 : 0) << "the outline's width";
    EXPECT_GT(seen.redInside, 10) << "no hatch lines inside";
    // White must exceed half the red count, which a solid red fill would fail.
    EXPECT_GT(seen.whiteInside, seen.redInside / 2) << "the form does not show between the hatch lines";
    EXPECT_EQ(seen.otherInside, 0);
    EXPECT_EQ(seen.notWhiteOutside, 0) << "the figure reaches beyond its place in the box";
}

TEST(Contora, StartsWithARectangleOfOnePixel) {
    runProgram(Contora::program, [](Driver& d) {
        auto& form = d.form<frmContora>();
        EXPECT_EQ(d.get(form.Caption), "The Contora Program");
        EXPECT_EQ(d.get(form.vsbShape.Value), 0);
        EXPECT_EQ(d.get(form.vsbBorderWidth.Value), 1);
        // The button holds the lowest TabIndex, 0, so it has the focus at the start.
        EXPECT_EQ(d.focused(), "cmdExit");
        expectFigure(d, form, forms::Rectangle, 1);
        EXPECT_EQ(d.get(form.lblShape.Caption), "Shape");
        EXPECT_EQ(d.get(form.lblWidth.Caption), "Width");
    });
}

struct FigureCase {
    int shape;
    int borderWidth;
};

class ContoraFigures : public ::testing::TestWithParam<FigureCase> {};

// Set as a user does, with the down arrows of the two bars.
TEST_P(ContoraFigures, StandInTheirPlaceOutlinedAndHatched) {
    runProgram(Contora::program, [](Driver& d) {
        auto& form = d.form<frmContora>();
        // The Shape bar starts at 0 and moves by 1, so the shape number is also the number of
        // clicks; shape 0 needs none.
        for (int step = 0; step < GetParam().shape; ++step) d.click(form.vsbShape, BarPart::ArrowToMax);
        // Counts from 1 because the Width bar starts there: width 10 takes nine clicks.
        for (int step = 1; step < GetParam().borderWidth; ++step) d.click(form.vsbBorderWidth, BarPart::ArrowToMax);
        EXPECT_EQ(d.get(form.vsbShape.Value), GetParam().shape);
        EXPECT_EQ(d.get(form.vsbBorderWidth.Value), GetParam().borderWidth);
        expectFigure(d, form, GetParam().shape, GetParam().borderWidth);
        // The control keeps its place and size.
        EXPECT_EQ(d.area(form.shpAnyShape).left, Box.left);
        EXPECT_EQ(d.area(form.shpAnyShape).width, Box.width);
        EXPECT_EQ(d.area(form.shpAnyShape).height, Box.height);
    });
}

// Six shapes, each at the narrowest and the widest outline.
INSTANTIATE_TEST_SUITE_P(Contora, ContoraFigures,
                         ::testing::Values(FigureCase{0, 1}, FigureCase{1, 1}, FigureCase{2, 1}, FigureCase{3, 1},
                                           FigureCase{4, 1}, FigureCase{5, 1}, FigureCase{0, 10}, FigureCase{1, 10},
                                           FigureCase{2, 10}, FigureCase{3, 10}, FigureCase{4, 10}, FigureCase{5, 10}),
                         [](const auto& info) {
                             return "Shape" + std::to_string(info.param.shape) + "Width" +
                                    std::to_string(info.param.borderWidth);
                         });

// Each step of the Width bar thickens the outline by one pixel.
TEST(Contora, TheWidthBarThickensTheOutlineStepByStep) {
    runProgram(Contora::program, [](Driver& d) {
        auto& form = d.form<frmContora>();
        for (int width = 1; width <= 10; ++width) {
            EXPECT_EQ(d.get(form.vsbBorderWidth.Value), width);
            const Seen seen = look(d.render(form), forms::Rectangle, Box, width);
            EXPECT_EQ(seen.outlineAtMiddle, width);
            // The tenth click comes when the bar is already at its maximum, which the check after
            // the loop relies on.
            d.click(form.vsbBorderWidth, BarPart::ArrowToMax);
        }
        EXPECT_EQ(d.get(form.vsbBorderWidth.Value), 10) << "the bar goes no further than 10";
    });
}

// The thumb taken just below the up arrow, where it stands at the start, and drawn down the bar.
TEST(Contora, DraggingTheShapeThumbShowsEachFigureWhileHeld) {
    runProgram(Contora::program, [](Driver& d) {
        auto& form = d.form<frmContora>();
        const PixelArea bar = d.area(form.vsbShape);
        const float x = twips<float>(bar.left + bar.width / 2);
        // Takes the arrow to be as high as the bar is wide. The bar is 17 pixels wide with its top
        // at 96, so the press lands at 96 + 17 + 3 = 116.
        const float top = twips<float>(bar.top + bar.width + 3);
        d.press(form, x, top);
        std::set<int> shown;
        // Small steps of two pixels, so that no value is jumped over. The pointer ends below the
        // bar, at 116 + 80 = 196 against a bottom edge of 177, which brings the thumb to its end.
        for (int dy = 0; dy <= bar.height; dy += 2) {
            d.moveTo(form, x, top + twips<float>(dy));
            const int value = d.get(form.vsbShape.Value);
            EXPECT_EQ(d.get(form.shpAnyShape.Shape), value) << "the figure does not follow the thumb";
            // The insertion succeeds only for a value not met before, so the costly pixel check
            // runs once per figure while the property is compared at every move.
            if (shown.insert(value).second) expectFigure(d, form, value, 1);
        }
        EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3, 4, 5}));
        d.release(form, x, top + twips<float>(bar.height));
        EXPECT_EQ(d.get(form.vsbShape.Value), 5);
        expectFigure(d, form, forms::RoundedSquare, 1);
    });
}

// A click on the track moves one step, as an arrow does: six places in all.
TEST(Contora, ATrackClickMovesOneStep) {
    runProgram(Contora::program, [](Driver& d) {
        auto& form = d.form<frmContora>();
        // Both bars have a LargeChange of 1, which is what makes a track click equal to an arrow
        // click.
        for (int value = 1; value <= 5; ++value) {
            d.click(form.vsbShape, BarPart::TrackToMax);
            EXPECT_EQ(d.get(form.vsbShape.Value), value);
            EXPECT_EQ(d.get(form.shpAnyShape.Shape), value);
        }
        d.click(form.vsbBorderWidth, BarPart::TrackToMax);
        EXPECT_EQ(d.get(form.vsbBorderWidth.Value), 2);
        expectFigure(d, form, forms::RoundedSquare, 2);
    });
}

TEST(Contora, AnArrowAtAnEndChangesNothing) {
    runProgram(Contora::program, [](Driver& d) {
        auto& form = d.form<frmContora>();
        d.click(form.vsbShape, BarPart::ArrowToMin);
        d.click(form.vsbBorderWidth, BarPart::ArrowToMin);
        EXPECT_EQ(d.get(form.vsbShape.Value), 0);
        expectFigure(d, form, forms::Rectangle, 1);
        // Five clicks reach the last shape and two more push against the end; below, nine reach
        // width 10 and three are surplus.
        for (int step = 0; step < 7; ++step) d.click(form.vsbShape, BarPart::ArrowToMax);
        for (int step = 0; step < 12; ++step) d.click(form.vsbBorderWidth, BarPart::ArrowToMax);
        EXPECT_EQ(d.get(form.vsbShape.Value), 5);
        EXPECT_EQ(d.get(form.vsbBorderWidth.Value), 10);
        expectFigure(d, form, forms::RoundedSquare, 10);
    });
}

// The keyboard moves a focused bar as the arrows do.
TEST(Contora, KeysMoveTheFocusedBar) {
    runProgram(Contora::program, [](Driver& d) {
        auto& form = d.form<frmContora>();
        // The tab order is the button, the Width bar, then the Shape bar; the labels' indexes
        // between them are passed over.
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "vsbBorderWidth");
        d.key(Key::Down);
        d.key(Key::Down);
        EXPECT_EQ(d.get(form.shpAnyShape.BorderWidth), 3);
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "vsbShape");
        d.key(Key::End);
        EXPECT_EQ(d.get(form.shpAnyShape.Shape), 5);
        // One step back from 5 gives shape 4, while the width of 3 set earlier must survive the
        // move to the other bar.
        d.key(Key::Up);
        expectFigure(d, form, forms::RoundedRectangle, 3);
    });
}

// The shape's two properties are the two bars' values, within their ranges.
TEST(Contora, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Contora::program, {
                              .endings = {forms::testing::working("cmdExit"), forms::testing::closing("frmContora")},
                              .invariants = [](Driver& d) -> std::string {
                                  auto& form = d.form<frmContora>();
                                  // The properties are compared inside a single read, directly on
                                  // the form, and the first rule broken supplies the message.
                                  return d.read([&]() -> std::string {
                                      if (form.shpAnyShape.Shape != form.vsbShape.Value)
                                          return "the figure is not the Shape bar's";
                                      if (form.shpAnyShape.BorderWidth != form.vsbBorderWidth.Value)
                                          return "the outline is not the Width bar's";
                                      if (form.vsbBorderWidth.Value < 1 || form.vsbBorderWidth.Value > 10)
                                          return "the width left 1 to 10";
                                      return "";
                                  });
                              },
                          });
}

FORMS_ENDINGS_TEST(Contora, ContoraEnds, frmContora, forms::testing::exitEndings(&frmContora::cmdExit));

} // namespace
