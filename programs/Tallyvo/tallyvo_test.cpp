#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using forms::testing::anyContains;
using forms::testing::Black;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Tallyvo::Form1;

constexpr int Count = 1000;
constexpr float FixedX = 3240;
constexpr float FixedY = 1800;

struct Point {
    float x;
    float y;
};

// One repaint as the user saw it: the label's caption, the line's ends, and what the pixels showed.
struct Step {
    std::string caption;
    Point fixed;
    Point free;
    bool labelCentred;
    bool lineAsItsEnds;
};

// The ink of the label's text lies in the middle of the label, inside its border.
bool inkCentred(const Snapshot& shot, const PixelArea& label) {
    constexpr int border = 3;
    int leftmost = label.left + label.width;
    int rightmost = -1;
    for (int y = label.top + border; y < label.top + label.height - border; ++y)
        for (int x = label.left + border; x < label.left + label.width - border; ++x)
            if (shot.pixel(x, y) != White) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    if (rightmost < 0) return false;
    const double middle = (leftmost + rightmost + 1) / 2.0;
    return std::abs(middle - (label.left + label.width / 2.0)) <= 2.0;
}

int inkOutside(const Snapshot& shot, const std::vector<PixelArea>& controls, PixelArea within) {
    int ink = within.width * within.height - shot.count(White, within.left, within.top, within.width, within.height);
    for (const PixelArea& c : controls) {
        const int left = std::max(c.left, within.left), top = std::max(c.top, within.top);
        const int right = std::min(c.left + c.width, within.left + within.width);
        const int bottom = std::min(c.top + c.height, within.top + within.height);
        if (right > left && bottom > top)
            ink -= (right - left) * (bottom - top) - shot.count(White, left, top, right - left, bottom - top);
    }
    return ink;
}

// Some black pixel lies within a pixel of the point, or the point is under a control.
bool blackNear(const Snapshot& shot, double x, double y, const std::vector<PixelArea>& controls) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (anyContains(controls, px, py)) return true;
    return shot.count(Black, px - 1, py - 1, 3, 3) > 0;
}

// Outside the controls the window is white but for a one-pixel black line between the two ends:
// black all along it, and no ink outside its bounding box.
bool showsLine(const Snapshot& shot, Point a, Point b, const std::vector<PixelArea>& controls) {
    const int left = static_cast<int>(pixels(std::min(a.x, b.x))) - 2,
              top = static_cast<int>(pixels(std::min(a.y, b.y))) - 2;
    const PixelArea box{std::max(0, left), std::max(0, top),
                        std::min(shot.width(), static_cast<int>(pixels(std::max(a.x, b.x))) + 3) - std::max(0, left),
                        std::min(shot.height(), static_cast<int>(pixels(std::max(a.y, b.y))) + 3) - std::max(0, top)};
    if (inkOutside(shot, controls, {0, 0, shot.width(), shot.height()}) != inkOutside(shot, controls, box))
        return false;
    const double length = std::hypot(pixels(b.x - a.x), pixels(b.y - a.y));
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        if (!blackNear(shot, pixels(a.x + t * (b.x - a.x)), pixels(a.y + t * (b.y - a.y)), controls)) return false;
    }
    // One pixel wide: about one pixel of ink for each pixel of length, never a thick stroke.
    return inkOutside(shot, controls, box) <= 2 * length + 4;
}

std::vector<PixelArea> controlAreas(Driver& d, Form1& form) {
    return {d.area(form.lblCounter), d.area(form.cmdStart), d.area(form.cmdExit)};
}

// Judges a step by what the screen showed once its repaint was done.
void judge(Step& step, const Snapshot& shown, const std::vector<PixelArea>& controls) {
    step.labelCentred = inkCentred(shown, controls.front());
    step.lineAsItsEnds = showsLine(shown, step.fixed, step.free, controls);
}

