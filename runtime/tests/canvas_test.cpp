// Drawing on a form as the user sees it: dots, lines, circles and printed text on the surface under
// the controls, kept through resizing and recolouring until Cls.

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

using forms::testing::Blue;
using forms::testing::Driver;
using forms::testing::Green;
using forms::testing::pixels;
using forms::testing::Red;
using forms::testing::runProgram;
using forms::testing::twips;
using forms::testing::White;

// clang-format off
class frmCanvas : public forms::Form {
public:
    frmCanvas()
        : Form({.Name = "frmCanvas", .Caption = "Canvas",
                .Left = 1140, .Top = 1665, .Width = 4500, .Height = 3000, .BackColor = White, .ForeColor = Blue}) {}
    forms::CommandButton cmdIdle{*this, {.Name = "cmdIdle", .Caption = "&Idle", .Left = 3000, .Top = 2400,
                                         .Width = 1215, .Height = 495, .TabIndex = 0}};
};
// clang-format on

const forms::Program canvasProgram{.Title = "Canvas", .StartUpForm = forms::startUpForm<frmCanvas>};

TEST(Canvas, DotOfDrawWidthIsADiscCentredOnItsPixel) {
    runProgram(canvasProgram, [](Driver& d) {
        auto& form = d.form<frmCanvas>();
        d.call([&] {
            form.PSet(150, 150, Red); // one pixel at (10, 10)
            form.DrawWidth = 10;
            form.PSet(900, 600, Green); // a disc around (60, 40)
        });
        const auto shot = d.render(form);
        EXPECT_EQ(shot.pixel(10, 10), Red);
        EXPECT_EQ(shot.count(Red), 1);
        EXPECT_EQ(shot.pixel(60, 40), Green);
        EXPECT_EQ(shot.pixel(56, 40), Green);
        EXPECT_EQ(shot.pixel(60, 36), Green);
        EXPECT_EQ(shot.pixel(66, 40), White);
        EXPECT_NEAR(shot.count(Green), 78, 12); // about pi * 5 * 5
        EXPECT_EQ(d.get(form.CurrentX), 900);
        EXPECT_EQ(d.get(form.CurrentY), 600);
    });
}

// A dot of any width is exactly the pixels whose middles lie within half the width of its centre:
// the middle of the pixel it is set on for an odd width, that pixel's top left corner for an even
// one. Its rows are one to many pixels long, inside the form and cut off by each of its edges (off the
// left edge, a narrow dot leaves nothing).
TEST(Canvas, ADotOfEveryWidthIsThePixelsWithinHalfItsWidthOfItsCentre) {
    const std::vector<int> widths{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 32};
    runProgram(canvasProgram, [&](Driver& d) {
        auto& form = d.form<frmCanvas>();
        const forms::testing::PixelArea button = d.area(form.cmdIdle);
        const auto blank = d.render(form);
        struct Place {
            const char* name;
            int x;
            int y;
        };
        // The bottom right corner is the button's.
        const std::vector<Place> places{{"inside", 100, 80},
                                        {"top left corner", 0, 0},
                                        {"off the left edge", -3, 50},
                                        {"top right corner", blank.width() - 1, 2},
                                        {"bottom left corner", 1, blank.height() - 2}};
        for (const int width : widths) {
            for (const Place& place : places) {
                d.call([&] {
                    form.Cls();
                    form.DrawWidth = static_cast<std::int16_t>(width);
                    form.PSet(twips(place.x), twips(place.y), Red);
                });
                const auto shot = d.render(form);
                const double half = width % 2 == 1 ? 0.5 : 0.0;
                int wrong = 0;
                for (int y = 0; y < shot.height(); ++y) {
                    for (int x = 0; x < shot.width(); ++x) {
                        if (button.contains(x, y)) continue;
                        const double dx = x + 0.5 - (place.x + half);
                        const double dy = y + 0.5 - (place.y + half);
                        const bool inDot = dx * dx + dy * dy < width * width / 4.0;
                        wrong += shot.pixel(x, y) != (inDot ? Red : White);
                    }
                }
                EXPECT_EQ(wrong, 0) << "DrawWidth " << width << ", " << place.name << " at (" << place.x << ", "
                                    << place.y << ")";
            }
        }
    });
}

