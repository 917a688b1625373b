#include "Form1.h"
#include "Module1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::testing::anyContains;
using forms::testing::Driver;
using forms::testing::Ending;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Lullwheel::Form1;

constexpr int NumbersPerCircle = 4;

// What the program draws from: it never reseeds.
forms::testing::FreshRandomSequence fresh;

// On the program's thread, or after it has ended.
int circlesDrawn() {
    const std::uint64_t taken = forms::testing::randomNumbersTaken();
    EXPECT_EQ(taken % NumbersPerCircle, 0u) << "the generator stopped inside a circle";
    return static_cast<int>(taken / NumbersPerCircle);
}

// One circle as the sequence gives it in a client area of the given size in twips.
struct Ring {
    double centreX; // pixels
    double centreY;
    double radius;
    forms::Color color;
};

// A point in twips stands for the pixel it falls in.
double middleOfPixel(double at) { return std::floor(pixels(at)) + 0.5; }

Ring ringAt(int index, float width, float height) {
    const std::size_t at = static_cast<std::size_t>(index) * NumbersPerCircle;
    const double half = (height > width ? width : height) / 2.0;
    const auto part = [&](std::size_t k) { return static_cast<forms::Color>(std::nearbyint(255.0 * fresh[at + k])); };
    return Ring{middleOfPixel(std::floor(width / 2.0)), middleOfPixel(std::floor(height / 2.0)),
                pixels(std::floor(half * fresh[at])), part(1) | part(2) << 8 | part(3) << 16};
}

// Every pixel outside the buttons is white or lies on one of the rings in that ring's colour, within
// the two pixels that drawing on the pixel grid may take; the last ring drawn, which nothing has
// drawn over, shows.
void expectShowsOnly(const Snapshot& shot, const std::vector<Ring>& rings, const std::vector<PixelArea>& buttons) {
    int stray = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const forms::Color color = shot.pixel(x, y);
            if (anyContains(buttons, x, y) || color == White) continue;
            bool onARing = false;
            for (const Ring& ring : rings) {
                const double distance = std::hypot(x + 0.5 - ring.centreX, y + 0.5 - ring.centreY);
                if (ring.color == color && std::abs(distance - ring.radius) <= 2) onARing = true;
            }
            if (!onARing && ++stray <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") in " << std::hex << color
                              << " is on no circle drawn";
        }
    }
    EXPECT_EQ(stray, 0);
    if (!rings.empty() && rings.back().radius >= 3) {
        EXPECT_GT(shot.count(rings.back().color), 0) << "the last circle drawn does not show";
    }
}

// Lets the program draw until the window shows at least some circles.
void waitForCircles(Driver& d, const Form1& form, const std::vector<PixelArea>& buttons) {
    for (int look = 0; look < 1000; ++look)
        if (d.render(form).inkOutside(White, buttons) > 200) return;
    ADD_FAILURE() << "no circles appeared";
}

TEST(LullwheelTest, NothingIsDrawnUntilStartDrawingThoughTheLoopRuns) {
    runProgram(Lullwheel::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.Caption), "The Lullwheel Program");
        EXPECT_EQ(d.focused(), "cmdExit");
        EXPECT_EQ(d.get(form.cmdStartDrawing.Caption), "&Start Drawing");
        // The loop is running: the buttons answer.
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdStartDrawing");
        const auto buttons = d.controlAreas(form);
        EXPECT_EQ(d.render(form).inkOutside(White, buttons), 0);
        EXPECT_EQ(d.read([] { return Lullwheel::gDrawingOn; }), 0);
        EXPECT_EQ(d.read(circlesDrawn), 0);
    });
}

struct WindowSize {
    const char* name;
    float width;
    float height;
};

void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.name; }

class LullwheelSizes : public ::testing::TestWithParam<WindowSize> {};

// Centred in the interior, with a radius below half the smaller side, in the colours and sizes that
// the generator gives.
TEST_P(LullwheelSizes, EveryCircleIsCentredAndStaysInside) {
    runProgram(Lullwheel::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.resize(form, GetParam().width, GetParam().height);
        const float width = d.get(form.ScaleWidth);
        const float height = d.get(form.ScaleHeight);
        ASSERT_EQ(width, GetParam().width);
        ASSERT_EQ(height, GetParam().height);
        const auto buttons = d.controlAreas(form);
        // By its access key, since a narrow window cuts the button off.
        d.accessKey('s');
        waitForCircles(d, form, buttons);
        d.accessKey('s');
        const Snapshot shot = d.render(form);
        const int drawn = d.read(circlesDrawn);
        ASSERT_GT(drawn, 0);
        std::vector<Ring> rings;
        for (int k = 0; k < drawn; ++k) rings.push_back(ringAt(k, width, height));
        expectShowsOnly(shot, rings, buttons);
        // Whatever the sequence: nothing lies beyond half the smaller side from the middle.
        const double half = pixels(std::min(width, height) / 2);
        int outside = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (!anyContains(buttons, x, y) && shot.pixel(x, y) != White &&
                    std::hypot(x + 0.5 - middleOfPixel(width / 2), y + 0.5 - middleOfPixel(height / 2)) >= half + 1)
                    ++outside;
        EXPECT_EQ(outside, 0) << "pixels drawn beyond half the smaller side";
    });
}

