#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Dotspray::Form1;
using forms::testing::anyContains;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;

constexpr int PointsPerTick = 100;
constexpr int NumbersPerTick = 5 * PointsPerTick;

// What the program draws from: it never reseeds.
forms::testing::FreshRandomSequence fresh;

// One dot as the form shows it: the pixel its centre falls in, its colour, and the size in pixels
// of the window it was drawn in, whose edges cut it off.
struct Dot {
    int x;
    int y;
    forms::Color color;
    int windowWidth;
    int windowHeight;
};

// The dots of the tick that takes the sequence from number `first` on, in a client area of the
// given size in twips: x, y, red, green, blue for each point.
std::vector<Dot> tickDots(int first, float width, float height) {
    std::vector<Dot> dots;
    for (int point = 0; point < PointsPerTick; ++point) {
        const int at = first + 5 * point;
        const float x = static_cast<float>(static_cast<double>(fresh[at]) * width);
        const float y = static_cast<float>(static_cast<double>(fresh[at + 1]) * height);
        const auto part = [&](int k) { return static_cast<forms::Color>(std::floor(256.0f * fresh[at + k])); };
        dots.push_back({static_cast<int>(std::floor(pixels<double>(x))),
                        static_cast<int>(std::floor(pixels<double>(y))), part(2) | part(3) << 8 | part(4) << 16,
                        static_cast<int>(pixels(width)), static_cast<int>(pixels(height))});
    }
    return dots;
}

// A dot of DrawWidth 10 covers the pixels whose middles lie within 5 pixels of its centre pixel's
// top left corner: 10 pixels across, from 5 left of the centre pixel to 4 right of it.
bool covers(const Dot& dot, int x, int y) {
    const int dx = 2 * (x - dot.x) + 1;
    const int dy = 2 * (y - dot.y) + 1;
    return dx * dx + dy * dy < 100;
}

// The rendered form shows exactly these dots, drawn in this order (later ones over earlier ones), on
// white, every pixel outside the buttons compared. A dot near an edge is cut off by it, and a
// window made larger afterwards does not show the part cut off.
void expectShowsExactly(const Snapshot& shot, const std::vector<Dot>& dots, const std::vector<PixelArea>& buttons) {
    const int width = shot.width();
    std::vector<forms::Color> expected(static_cast<std::size_t>(width * shot.height()), White);
    for (const Dot& dot : dots)
        for (int y = std::max(0, dot.y - 5); y <= std::min({shot.height(), dot.windowHeight, dot.y + 5}) - 1; ++y)
            for (int x = std::max(0, dot.x - 5); x <= std::min({width, dot.windowWidth, dot.x + 5}) - 1; ++x)
                if (covers(dot, x, y)) expected[static_cast<std::size_t>(y * width + x)] = dot.color;
    int wrong = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (anyContains(buttons, x, y)) continue;
            const forms::Color want = expected[static_cast<std::size_t>(y * width + x)];
            if (shot.pixel(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << shot.pixel(x, y) << ", not "
                              << want;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ from " << dots.size() << " dots";
}

// How many ticks have drawn so far, told by how far the generator has gone.
int ticksTaken(Driver& d) {
    const std::uint64_t taken = d.read(forms::testing::randomNumbersTaken);
    EXPECT_EQ(taken % NumbersPerTick, 0u) << "the generator stopped inside a tick";
    return static_cast<int>(taken / NumbersPerTick);
}

std::vector<Dot> dotsOfTicks(int ticks, float width, float height) {
    std::vector<Dot> dots;
    for (int tick = 0; tick < ticks; ++tick) {
        const std::vector<Dot> more = tickDots(tick * NumbersPerTick, width, height);
        dots.insert(dots.end(), more.begin(), more.end());
    }
    return dots;
}

TEST(DotsprayTest, NothingIsDrawnBeforeTheFirstPress) {
    runProgram(Dotspray::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_FALSE(d.get(form.Timer1.Enabled));
        EXPECT_EQ(d.get(form.Timer1.Interval), 50);
        EXPECT_EQ(d.get(form.cmdDrawPoints.Caption), "&Draw Points");
        EXPECT_EQ(d.get(form.DrawWidth), 10);
        const Snapshot shot = d.render(form);
        EXPECT_EQ(shot.width(), 446);
        EXPECT_EQ(shot.height(), 264);
        expectShowsExactly(shot, {}, d.controlAreas(form));
        EXPECT_EQ(ticksTaken(d), 0);
    });
}

TEST(DotsprayTest, OneTickDrawsTheHundredDotsOfAFreshGenerator) {
    runProgram(Dotspray::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.fireTimer(form.Timer1);
        expectShowsExactly(d.render(form), tickDots(0, 6690, 3960), d.controlAreas(form));
        // Five numbers a point, no more: the next tick starts where this one ended.
        EXPECT_EQ(ticksTaken(d), 1);
    });
}

TEST(DotsprayTest, DotsAccumulateTickAfterTick) {
    runProgram(Dotspray::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        for (int tick = 0; tick < 3; ++tick) d.fireTimer(form.Timer1);
        expectShowsExactly(d.render(form), dotsOfTicks(3, 6690, 3960), d.controlAreas(form));
        EXPECT_EQ(ticksTaken(d), 3);
    });
}

struct Size {
    float width;
    float height;
};

class DotsprayResized : public ::testing::TestWithParam<Size> {};