TEST(Canvas, LinesAndCirclesAreDrawWidthPixelsWide) {
    runProgram(canvasProgram, [](Driver& d) {
        auto& form = d.form<frmCanvas>();
        d.call([&] {
            form.DrawWidth = 4;
            form.Line(300, 300, 1800, 300, Red); // (20, 20) to (120, 20)
            form.Circle(2250, 1500, 600, Green); // centre (150, 100), radius 40
        });
        const auto shot = d.render(form);
        int thickness = 0;
        for (int y = 14; y < 27; ++y) thickness += shot.pixel(70, y) == Red;
        EXPECT_EQ(thickness, 4);
        EXPECT_EQ(shot.pixel(150, 100), White) << "a circle is not filled";
        for (auto [x, y] : {std::pair{190, 100}, std::pair{110, 100}, std::pair{150, 60}, std::pair{150, 140}})
            EXPECT_EQ(shot.pixel(x, y), Green) << x << ", " << y;
        EXPECT_EQ(shot.pixel(150, 55), White);
        EXPECT_EQ(d.get(form.CurrentX), 2250);
    });
}

TEST(Canvas, PrintWritesLineUnderLineFromTheTopLeftAndClsErases) {
    runProgram(canvasProgram, [](Driver& d) {
        auto& form = d.form<frmCanvas>();
        d.call([&] { form.Print("Hello"); });
        const float lineHeight = d.get(form.CurrentY);
        EXPECT_GT(lineHeight, 0);
        EXPECT_EQ(d.get(form.CurrentX), 0);
        d.call([&] { form.Print(42); });
        EXPECT_EQ(d.get(form.CurrentY), 2 * lineHeight);
        const auto shot = d.render(form);
        const int line = static_cast<int>(pixels(lineHeight));
        // Text is smoothed, so its pixels are shades between the ForeColor and the white ground.
        auto inked = [](const forms::testing::Snapshot& s, int top, int height) {
            return 60 * height - s.count(White, 0, top, 60, height);
        };
        EXPECT_GT(inked(shot, 0, line), 20) << "the first line";
        EXPECT_GT(inked(shot, line, line), 10) << "the second line";
        EXPECT_EQ(inked(shot, 2 * line, 100), 0);
        int bluish = 0;
        for (int y = 0; y < line; ++y)
            for (int x = 0; x < 60; ++x)
                if (const forms::Color c = shot.pixel(x, y); (c >> 16 & 0xFF) > (c & 0xFF) + 40) ++bluish;
        EXPECT_GT(bluish, 10) << "in ForeColor";
        d.call([&] { form.Cls(); });
        EXPECT_EQ(inked(d.render(form), 0, 2 * line), 0);
        EXPECT_EQ(d.get(form.CurrentY), 0);
    });
}

// Each line printed, as the form shows it: a number as its number text and a blank, a text as it
// stands, each on a line of its own. Lines that should look the same are compared pixel by pixel;
// where a text starts tells whether a blank went in front of it.
TEST(Canvas, PrintWritesANumberAsItsNumberTextAndATextAloneEachOnItsOwnLine) {
    runProgram(canvasProgram, [](Driver& d) {
        auto& form = d.form<frmCanvas>();
        const std::vector<forms::Variant> items{42, " 42 ", "42", "abc", " abc", -7, "-7 ", 3.5, " 3.5 ", ""};
        std::vector<float> after;
        for (const forms::Variant& item : items) {
            d.call([&] { form.Print(item); });
            after.push_back(d.get(form.CurrentY));
            EXPECT_EQ(d.get(form.CurrentX), 0) << item.toText();
        }
        const float lineHeight = after.front();
        ASSERT_GT(lineHeight, 0);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(after[i], lineHeight * static_cast<float>(i + 1)) << "after " << i + 1 << " lines";
        const auto shot = d.render(form);
        const int line = static_cast<int>(pixels(lineHeight));
        const auto lineArea = [&](int k) { return forms::testing::PixelArea{0, k * line, 200, line}; };
        const auto sameLines = [&](int a, int b) {
            int differing = 0;
            for (int y = 0; y < line; ++y)
                for (int x = 0; x < 200; ++x) differing += shot.pixel(x, a * line + y) != shot.pixel(x, b * line + y);
            return differing == 0;
        };
        // The first column with ink on a line.
        const auto inkStarts = [&](int k) {
            for (int x = 0; x < 200; ++x)
                if (shot.ink(White, {x, k * line, 1, line}) > 0) return x;
            return -1;
        };
        for (int k = 0; k < static_cast<int>(items.size()) - 1; ++k)
            EXPECT_GT(shot.ink(White, lineArea(k)), 0) << "line " << k;
        EXPECT_TRUE(sameLines(0, 1)) << "42 prints as \" 42 \"";
        EXPECT_FALSE(sameLines(0, 2)) << "the blank in front of a number shows";
        EXPECT_TRUE(sameLines(5, 6)) << "-7 prints as \"-7 \"";
        EXPECT_TRUE(sameLines(7, 8)) << "3.5 prints as \" 3.5 \"";
        EXPECT_LT(inkStarts(3), inkStarts(4)) << "a text prints with no blank in front";
        EXPECT_LE(inkStarts(3), 2);
        EXPECT_LE(inkStarts(2), 2) << "a number's digits as a text print from the left edge";
        EXPECT_EQ(shot.ink(White, lineArea(static_cast<int>(items.size()) - 1)), 0) << "an empty text prints nothing";
    });
}

