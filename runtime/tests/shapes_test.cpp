// The shape and line controls as the user sees them on the screen: each figure in each fill style,
// and a line control shown anew as soon as code moves, widens or recolours it.

#include <forms/forms.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::testing::Black;
using forms::testing::Blue;
using forms::testing::Driver;
using forms::testing::Red;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;

// Two boxes of the same figure: one wider than tall, one taller than wide.
// clang-format off
class frmFigures : public forms::Form {
public:
    frmFigures()
        : Form({.Name = "frmFigures", .Caption = "Figures",
                .Left = 1140, .Top = 1665, .Width = 6000, .Height = 3300, .BackColor = White}) {}
    forms::ShapeControl shpWide{*this, {.Name = "shpWide", .Left = 300, .Top = 300, .Width = 2400, .Height = 1200,
                                        .FillColor = Red}};
    forms::ShapeControl shpTall{*this, {.Name = "shpTall", .Left = 3300, .Top = 300, .Width = 1200, .Height = 2400,
                                        .FillColor = Red}};
    // Default width and colour, from (20, 190) to (120, 200) pixels.
    forms::Line Line1{*this, {.Name = "Line1", .X1 = 300, .Y1 = 2850, .X2 = 1800, .Y2 = 3000}};
};
// clang-format on

const forms::Program figuresProgram{.Title = "Figures", .StartUpForm = forms::startUpForm<frmFigures>};

struct Box {
    double left, top, width, height; // pixels
};

// Where a pixel's middle lies from the figure's outline, in pixels: below 0 inside, above 0 outside;
// NAN where the figure leaves it open (the corners of a rounded figure, whose radius is the
// runtime's choice).
using Outline = std::function<double(double x, double y)>;

// The figure of a Shape value in a box, as its table says: square, circle and rounded square take
// the box's smaller side, centred; the others fill the box. The outline runs half a pixel inside.
Outline figureOf(std::int16_t shape, Box box) {
    if (shape == forms::Square || shape == forms::CircleShape || shape == forms::RoundedSquare) {
        const double side = std::min(box.width, box.height);
        box = {box.left + (box.width - side) / 2, box.top + (box.height - side) / 2, side, side};
    }
    const double cx = box.left + box.width / 2;
    const double cy = box.top + box.height / 2;
    const double a = box.width / 2 - 0.5;
    const double b = box.height / 2 - 0.5;
    if (shape == forms::Oval || shape == forms::CircleShape) {
        return [=](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double f = dx * dx / (a * a) + dy * dy / (b * b) - 1;
            const double gradient = 2 * std::hypot(dx / (a * a), dy / (b * b));
            return gradient > 0 ? f / gradient : -std::min(a, b);
        };
    }
    const bool rounded = shape == forms::RoundedRectangle || shape == forms::RoundedSquare;
    const double corner = std::min(box.width, box.height) / 4;
    return [=](double x, double y) -> double {
        const double dx = std::abs(x - cx), dy = std::abs(y - cy);
        if (rounded && dx > a - corner && dy > b - corner && dx < a + 3 && dy < b + 3) return std::nan("");
        return std::max(dx - a, dy - b);
    };
}

bool hasBlackNear(const Snapshot& shot, int x, int y) {
    for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx)
            if (shot.pixel(nx, ny) == Black) return true;
    return false;
}

// The hatching of a fill style, told by which pixels inside the figure are red: along lines of
// equal row, column, x + y or x - y. A style is the union of its families of lines.
struct Hatching {
    bool rows, columns, rising, falling;
};

const std::map<std::int16_t, Hatching> hatchings{
    {forms::HorizontalLines, {true, false, false, false}},
    {forms::VerticalLines, {false, true, false, false}},
    {forms::UpwardDiagonal, {false, false, true, false}},
    {forms::DownwardDiagonal, {false, false, false, true}},
    {forms::Cross, {true, true, false, false}},
    {forms::DiagonalCross, {false, false, true, true}},
};