INSTANTIATE_TEST_SUITE_P(Lullwheel, LullwheelSizes,
                         ::testing::Values(WindowSize{"WiderThanTall", 6690, 3960},
                                           WindowSize{"TallerThanWide", 3000, 4995}, WindowSize{"Square", 3990, 3990}),
                         forms::testing::CaseName{});

TEST(LullwheelTest, StopDrawingStopsAndTheCaptionNamesTheNextPress) {
    runProgram(Lullwheel::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const auto buttons = d.controlAreas(form);
        d.accessKey('s');
        EXPECT_EQ(d.get(form.cmdStartDrawing.Caption), "&Stop Drawing");
        EXPECT_EQ(d.read([] { return Lullwheel::gDrawingOn; }), -1);
        waitForCircles(d, form, buttons);
        d.accessKey('s');
        EXPECT_EQ(d.get(form.cmdStartDrawing.Caption), "&Start Drawing");
        EXPECT_EQ(d.read([] { return Lullwheel::gDrawingOn; }), 0);
        const Snapshot stopped = d.render(form);
        for (int look = 0; look < 20; ++look) {
            const Snapshot later = d.render(form);
            ASSERT_EQ(later.count(White), stopped.count(White)) << "a circle was drawn after Stop Drawing";
        }
        EXPECT_GT(d.read(circlesDrawn), 0);
    });
}

// The generator's next number when the window was unloaded; Form1 has no Unload handler, so the
// test's stands in and cancels nothing.
TEST(LullwheelTest, ClosingTheWindowWhileDrawingEndsWithoutAnotherCircle) {
    int circlesAtUnload = -1;
    const int status = runProgram(Lullwheel::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        d.call([&] { form.Unload = [&](forms::Integer&) { circlesAtUnload = circlesDrawn(); }; });
        d.click(form.cmdStartDrawing);
        waitForCircles(d, form, d.controlAreas(form));
        d.closeBox(form);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    ASSERT_GT(circlesAtUnload, 0);
    // The program has ended: the generator stands where it stood at the unload.
    EXPECT_EQ(circlesDrawn(), circlesAtUnload) << "a circle was drawn after the window closed";
}

class LullwheelEnds : public ::testing::TestWithParam<Ending<Form1>> {};

// Every ending ends the program inside the event pump, while drawing or not: the driver never
// finds the program idle again.
TEST_P(LullwheelEnds, AtOnceWithExitStatusZero) {
    for (const bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "while drawing" : "while resting");
        const int status = runProgram(Lullwheel::program, [drawing](Driver& d) {
            auto& form = d.form<Form1>();
            if (drawing) {
                d.accessKey('s');
                // The access key took the focus to Start Drawing; Tab brings it back to Exit.
                d.key(Key::Tab);
            }
            GetParam().act(d, form);
            EXPECT_TRUE(d.ended());
        });
        EXPECT_EQ(status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lullwheel, LullwheelEnds, ::testing::ValuesIn(forms::testing::exitEndings(&Form1::cmdExit)),
                         forms::testing::CaseName{});

// Drawing is on or off, and the button says which.
TEST(Lullwheel, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Lullwheel::program, {
                                        .endings = {working("cmdExit"), closing("Form1")},
                                        .invariants = [](Driver& d) -> std::string {
                                            auto& form = d.form<Form1>();
                                            const forms::Variant drawing =
                                                d.read([] { return forms::Variant(Lullwheel::gDrawingOn); });
                                            if (drawing != forms::True && drawing != forms::False)
                                                return "gDrawingOn is " + drawing.toText();
                                            const bool on = drawing == forms::True;
                                            const std::string caption = d.get(form.cmdStartDrawing.Caption);
                                            return caption == (on ? "&Stop Drawing" : "&Start Drawing")
                                                       ? ""
                                                       : "the button says \"" + caption + "\"";
                                        },
                                    });
}

} // namespace