TEST(Canvas, DrawingIsKeptThroughResizingAndANewBackColor) {
    runProgram(canvasProgram, [](Driver& d) {
        auto& form = d.form<frmCanvas>();
        d.call([&] {
            form.DrawWidth = 6;
            form.PSet(3900, 300, Red); // near the right edge, at (260, 20)
        });
        d.resize(form, 2000, 2000);
        d.resize(form, 6000, 4000);
        d.call([&] { form.BackColor = 0x0000FFFF; });
        const auto shot = d.render(form);
        EXPECT_EQ(shot.pixel(260, 20), Red);
        EXPECT_EQ(shot.pixel(100, 150), 0x0000FFFF);
    });
}

// The surface is made at the window's size when drawing starts, whatever sizes the window had
// before; it grows with the window only as far as the desktop reaches; and once the window stays
// smaller it gives the rest back, keeping what is drawn inside the window.
TEST(Canvas, TheSurfaceFollowsTheWindowWithinTheDesktop) {
    runProgram(canvasProgram, [](Driver& d) {
        auto& form = d.form<frmCanvas>();
        const auto [desktop, ratio] = d.read([&form] {
            const QWidget& client = forms::seam::clientOf(form);
            return std::pair(client.screen()->virtualSize(), client.devicePixelRatioF());
        });
        // What an image of so many logical pixels takes at the window's ratio.
        const auto bytesFor = [ratio](double width, double height) {
            return static_cast<std::int64_t>(std::ceil(width * ratio) * std::ceil(height * ratio) * 4);
        };
        const auto surfaceBytes = [&d, &form] { return d.read([&form] { return forms::seam::surfaceBytes(form); }); };
        const float huge = twips(16000.0f);

        d.resize(form, huge, huge);
        d.resize(form, 4500, 3000);
        d.call([&] {
            form.DrawWidth = 4;
            form.PSet(150, 150, Red); // at (10, 10)
        });
        EXPECT_EQ(surfaceBytes(), bytesFor(300, 200)) << "the surface was made at a size the window had before";

        d.resize(form, huge, huge);
        EXPECT_GT(surfaceBytes(), bytesFor(300, 200));
        EXPECT_LE(surfaceBytes(), bytesFor(desktop.width(), desktop.height())) << "the surface outgrew the desktop";

        d.resize(form, 4500, 3000);
        EXPECT_TRUE(d.waitUntil([&form, &bytesFor] { return forms::seam::surfaceBytes(form) <= bytesFor(300, 200); }))
            << "the surface kept " << surfaceBytes() << " bytes for a window of 300 x 200";
        EXPECT_EQ(d.render(form).pixel(10, 10), Red) << "the drawing inside the window went with the rest";
    });
}