// The inside of a figure in a fill style: red all over, white all over (the form shows through), or
// red exactly on full lines of the style's families, and both colours present.
void expectFill(const std::vector<std::pair<int, int>>& inside, const Snapshot& shot, std::int16_t fillStyle) {
    ASSERT_GT(inside.size(), 500u);
    int red = 0, white = 0, other = 0;
    for (auto [x, y] : inside) {
        const forms::Color color = shot.pixel(x, y);
        red += color == Red;
        white += color == White;
        other += color != Red && color != White;
    }
    EXPECT_EQ(other, 0) << "pixels inside that are neither the fill's red nor the white form";
    if (fillStyle == forms::Solid) {
        EXPECT_EQ(white, 0) << "a solid fill leaves holes";
        return;
    }
    if (fillStyle == forms::Transparent) {
        EXPECT_EQ(red, 0) << "a transparent fill paints";
        return;
    }
    const Hatching hatching = hatchings.at(fillStyle);
    // A line of a family is full when every inside pixel on it is red; a line is told to be one
    // of the hatching's only when it is long, since a few pixels at the edge of the inside can be
    // red by chance.
    struct Line {
        int pixels = 0;
        bool full = true;
    };
    std::map<int, Line> rows, columns, rising, falling;
    auto mark = [](Line& line, bool isRed) {
        ++line.pixels;
        line.full = line.full && isRed;
    };
    for (auto [x, y] : inside) {
        const bool isRed = shot.pixel(x, y) == Red;
        mark(rows[y], isRed);
        mark(columns[x], isRed);
        mark(rising[x + y], isRed);
        mark(falling[x - y], isRed);
    }
    auto anyFull = [](const std::map<int, Line>& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [](const auto& line) { return line.second.full && line.second.pixels >= 12; });
    };
    EXPECT_EQ(anyFull(rows), hatching.rows) << "full rows";
    EXPECT_EQ(anyFull(columns), hatching.columns) << "full columns";
    EXPECT_EQ(anyFull(rising), hatching.rising) << "full lines rising to the right";
    EXPECT_EQ(anyFull(falling), hatching.falling) << "full lines falling to the right";
    int astray = 0;
    for (auto [x, y] : inside) {
        const bool onLine = (hatching.rows && rows[y].full) || (hatching.columns && columns[x].full) ||
                            (hatching.rising && rising[x + y].full) || (hatching.falling && falling[x - y].full);
        if ((shot.pixel(x, y) == Red) != onLine) ++astray;
    }
    EXPECT_EQ(astray, 0) << "pixels red off the hatching's lines, or white on them";
    EXPECT_GT(white, static_cast<int>(inside.size()) / 3) << "the hatching covers the inside";
}

// What the snapshot shows of the figure in its box: the form's white all round it, an unbroken
// black outline one pixel wide, and the fill inside.
void expectFigure(const Snapshot& shot, std::int16_t shape, std::int16_t fillStyle, Box box) {
    const Outline outline = figureOf(shape, box);
    std::vector<std::pair<int, int>> inside;
    int strayOutside = 0, gaps = 0;
    for (int y = static_cast<int>(box.top) - 3; y < box.top + box.height + 3; ++y) {
        for (int x = static_cast<int>(box.left) - 3; x < box.left + box.width + 3; ++x) {
            const double distance = outline(x + 0.5, y + 0.5);
            if (std::isnan(distance)) continue;
            if (distance > 1.5 && shot.pixel(x, y) != White) ++strayOutside;
            if (distance < -1.5) inside.emplace_back(x, y);
            if (std::abs(distance) < 0.5 && !hasBlackNear(shot, x, y)) ++gaps;
        }
    }
    EXPECT_EQ(strayOutside, 0) << "pixels painted outside the figure";
    EXPECT_EQ(gaps, 0) << "places where the outline is missing";
    expectFill(inside, shot, fillStyle);
    if (shape == forms::RoundedRectangle || shape == forms::RoundedSquare) {
        const double side = std::min(box.width, box.height);
        const double left = shape == forms::RoundedSquare ? box.left + (box.width - side) / 2 : box.left;
        const double top = shape == forms::RoundedSquare ? box.top + (box.height - side) / 2 : box.top;
        EXPECT_EQ(shot.pixel(static_cast<int>(left), static_cast<int>(top)), White) << "the corner is not rounded";
    }
}

struct Figure {
    const char* name;
    std::int16_t shape;
};

void PrintTo(const Figure& figure, std::ostream* out) { *out << figure.name; }

class ShapesFigure : public ::testing::TestWithParam<Figure> {};

