#include "Form1.h"
#include "program.h"

#include <forms/testing.h>
#include <forms/trace_file.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using forms::testing::differingPixels;
using forms::testing::Driver;
using forms::testing::Hold;
using forms::testing::PixelArea;
using forms::testing::queueClick;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Haltera::Form1;

// The count the label shows: 0 while empty; a count shows as its number text, " 1" to " 1000".
int shown(const std::string& caption) {
    if (caption.empty()) return 0;
    const bool numberText = caption.size() >= 2 && caption[0] == ' ' && caption[1] != '0' &&
                            caption.find_first_not_of("0123456789", 1) == std::string::npos;
    if (!numberText) {
        ADD_FAILURE() << "the label shows \"" << caption << "\", not a count";
        return -1;
    }
    return std::stoi(caption.substr(1));
}

int shown(Driver& d, Form1& form) { return shown(d.get(form.lblProgress.Caption)); }

bool counting(Driver& d, Form1& form) { return !d.get(form.cmdStart.Enabled); }

// Watches the program while a count runs: the label only ever moves forward, and the buttons show
// a count running until it has ended. Gives the last count shown.
int watchUntilCountEnds(Driver& d, Form1& form) {
    int last = 0;
    while (counting(d, form)) {
        EXPECT_TRUE(d.get(form.cmdStop.Enabled) || !counting(d, form));
        const int now = shown(d, form);
        EXPECT_GE(now, last) << "the count went backwards";
        last = now;
    }
    return shown(d, form);
}

void expectResting(Driver& d, Form1& form) {
    EXPECT_TRUE(d.get(form.cmdStart.Enabled));
    EXPECT_FALSE(d.get(form.cmdStop.Enabled));
}

// Holds the count on the first pass whose label shows at least the given count. Armed before the
// count starts, so that the test acts on that pass however late its own thread comes.
Hold holdAtCount(Driver& d, Form1& form, int count) {
    return d.holdWhen([&form, count] { return shown(form.lblProgress.Caption) >= count; });
}

TEST(Haltera, StartsRestingWithAnEmptyLabelAndTheFocusOnExit) {
    runProgram(Haltera::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.focused(), "cmdExit");
        EXPECT_EQ(d.get(form.Caption), "The Haltera Program");
        EXPECT_EQ(d.get(form.lblProgress.Caption), "");
        expectResting(d, form);
        // Stop does nothing while no count runs.
        d.click(form.cmdStop);
        EXPECT_EQ(d.get(form.lblProgress.Caption), "");
        expectResting(d, form);
    });
}

TEST(Haltera, ACountLeftAloneEndsOnAThousandAndRestsAgain) {
    runProgram(Haltera::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        Hold running = holdAtCount(d, form, 1);
        d.click(form.cmdStart);
        ASSERT_TRUE(running.wait()) << "the count never showed";
        EXPECT_TRUE(counting(d, form));
        EXPECT_TRUE(d.get(form.cmdStop.Enabled));
        const int before = shown(d, form);
        EXPECT_GE(before, 1);
        EXPECT_LT(before, 1000);
        // Start is disabled while the count runs: a click does not start it again.
        d.click(form.cmdStart);
        EXPECT_GE(shown(d, form), before);
        running.release();
        EXPECT_EQ(watchUntilCountEnds(d, form), 1000);
        EXPECT_EQ(d.get(form.lblProgress.Caption), " 1000");
        expectResting(d, form);
        EXPECT_FALSE(d.ended());
    });
}