TEST_P(DotsprayResized, NextTickSpreadsOverTheNewInterior) {
    runProgram(Dotspray::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.fireTimer(form.Timer1);
        const Size size = GetParam();
        d.resize(form, size.width, size.height);
        ASSERT_EQ(d.get(form.ScaleWidth), size.width);
        ASSERT_EQ(d.get(form.ScaleHeight), size.height);
        d.fireTimer(form.Timer1);

        // The first tick's dots are kept where the window still shows them.
        std::vector<Dot> dots = tickDots(0, 6690, 3960);
        const std::vector<Dot> resized = tickDots(NumbersPerTick, size.width, size.height);
        dots.insert(dots.end(), resized.begin(), resized.end());
        expectShowsExactly(d.render(form), dots, d.controlAreas(form));

        // A window made larger gets dots where the old interior ended.
        if (size.width > 6690) {
            int beyond = 0;
            for (const Dot& dot : resized)
                if (dot.x >= 446 || dot.y >= 264) ++beyond;
            EXPECT_GT(beyond, PointsPerTick / 3);
        }
        EXPECT_EQ(ticksTaken(d), 2);
    });
}

INSTANTIATE_TEST_SUITE_P(Dotspray, DotsprayResized, ::testing::Values(Size{9000, 6000}, Size{3000, 2010}),
                         [](const auto& info) { return info.param.width > 6690 ? "Larger" : "Smaller"; });

TEST(DotsprayTest, PressesSwitchTheTimerAndTheCaptionNamesTheNextPress) {
    runProgram(Dotspray::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.fireTimer(form.Timer1);
        d.click(form.cmdDrawPoints);
        EXPECT_TRUE(d.get(form.Timer1.Enabled));
        EXPECT_EQ(d.get(form.cmdDrawPoints.Caption), "&Stop");
        d.click(form.cmdDrawPoints);
        EXPECT_FALSE(d.get(form.Timer1.Enabled));
        EXPECT_EQ(d.get(form.cmdDrawPoints.Caption), "&Draw Points");
        // The runtime's timer may have ticked between the presses; whatever it drew stays, and so
        // does the first tick's drawing. Nothing is cleared.
        const Snapshot shot = d.render(form);
        const int ticks = ticksTaken(d);
        ASSERT_GE(ticks, 1);
        expectShowsExactly(shot, dotsOfTicks(ticks, 6690, 3960), d.controlAreas(form));
    });
}

TEST(DotsprayTest, TheRunningTimerDrawsUntilStopped) {
    runProgram(Dotspray::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const std::vector<PixelArea> buttons = d.controlAreas(form);
        d.click(form.cmdDrawPoints);
        // Waits for the runtime's own timer to draw, not for a fixed time: the part above the
        // buttons stays white until a tick draws into it.
        auto drawn = [&] { return d.render(form).count(White, 0, 0, 446, 200) < 446 * 200; };
        for (int look = 0; look < 5000; ++look)
            if (drawn()) break;
        d.click(form.cmdDrawPoints);
        EXPECT_EQ(d.get(form.cmdDrawPoints.Caption), "&Draw Points");
        const Snapshot shot = d.render(form);
        const int ticks = ticksTaken(d);
        ASSERT_GE(ticks, 1);
        expectShowsExactly(shot, dotsOfTicks(ticks, 6690, 3960), buttons);
    });
}

// Alt with the letter the caption marks; the other letter does nothing.
TEST(Dotspray, TheAccessKeyFollowsTheCaption) {
    runProgram(Dotspray::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        struct Step {
            char letter;
            bool enabled;
            const char* caption;
        };
        for (const Step& step : {Step{'s', false, "&Draw Points"}, Step{'d', true, "&Stop"}, Step{'d', true, "&Stop"},
                                 Step{'s', false, "&Draw Points"}, Step{'d', true, "&Stop"}}) {
            d.accessKey(step.letter);
            EXPECT_EQ(d.get(form.Timer1.Enabled), step.enabled) << "after Alt+" << step.letter;
            EXPECT_EQ(d.get(form.cmdDrawPoints.Caption), step.caption) << "after Alt+" << step.letter;
        }
    });
}

TEST(Dotspray, FocusStartsOnExitThenDrawPoints) {
    runProgram(Dotspray::program, [](Driver& d) {
        EXPECT_EQ(d.focused(), "cmdExit");
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdDrawPoints");
        d.key(Key::Space);
        EXPECT_EQ(d.get(d.form<Form1>().cmdDrawPoints.Caption), "&Stop");
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdExit");
    });
}

FORMS_ENDINGS_TEST(Dotspray, DotsprayEnds, Form1,
                   forms::testing::exitEndings<Form1>(&Form1::cmdExit,
                                                      {{"ExitWhileDrawing",
                                                        [](Driver& d, Form1& f) {
                                                            d.click(f.cmdDrawPoints);
                                                            d.click(f.cmdExit);
                                                        }},
                                                       {"CloseBoxWhileDrawing", [](Driver& d, Form1& f) {
                                                            d.click(f.cmdDrawPoints);
                                                            d.closeBox(f);
                                                        }}}));

// The button says Stop exactly while the timer draws.
TEST(Dotspray, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Dotspray::program, {
                                       .endings = {working("cmdExit"), closing("Form1")},
                                       .invariants = [](Driver& d) -> std::string {
                                           auto& form = d.form<Form1>();
                                           const bool drawing = d.get(form.Timer1.Enabled);
                                           const std::string caption = d.get(form.cmdDrawPoints.Caption);
                                           return caption == (drawing ? "&Stop" : "&Draw Points")
                                                      ? ""
                                                      : "the button says \"" + caption + "\"";
                                       },
                                   });
}

} // namespace