TEST_P(ShapesFigure, IsDrawnInItsBoxInEveryFillStyle) {
    runProgram(figuresProgram, [](Driver& d) {
        auto& form = d.form<frmFigures>();
        for (std::int16_t fillStyle = forms::Solid; fillStyle <= forms::DiagonalCross; ++fillStyle) {
            SCOPED_TRACE("FillStyle " + std::to_string(fillStyle));
            d.act([&form, figure = GetParam().shape, fillStyle] {
                for (forms::ShapeControl* shape : {&form.shpWide, &form.shpTall}) {
                    shape->Shape = figure;
                    shape->FillStyle = fillStyle;
                }
            });
            // As the screen shows it once the program is idle: a figure that code changed is
            // drawn anew at once.
            const Snapshot shot = d.onScreen(form);
            {
                SCOPED_TRACE("wider than tall");
                expectFigure(shot, GetParam().shape, fillStyle, {20, 20, 160, 80});
            }
            {
                SCOPED_TRACE("taller than wide");
                expectFigure(shot, GetParam().shape, fillStyle, {220, 20, 80, 160});
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapesFigure,
                         ::testing::Values(Figure{"Rectangle", forms::Rectangle}, Figure{"Square", forms::Square},
                                           Figure{"Oval", forms::Oval}, Figure{"Circle", forms::CircleShape},
                                           Figure{"RoundedRectangle", forms::RoundedRectangle},
                                           Figure{"RoundedSquare", forms::RoundedSquare}),
                         forms::testing::CaseName{});

// Around the line control, below the two figures.
constexpr forms::testing::PixelArea AroundTheLine{0, 120, 220, 100};

int differing(const Snapshot& a, const Snapshot& b, const forms::testing::PixelArea& area) {
    int n = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// How many pixels of the colour each column of the line's run holds.
std::vector<int> thickness(const Snapshot& shot, forms::Color color, int from, int to) {
    std::vector<int> columns;
    for (int x = from; x <= to; ++x)
        columns.push_back(shot.count(color, x, AroundTheLine.top, 1, AroundTheLine.height));
    return columns;
}

TEST(Lines, ALineIsOnePixelWideAndBlackUnlessItsLayoutSaysOtherwise) {
    runProgram(figuresProgram, [](Driver& d) {
        auto& form = d.form<frmFigures>();
        EXPECT_EQ(d.get(form.Line1.BorderWidth), 1);
        EXPECT_EQ(d.get(form.Line1.BorderColor), Black);
        const Snapshot shown = d.onScreen(form);
        EXPECT_EQ(thickness(shown, Black, 25, 115), std::vector<int>(91, 1));
        EXPECT_EQ(shown.ink(White, AroundTheLine), shown.count(Black, AroundTheLine)) << "the line is not all black";
        EXPECT_EQ(shown.pixel(20, 190), Black);
        EXPECT_EQ(shown.pixel(120, 200), Black);
    });
}

// One change of a line that code makes, and what the screen must show at once afterwards.
struct LineChange {
    const char* name;
    void (*change)(forms::Line&);
    void (*expect)(const Snapshot&);
};

void PrintTo(const LineChange& change, std::ostream* out) { *out << change.name; }

class LinesChange : public ::testing::TestWithParam<LineChange> {};

TEST_P(LinesChange, ShowsOnTheScreenAtOnce) {
    runProgram(figuresProgram, [](Driver& d) {
        auto& form = d.form<frmFigures>();
        const Snapshot before = d.onScreen(form);
        d.act([&form] { GetParam().change(form.Line1); });
        const Snapshot shown = d.onScreen(form);
        EXPECT_GT(differing(shown, before, AroundTheLine), 0) << "the screen still shows the line as it was";
        EXPECT_EQ(differing(shown, d.render(form), AroundTheLine), 0)
            << "the screen differs from the line as it now is";
        GetParam().expect(shown);
    });
}

INSTANTIATE_TEST_SUITE_P(Lines, LinesChange,
                         ::testing::Values(LineChange{"X1", [](forms::Line& line) { line.X1 = 1200; },
                                                      [](const Snapshot& s) {
                                                          EXPECT_EQ(s.count(Black, 0, 120, 79, 100), 0);
                                                          EXPECT_EQ(s.pixel(80, 190), Black);
                                                      }},
                                           LineChange{"Y1", [](forms::Line& line) { line.Y1 = 2400; },
                                                      [](const Snapshot& s) {
                                                          EXPECT_EQ(s.pixel(20, 160), Black);
                                                          EXPECT_EQ(s.pixel(20, 190), White);
                                                      }},
                                           LineChange{"X2", [](forms::Line& line) { line.X2 = 900; },
                                                      [](const Snapshot& s) {
                                                          EXPECT_EQ(s.count(Black, 62, 120, 158, 100), 0);
                                                          EXPECT_EQ(s.pixel(60, 200), Black);
                                                      }},
                                           LineChange{"Y2", [](forms::Line& line) { line.Y2 = 2100; },
                                                      [](const Snapshot& s) {
                                                          EXPECT_EQ(s.pixel(120, 140), Black);
                                                          EXPECT_EQ(s.pixel(120, 200), White);
                                                      }},
                                           LineChange{"BothEndsSwapped",
                                                      [](forms::Line& line) {
                                                          line.X1 = 1800;
                                                          line.X2 = 300;
                                                      },
                                                      [](const Snapshot& s) {
                                                          EXPECT_EQ(s.pixel(20, 200), Black);
                                                          EXPECT_EQ(s.pixel(120, 190), Black);
                                                      }},
                                           LineChange{"BorderWidth", [](forms::Line& line) { line.BorderWidth = 5; },
                                                      [](const Snapshot& s) {
                                                          EXPECT_EQ(thickness(s, Black, 30, 110),
                                                                    std::vector<int>(81, 5));
                                                      }},
                                           LineChange{"BorderColor", [](forms::Line& line) { line.BorderColor = Blue; },
                                                      [](const Snapshot& s) {
                                                          EXPECT_EQ(s.count(Black, AroundTheLine), 0);
                                                          EXPECT_EQ(thickness(s, Blue, 25, 115),
                                                                    std::vector<int>(91, 1));
                                                      }}),
                         forms::testing::CaseName{});

} // namespace