TEST(Haltera, StopLeavesTheLabelOnItsPassAndANewStartCountsFromOne) {
    runProgram(Haltera::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        Hold atHalf = holdAtCount(d, form, 500);
        d.click(form.cmdStart);
        ASSERT_TRUE(atHalf.wait()) << "the count never showed 500";
        // The label shows the pass before the one whose event pump handles the click.
        const int before = shown(d, form);
        ASSERT_TRUE(counting(d, form)) << "the count ended before Stop could be pressed";
        d.click(form.cmdStop);
        atHalf.release();
        const int stopped = shown(d, form);
        EXPECT_GT(stopped, before);
        EXPECT_LT(stopped, 1000);
        expectResting(d, form);
        // Nothing counts on after the stop.
        for (int look = 0; look < 20; ++look) EXPECT_EQ(shown(d, form), stopped);

        // Held on the first pass whose label has moved off the stopped count.
        Hold restarted = d.holdWhen([&form, stopped] { return shown(form.lblProgress.Caption) != stopped; });
        d.click(form.cmdStart);
        ASSERT_TRUE(restarted.wait()) << "the label never moved off the stopped count";
        const int again = shown(d, form);
        EXPECT_GE(again, 1);
        EXPECT_LT(again, stopped) << "the new count did not start from 1";
        EXPECT_TRUE(counting(d, form)) << "the flag of the last stop ended the new count";
        restarted.release();
        EXPECT_EQ(watchUntilCountEnds(d, form), 1000);
        expectResting(d, form);
    });
}

// What the window looked like when it was unloaded; Form1 has no Unload handler, so the test's
// stands in and notes it without cancelling.
struct AtUnload {
    int unloads = 0;
    int count = -1;
    bool stopEnabled = false;
};

void watchUnload(Driver& d, Form1& form, AtUnload& seen) {
    d.call([&] {
        form.Unload = [&](forms::Integer&) {
            ++seen.unloads;
            seen.count = shown(form.lblProgress.Caption);
            seen.stopEnabled = form.cmdStop.Enabled;
        };
    });
}

// Starts a count with the test's Unload handler in place and holds it once it has run a few passes.
Hold startWatchedCount(Driver& d, Form1& form, AtUnload& seen) {
    watchUnload(d, form, seen);
    Hold running = holdAtCount(d, form, 10);
    d.click(form.cmdStart);
    EXPECT_TRUE(running.wait()) << "the count never showed 10";
    return running;
}

TEST(Haltera, ExitDuringACountEndsAtOnce) {
    AtUnload seen;
    const int status = runProgram(Haltera::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        const Hold running = startWatchedCount(d, form, seen);
        ASSERT_TRUE(counting(d, form));
        d.click(form.cmdExit);
        // Ended in the pass that handled the click: the driver never found the program idle again.
        EXPECT_TRUE(d.ended());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.unloads, 0) << "ending at once raises no Unload";
}