// A window asked to be larger than the desktop, by the user's resizing or by the program, stops at
// the desktop's extent: beyond it the window would show nothing, and its backing store would cost a
// gigabyte at 16000 pixels square.
TEST(Canvas, NoWindowOutgrowsTheDesktop) {
    struct Way {
        const char* name;
        std::function<void(Driver&, frmCanvas&)> ask;
    };
    const float huge = twips(16000.0f);
    const std::vector<Way> ways{
        {"the user's resizing", [huge](Driver& d, frmCanvas& form) { d.resize(form, huge, huge); }},
        {"the program",
         [huge](Driver& d, frmCanvas& form) {
             d.call([&form, huge] {
                 form.Width = huge;
                 form.Height = huge;
             });
         }},
    };
    for (const Way& way : ways) {
        runProgram(canvasProgram, [&way](Driver& d) {
            auto& form = d.form<frmCanvas>();
            const QSize desktop = d.read([&form] { return forms::seam::clientOf(form).screen()->virtualSize(); });
            way.ask(d, form);
            const QSize window = d.read([&form] { return forms::seam::windowOf(form).size(); });
            EXPECT_LE(window.width(), desktop.width()) << way.name;
            EXPECT_LE(window.height(), desktop.height()) << way.name;
            EXPECT_GT(d.get(form.ScaleWidth), 4500) << way.name << ": the window did not grow at all";
            EXPECT_GT(d.get(form.ScaleHeight), 3000) << way.name << ": the window did not grow at all";
        });
    }
}

// A thin circle shows the pixels that the painter gives a circle on the same whole-pixel square, at
// every radius, and where the form's edges cut it off. The controls are not in the way: the button
// lies where no ring reaches.
TEST(Canvas, AThinCircleHasThePaintersPixelsAtEveryRadius) {
    struct Centre {
        int x;
        int y;
        std::vector<int> radii;
    };
    std::vector<int> every;
    for (int r = 1; r <= 95; ++r) every.push_back(r);
    const std::vector<int> some{1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
    const std::vector<Centre> centres{{100, 80, every}, {0, 0, some}, {-20, 50, some}, {290, 195, some}};
    runProgram(canvasProgram, [&](Driver& d) {
        auto& form = d.form<frmCanvas>();
        const forms::testing::PixelArea button = d.area(form.cmdIdle);
        for (const Centre& centre : centres) {
            for (int r : centre.radii) {
                d.call([&] {
                    form.Cls();
                    form.Circle(twips(centre.x), twips(centre.y), twips(r), Red);
                });
                const auto shot = d.render(form);
                QImage painted(shot.width(), shot.height(), QImage::Format_RGB32);
                painted.fill(Qt::white);
                QPainter(&painted).drawEllipse(QRect(centre.x - r, centre.y - r, 2 * r, 2 * r));
                int wrong = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        if (!button.contains(x, y) &&
                            shot.pixel(x, y) != (painted.pixel(x, y) == 0xFFFFFFFF ? White : Red))
                            ++wrong;
                EXPECT_EQ(wrong, 0) << "radius " << r << " round (" << centre.x << ", " << centre.y << ")";
            }
        }
    });
}

// A handler that draws a hundred dots puts them on the screen in one update, once it has returned:
// when the first repaint comes, no drawing waits for a later one.
TEST(Canvas, AHundredDotsOfOneHandlerReachTheScreenInOneUpdate) {
    runProgram(canvasProgram, [](Driver& d) {
        auto& form = d.form<frmCanvas>();
        int repaints = 0;
        bool waitingAfterFirst = false;
        d.watchRepaints(form, [&](const forms::testing::Snapshot&) {
            if (++repaints == 1) waitingAfterFirst = forms::seam::drawingWaits(form);
        });
        d.call([&] {
            form.DrawWidth = 10;
            // Ten rows of ten dots, apart and clear of the button.
            for (int point = 0; point < 100; ++point)
                form.PSet(150 + 450 * (point % 10), 150 + 225 * (point / 10), Red);
            EXPECT_EQ(repaints, 0) << "a dot reached the screen while the handler drew";
        });
        ASSERT_TRUE(d.waitUntil([&] { return repaints > 0 && !forms::seam::drawingWaits(form); }));
        EXPECT_EQ(repaints, 1);
        EXPECT_FALSE(waitingAfterFirst) << "the first repaint left dots for a later one";
        // The screen shows all that the form has drawn.
        const int drawn = d.render(form).count(Red);
        EXPECT_GT(drawn, 100 * 70);
        EXPECT_EQ(d.onScreen(form).count(Red), drawn);
    });
}

} // namespace
