// Drawing on a screen of device pixel ratio 2: dots, circles and printing are drawn with the
// screen's own pixels, twice as many each way as at a ratio of 1, never a coarser image enlarged;
// and the drawing is kept when its window moves to a screen of another ratio. The tests run on two
// offscreen screens: the first, where windows open, of ratio 2, and one of ratio 1.

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/testing.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

namespace {

using forms::testing::Blue;
using forms::testing::Driver;
using forms::testing::Green;
using forms::testing::PixelArea;
using forms::testing::Red;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;

// A white form of 446 x 264 pixels at a ratio of 1 that draws 10 pixels wide in red: a press draws a
// ring of 600 twips round the pointer, then a green one of 300.
// clang-format off
class frmDrawing : public forms::Form {
public:
    frmDrawing()
        : Form({.Name = "frmDrawing", .Caption = "Drawing",
                .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF,
                .ForeColor = 0x000000FF, .DrawWidth = 10}) {
        MouseDown = [this](std::int16_t, std::int16_t, float x, float y) {
            Circle(x, y, 600, Red);
            Circle(x, y, 300, Green);
        };
    }
};
// clang-format on

const forms::Program drawingProgram{.Title = "Drawing", .StartUpForm = forms::startUpForm<frmDrawing>};

double ratioOf(Driver& d, const forms::Form& form) {
    return d.read([&form] { return forms::seam::clientOf(form).devicePixelRatioF(); });
}

// The image pixels of a dot of DrawWidth 10 at the ratio: those whose middles lie within 5 times
// the ratio of the top left corner of the pixel (px, py) the point falls in, that corner being at
// ratio times (px, py). At ratio 1 that is the 10-pixel dot every other test of dots knows.
bool inDot(int ratio, int px, int py, int x, int y) {
    const int dx = 2 * (x - ratio * px) + 1;
    const int dy = 2 * (y - ratio * py) + 1;
    return dx * dx + dy * dy < 100 * ratio * ratio;
}

int dotPixels(int ratio) {
    int count = 0;
    for (int y = -10 * ratio; y <= 10 * ratio; ++y)
        for (int x = -10 * ratio; x <= 10 * ratio; ++x) count += inDot(ratio, 0, 0, x, y);
    return count;
}

// Aligned squares of 2 x 2 image pixels that show some of the colour but are not all of it: an
// image of half the pixels enlarged has none, drawing at the screen's own pixels has them all
// round the edges of what it draws.
struct Squares {
    int touched = 0; // squares with some pixel of the colour
    int mixed = 0;   // of those, squares with some pixel of another colour
};

Squares squaresOf(const Snapshot& shot, const PixelArea& area, const std::function<bool(forms::Color)>& ink) {
    Squares squares;
    for (int y = area.top & ~1; y + 1 < area.top + area.height; y += 2) {
        for (int x = area.left & ~1; x + 1 < area.left + area.width; x += 2) {
            const int inked = ink(shot.pixel(x, y)) + ink(shot.pixel(x + 1, y)) + ink(shot.pixel(x, y + 1)) +
                              ink(shot.pixel(x + 1, y + 1));
            if (inked == 0) continue;
            ++squares.touched;
            if (inked < 4) ++squares.mixed;
        }
    }
    return squares;
}

// Dots of DrawWidth 10 are 20 image pixels across, each exactly the dot of the doubled
// geometry: about four times the pixels of a dot at ratio 1, with its edge drawn pixel by pixel.
TEST(Scale, ADotOfDrawWidthTenIsTwentyPixelsAcross) {
    runProgram(drawingProgram, [](Driver& d) {
        auto& form = d.form<frmDrawing>();
        ASSERT_EQ(ratioOf(d, form), 2.0) << "the window did not open on the screen of ratio 2";
        ASSERT_EQ(d.get(form.DrawWidth), 10);
        // Points within a pixel, not on its corner: (100, 60) and (250, 200) after flooring.
        d.call([&form] {
            form.PSet(1507, 907, Red);
            form.PSet(3751, 3014, Red);
        });
        const Snapshot shot = d.render(form);
        ASSERT_EQ(shot.width(), 2 * 446);
        ASSERT_EQ(shot.height(), 2 * 264);
        int wrong = 0;
        int red = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const bool want = inDot(2, 100, 60, x, y) || inDot(2, 250, 200, x, y);
                const forms::Color colour = shot.pixel(x, y);
                red += colour == Red;
                if ((colour == Red) != want && ++wrong <= 5)
                    ADD_FAILURE() << "image pixel (" << x << ", " << y << ") is " << std::hex << colour;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(red, 2 * dotPixels(2));
        const double times = static_cast<double>(dotPixels(2)) / dotPixels(1);
        EXPECT_GT(times, 3.8);
        EXPECT_LT(times, 4.2);
        const Squares squares = squaresOf(shot, {180, 100, 40, 40}, [](forms::Color c) { return c == Red; });
        EXPECT_GT(squares.mixed, 0) << "the dot's edge is made of 2 x 2 squares";
    });
}

// The rings of a press, 600 and 300 twips round the pointer, DrawWidth 10: at ratio 2 their radii are
// 80 and 40 image pixels and their lines 20 pixels thick, the edges drawn pixel by pixel.
TEST(Scale, CirclesHaveTwiceTheRadiusAndWidthInTheScreensPixels) {
    runProgram(drawingProgram, [](Driver& d) {
        auto& form = d.form<frmDrawing>();
        d.click(form, 3000, 1950); // the pixel (200, 130)
        const Snapshot shot = d.render(form);
        // Along the row through the centre, right of it: green from 30 to 50 image pixels out, red
        // from 70 to 90, give or take the pixel the painter rounds to.
        const auto runOf = [&](forms::Color colour) {
            int first = -1, last = -1;
            for (int x = 400; x < shot.width(); ++x) {
                if (shot.pixel(x, 260) != colour) continue;
                if (first < 0) first = x;
                last = x;
            }
            return std::pair{first - 400, last - 400 + 1};
        };
        const auto [greenFrom, greenTo] = runOf(Green);
        const auto [redFrom, redTo] = runOf(Red);
        EXPECT_NEAR(greenFrom, 30, 1.5);
        EXPECT_NEAR(greenTo, 50, 1.5);
        EXPECT_NEAR(redFrom, 70, 1.5);
        EXPECT_NEAR(redTo, 90, 1.5);
        const Squares squares = squaresOf(shot, {300, 160, 200, 200}, [](forms::Color c) { return c == Red; });
        EXPECT_GT(squares.mixed, squares.touched / 20) << squares.mixed << " of " << squares.touched;

        // A thin circle, DrawWidth 1, is a line 2 image pixels thick.
        d.call([&form] {
            form.DrawWidth = 1;
            form.Circle(3000, 1950, 1200, Blue);
        });
        const Snapshot thin = d.render(form);
        int blue = 0;
        for (int x = 400; x < thin.width(); ++x) blue += thin.pixel(x, 260) == Blue;
        EXPECT_EQ(blue, 2) << "image pixels of the thin circle on the row through its centre";
    });
}

// Eight lines of print, in the screen's pixels: the letters' edges are not 2 x 2 squares.
TEST(Scale, PrintedTextIsDrawnInTheScreensPixels) {
    runProgram(drawingProgram, [](Driver& d) {
        auto& form = d.form<frmDrawing>();
        d.call([&form] {
            for (int line = 0; line < 8; ++line)
                form.Print("Printed(" + forms::numberText(line) + ")=Line " + forms::numberText(line));
        });
        const Snapshot shot = d.render(form);
        const PixelArea text{0, 0, shot.width() / 2, shot.height() / 2};
        const forms::Color ground = shot.pixel(shot.width() - 2, 2);
        const Squares squares = squaresOf(shot, text, [ground](forms::Color c) { return c != ground; });
        ASSERT_GT(squares.touched, 100) << "nothing printed";
        EXPECT_GT(squares.mixed, squares.touched / 4) << squares.mixed << " of " << squares.touched;
    });
}

// Moved to the screen of ratio 1 the drawing is kept at that screen's pixels, and moved back it is
// kept again: each dot's middle keeps its colour.
TEST(Scale, TheDrawingIsKeptOnAScreenOfAnotherRatio) {
    runProgram(drawingProgram, [](Driver& d) {
        auto& form = d.form<frmDrawing>();
        d.call([&form] {
            form.PSet(1507, 907, Red);
            form.PSet(3751, 3014, 0x00FF0000);
        });
        const auto moveTo = [&](int screen) {
            d.call([&form, screen] {
                forms::seam::windowOf(form).windowHandle()->setScreen(QGuiApplication::screens().at(screen));
            });
            const double ratio = screen == 0 ? 2.0 : 1.0;
            EXPECT_TRUE(
                d.waitUntil([&form, ratio] { return forms::seam::clientOf(form).devicePixelRatioF() == ratio; }));
        };
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        moveTo(1);
        Snapshot shot = d.render(form);
        EXPECT_EQ(shot.width(), 446);
        EXPECT_EQ(shot.pixel(100, 60), Red);
        EXPECT_EQ(shot.pixel(250, 200), 0x00FF0000);
        EXPECT_EQ(shot.pixel(120, 60), White);
        moveTo(0);
        shot = d.render(form);
        EXPECT_EQ(shot.width(), 892);
        EXPECT_EQ(shot.pixel(200, 120), Red);
        EXPECT_EQ(shot.pixel(500, 400), 0x00FF0000);
        EXPECT_EQ(shot.pixel(240, 120), White);
        // Drawing goes on at the ratio it is shown at.
        d.call([&form] { form.PSet(1507, 1507, Red); });
        shot = d.render(form);
        EXPECT_EQ(shot.pixel(200, 200), Red);
    });
}

} // namespace