// Records every repaint of the window; the count repaints once a pass, and nothing else runs
// meanwhile. A repaint is judged by the screen as the next one begins, the last one at the end.
class StepWatch {
public:
    StepWatch(Driver& d, Form1& form, std::function<void(std::size_t)> during = {})
        : driver_(d), form_(form), controls_(controlAreas(d, form)) {
        d.watchRepaints(form, [this, during](const Snapshot& shown) {
            if (!steps.empty()) judge(steps.back(), shown, controls_);
            steps.push_back({form_.lblCounter.Caption,
                             {form_.Line1.X1, form_.Line1.Y1},
                             {form_.Line1.X2, form_.Line1.Y2},
                             false,
                             false});
            if (during) during(steps.size());
        });
    }
    // Once the program rests again.
    void judgeLast() {
        if (!steps.empty()) judge(steps.back(), driver_.onScreen(form_), controls_);
    }

    std::vector<Step> steps;

private:
    Driver& driver_;
    Form1& form_;
    std::vector<PixelArea> controls_;
};

// The free end's places, pass by pass, for counts that take the sequence from its start.
std::vector<Point> expectedEnds(int counts, float width, float height) {
    forms::testing::FreshRandomSequence numbers;
    std::vector<Point> ends;
    for (std::size_t i = 0; i < static_cast<std::size_t>(2 * Count * counts); i += 2)
        ends.push_back({width * numbers[i], height * numbers[i + 1]});
    return ends;
}

// The steps show counts of 1 to 1000, one after the other, each centred in the label, with the line
// from its fixed end to the place the generator's sequence gives.
void expectCounts(const std::vector<Step>& steps, int counts) {
    const std::vector<Point> ends = expectedEnds(counts, 6690, 3960);
    // A pressed button repaints too, before and between counts; those repaints show no new step.
    std::vector<Step> shown;
    for (const Step& step : steps)
        if (!step.caption.empty() && (shown.empty() || step.caption != shown.back().caption)) shown.push_back(step);
    ASSERT_EQ(shown.size(), ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const Step& step = shown[i];
        ASSERT_EQ(step.caption, " " + std::to_string(i % Count + 1));
        EXPECT_TRUE(step.labelCentred);
        EXPECT_EQ(step.fixed.x, FixedX);
        EXPECT_EQ(step.fixed.y, FixedY);
        EXPECT_EQ(step.free.x, ends[i].x);
        EXPECT_EQ(step.free.y, ends[i].y);
        EXPECT_GE(step.free.x, 0);
        EXPECT_LT(step.free.x, 6690);
        EXPECT_GE(step.free.y, 0);
        EXPECT_LT(step.free.y, 3960);
        EXPECT_TRUE(step.lineAsItsEnds);
    }
}

TEST(Tallyvo, StartsWithAnEmptyLabelAndTheLineAtItsLayoutPlace) {
    runProgram(Tallyvo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.focused(), "cmdExit");
        EXPECT_EQ(d.get(form.Caption), "The Tallyvo Program");
        EXPECT_EQ(d.get(form.lblCounter.Caption), "");
        EXPECT_EQ(d.get(form.Line1.X1), 3240);
        EXPECT_EQ(d.get(form.Line1.Y1), 1800);
        EXPECT_EQ(d.get(form.Line1.X2), 4440);
        EXPECT_EQ(d.get(form.Line1.Y2), 2280);
        // The line control's defaults: one pixel wide, black.
        EXPECT_EQ(d.get(form.Line1.BorderWidth), 1);
        EXPECT_EQ(d.get(form.Line1.BorderColor), Black);
        EXPECT_TRUE(showsLine(d.render(form), {3240, 1800}, {4440, 2280}, controlAreas(d, form)));
        EXPECT_EQ(d.get(form.ScaleWidth), 6690);
        EXPECT_EQ(d.get(form.ScaleHeight), 3960);
    });
}

TEST(Tallyvo, AWatchedCountShowsEveryNumberAndMovesTheFreeEndAlongTheSequence) {
    runProgram(Tallyvo::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        StepWatch watch(d, form);
        d.click(form.cmdStart);
        watch.judgeLast();
        EXPECT_EQ(d.get(form.lblCounter.Caption), " 1000");
        EXPECT_EQ(d.read([] { return forms::testing::randomNumbersTaken(); }), 2u * Count);
        EXPECT_FALSE(d.ended());
        expectCounts(watch.steps, 1);
    });
}