TEST(Haltera, TheCloseBoxDuringACountEndsTheProgramWithoutAnotherPass) {
    AtUnload seen;
    const int status = runProgram(Haltera::program, [&](Driver& d) {
        auto& form = d.form<Form1>();
        const Hold running = startWatchedCount(d, form, seen);
        d.closeBox(form);
        // Had the count gone on without its window, the driver would have found the program idle
        // between passes and still running.
        EXPECT_TRUE(d.ended());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.unloads, 1);
    EXPECT_TRUE(seen.stopEnabled) << "the window was closed after the count had ended";
    EXPECT_GE(seen.count, 10);
    EXPECT_LT(seen.count, 1000);
}

TEST(Haltera, AccessKeysStartStopAndEnd) {
    const int status = runProgram(Haltera::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        Hold running = holdAtCount(d, form, 1);
        d.accessKey('s');
        ASSERT_TRUE(running.wait()) << "the count never showed";
        EXPECT_TRUE(counting(d, form));
        EXPECT_TRUE(d.get(form.cmdStop.Enabled));
        d.accessKey('p');
        running.release();
        const int stopped = shown(d, form);
        EXPECT_GE(stopped, 1);
        EXPECT_LT(stopped, 1000);
        expectResting(d, form);
        // Alt+P does nothing while Stop is disabled.
        d.accessKey('p');
        EXPECT_EQ(shown(d, form), stopped);
        expectResting(d, form);
        d.accessKey('x');
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

// In slow motion a user sees the count go by and stops it by hand: the label's picture on the screen
// changes look after look while the count runs, and Stop, clicked as a user's click comes (queued by
// the window system while the program is busy), leaves it before 1000.
TEST(Haltera, InSlowMotionTheCountGoesByOnTheScreenAndStopEndsItBeforeAThousand) {
    const forms::testing::SlowMotion slow(10);
    runProgram(Haltera::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const PixelArea label = d.area(form.lblProgress);
        d.click(form.cmdStart);
        EXPECT_EQ(changesSeen(d, form, label, 3), 3) << "the label did not show the count going by";
        ASSERT_TRUE(counting(d, form)) << "the count ended before Stop could be pressed";
        d.call([&form] { queueClick(form.cmdStop); });
        ASSERT_TRUE(d.waitUntil([&form] { return form.cmdStart.Enabled.get(); })) << "Stop did not stop the count";
        const int stopped = shown(d, form);
        EXPECT_GE(stopped, 1);
        EXPECT_LT(stopped, 1000);
        expectResting(d, form);
        // The screen shows the count where it stopped, and it stays there.
        const Snapshot atStop = d.onScreen(form);
        EXPECT_EQ(differingPixels(atStop, d.render(form), label), 0);
        for (int look = 0; look < 10; ++look) EXPECT_EQ(differingPixels(d.onScreen(form), atStop, label), 0);
    });
}

// Stepping, as the gallery's Step and Run ask for it: a click's handler waits until Step, while the
// window repaints and further input waits; the input is delivered once the program goes on, and
// its handler waits for Step in turn.
TEST(Haltera, SteppedEachHandlerWaitsForStepWhileTheWindowRepaints) {
    forms::testing::TraceSocket trace;
    const int status = runProgram(Haltera::program, [&trace](Driver& d) {
        auto& form = d.form<Form1>();
        trace.step();
        ASSERT_TRUE(trace.waitForLine("stepping: ")) << "the program did not take Step";
        d.click(form.cmdStart);
        ASSERT_TRUE(trace.waitForLine("held before Form1.cmdStart_Click"));
        // The handler has not run: the label is empty and Start is still at hand.
        EXPECT_EQ(d.get(form.lblProgress.Caption), "");
        EXPECT_TRUE(d.get(form.cmdStart.Enabled));
        // The window repaints meanwhile: made larger, its new part shows the form's white.
        const int oldWidth = d.render(form).width();
        d.resize(form, 8100, 4500);
        const Snapshot larger = d.onScreen(form);
        ASSERT_GT(larger.width(), oldWidth + 20);
        const int grown = (larger.width() - oldWidth) * larger.height();
        EXPECT_EQ(larger.count(White, oldWidth, 0, larger.width() - oldWidth, larger.height()), grown);
        // A click on Exit waits in the window system's queue while the program is held.
        d.call([&form] { queueClick(form.cmdExit); });
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.get(form.lblProgress.Caption), "");
        // Step: the count begins, and its first pass of the event pump takes the click, whose
        // handler waits in turn.
        trace.step();
        ASSERT_TRUE(trace.waitForLine("held before Form1.cmdExit_Click"));
        EXPECT_TRUE(counting(d, form));
        EXPECT_FALSE(d.ended());
        // Run: the program goes on freely, and Exit ends it.
        trace.run();
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(trace.waitForLine("stepping: off"));
}

FORMS_ENDINGS_TEST(Haltera, HalteraEndsWhileResting, Form1, forms::testing::exitEndings(&Form1::cmdExit));

// The label is empty or a count from 1 to 1000, and Start and Stop are never both at hand.
TEST(Haltera, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Haltera::program, {
                                      .endings = {working("cmdExit"), closing("Form1")},
                                      .invariants = [](Driver& d) -> std::string {
                                          auto& form = d.form<Form1>();
                                          const std::string caption = d.get(form.lblProgress.Caption);
                                          const bool count =
                                              caption.size() >= 2 && caption.size() <= 5 && caption[0] == ' ' &&
                                              caption[1] != '0' &&
                                              caption.find_first_not_of("0123456789", 1) == std::string::npos &&
                                              std::stoi(caption.substr(1)) <= 1000;
                                          if (!caption.empty() && !count) return "the label shows \"" + caption + "\"";
                                          return d.get(form.cmdStart.Enabled) && d.get(form.cmdStop.Enabled)
                                                     ? "Start and Stop are both enabled"
                                                     : "";
                                      },
                                  });
}

} // namespace