TEST(Tallyvo, AStartPressedDuringTheCountWaitsAndThenCountsAgainFromOne) {
    runProgram(Tallyvo::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        StepWatch watch(d, form, [&form](std::size_t repaints) {
            if (repaints == 10) forms::testing::queueClick(form.cmdStart);
        });
        d.click(form.cmdStart);
        watch.judgeLast();
        EXPECT_EQ(d.get(form.lblCounter.Caption), " 1000");
        EXPECT_FALSE(d.ended());
        // The line goes on from where the first count left it: the second count takes the next 2000 numbers.
        expectCounts(watch.steps, 2);
    });
}

// Input given during the count that ends the program: it waits until the count has shown 1000.
struct WaitingEnd {
    const char* name;
    void (*give)(Form1&);
};

class TallyvoEndsAfterTheCount : public ::testing::TestWithParam<WaitingEnd> {};

TEST_P(TallyvoEndsAfterTheCount, WhenTheWaitingInputIsHandled) {
    std::vector<Step> steps;
    const int status = runProgram(Tallyvo::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        StepWatch watch(d, form, [&form](std::size_t repaints) {
            if (repaints == 10) GetParam().give(form);
        });
        d.click(form.cmdStart);
        EXPECT_TRUE(d.waitForEnd());
        steps = watch.steps;
    });
    EXPECT_EQ(status, 0);
    // Every repaint after the input was given still belongs to the count, up to its end.
    ASSERT_GE(steps.size(), 10u);
    EXPECT_EQ(steps.back().caption, " 1000");
    EXPECT_GE(steps.size(), static_cast<std::size_t>(Count));
}

INSTANTIATE_TEST_SUITE_P(Tallyvo, TallyvoEndsAfterTheCount,
                         ::testing::Values(WaitingEnd{"ExitClicked",
                                                      [](Form1& f) { forms::testing::queueClick(f.cmdExit); }},
                                           WaitingEnd{"CloseBox", [](Form1& f) { forms::testing::queueCloseBox(f); }}),
                         forms::testing::CaseName{});

// In slow motion each Refresh lasts, and the screen shows the count going by: the label's picture
// changes look after look, and all of it before the count reaches 1000. At full speed the count is
// over before anyone, the test included, can look.
TEST(Tallyvo, InSlowMotionTheLabelShowsTheCountGoingByBeforeAThousand) {
    const forms::testing::SlowMotion slow(10);
    runProgram(Tallyvo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const PixelArea label = d.area(form.lblCounter);
        d.click(form.cmdStart);
        EXPECT_EQ(changesSeen(d, form, label, 3), 3) << "the label did not show the count going by";
        EXPECT_NE(d.get(form.lblCounter.Caption), " 1000") << "the count was over before the looks";
    });
}

FORMS_ENDINGS_TEST(Tallyvo, TallyvoEnds, Form1, forms::testing::exitEndings(&Form1::cmdExit));

TEST(Tallyvo, AltSStartsTheCount) {
    runProgram(Tallyvo::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.accessKey('s');
        EXPECT_EQ(d.get(form.lblCounter.Caption), " 1000");
    });
}

// Between events a count is either not begun or over; the line's fixed end never moves, and it
// keeps the line control's default width and colour.
TEST(Tallyvo, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Tallyvo::program, {
                              .endings = {forms::testing::working("cmdExit"), forms::testing::closing("Form1")},
                              .invariants = [](Driver& d) -> std::string {
                                  auto& form = d.form<Form1>();
                                  const std::string caption = d.get(form.lblCounter.Caption);
                                  if (caption != "" && caption != " 1000")
                                      return "the label shows \"" + caption + "\" between events";
                                  if (d.get(form.Line1.X1) != FixedX || d.get(form.Line1.Y1) != FixedY)
                                      return "the fixed end moved";
                                  if (d.get(form.Line1.X2) < 0 || d.get(form.Line1.Y2) < 0)
                                      return "the free end left the window";
                                  if (d.get(form.Line1.BorderWidth) != 1 || d.get(form.Line1.BorderColor) != Black)
                                      return "the line lost its default width or colour";
                                  return "";
                              },
                              // Each press of Start is a count of a thousand repaints.
                              .eventsPerSeed = 400,
                          });
}

} // namespace
