#include "frmBeeptick.h"
#include "program.h"

#include <forms/sound_server.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Beeptick::frmBeeptick;
using forms::testing::BarPart;
using forms::testing::beepsAsked;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::runProgram;
using forms::testing::SoundServer;

// The user's ways to set the pace: the focused bar's Home and End keys, and its down arrow.
void focusBar(Driver& d) {
    if (d.focused() != "vsbFrequency") d.key(Key::Tab);
    ASSERT_EQ(d.focused(), "vsbFrequency");
}

void setToTop(Driver& d) {
    focusBar(d);
    d.key(Key::Home);
}

void setToBottom(Driver& d) {
    focusBar(d);
    d.key(Key::End);
}

// How many beeps sound while the program runs on for a while.
std::uint64_t beepsDuring(std::chrono::milliseconds span) {
    const std::uint64_t before = beepsAsked();
    std::this_thread::sleep_for(span);
    return beepsAsked() - before;
}

// A timer never comes early (beyond Qt's 5 % for coarse timers), but it may come late on a busy
// machine: the counts below are bounded from above by the interval, from below only loosely.
TEST(Beeptick, BeepsAboutTwiceASecondFromTheStart) {
    runProgram(Beeptick::program, [](Driver& d) {
        auto& form = d.form<frmBeeptick>();
        EXPECT_EQ(d.get(form.Caption), "The Beeptick Program");
        EXPECT_EQ(d.get(form.vsbFrequency.Value), 500);
        EXPECT_EQ(d.get(form.Timer1.Interval), 500);
        EXPECT_EQ(d.focused(), "cmdExit");
        EXPECT_TRUE(d.waitUntil([] { return beepsAsked() >= 1; })) << "no beep without any user action";
        const std::uint64_t beeps = beepsDuring(2000ms);
        EXPECT_GE(beeps, 1u);
        EXPECT_LE(beeps, 5u) << "faster than one beep every 500 ms";
    });
}

TEST(Beeptick, AtTheBottomOneBeepEveryThreeSeconds) {
    runProgram(Beeptick::program, [](Driver& d) {
        auto& form = d.form<frmBeeptick>();
        setToBottom(d);
        EXPECT_EQ(d.get(form.vsbFrequency.Value), 3000);
        EXPECT_EQ(d.get(form.Timer1.Interval), 3000);
        // The new interval starts counting at the change.
        EXPECT_EQ(beepsDuring(2500ms), 0u) << "a beep sooner than 3 s after the change";
        EXPECT_TRUE(d.waitUntil([&, before = beepsAsked()] { return beepsAsked() > before; }));
        EXPECT_EQ(beepsDuring(2500ms), 0u) << "two beeps less than 3 s apart";
    });
}

// At the top the timer stays enabled but raises nothing; one arrow step down brings the fastest pace.
TEST(Beeptick, AtTheTopSilentUntilMovedDownAgain) {
    runProgram(Beeptick::program, [](Driver& d) {
        auto& form = d.form<frmBeeptick>();
        setToTop(d);
        EXPECT_EQ(d.get(form.vsbFrequency.Value), 0);
        EXPECT_EQ(d.get(form.Timer1.Interval), 0);
        EXPECT_TRUE(d.get(form.Timer1.Enabled));
        EXPECT_EQ(beepsDuring(1500ms), 0u) << "beeps at interval 0";
        d.click(form.vsbFrequency, BarPart::ArrowToMax);
        EXPECT_EQ(d.get(form.Timer1.Interval), 10);
        const std::uint64_t before = beepsAsked();
        EXPECT_TRUE(d.waitUntil([&] { return beepsAsked() >= before + 10; })) << "no beeps at interval 10";
    });
}

// While the thumb is held the pace stays; letting it go sets the interval.
TEST(Beeptick, DraggingChangesThePaceOnlyWhenTheThumbIsLetGo) {
    runProgram(Beeptick::program, [](Driver& d) {
        auto& form = d.form<frmBeeptick>();
        d.dragThumb(form.vsbFrequency, 0, 30, [&] {
            EXPECT_GT(d.get(form.vsbFrequency.Value), 500);
            EXPECT_EQ(d.get(form.Timer1.Interval), 500) << "the interval changed while the thumb was held";
            const std::uint64_t before = beepsAsked();
            EXPECT_TRUE(d.waitUntil([&] { return beepsAsked() >= before + 2; }))
                << "the beeping stopped during the drag";
        });
        const std::int16_t value = d.get(form.vsbFrequency.Value);
        EXPECT_GT(value, 500);
        EXPECT_EQ(d.get(form.Timer1.Interval), value);
    });
}

// The driver's ticks come through the runtime's own dispatch, while the timer itself is silent.
TEST(Beeptick, EachTimerEventSoundsExactlyOneBeep) {
    runProgram(Beeptick::program, [](Driver& d) {
        auto& form = d.form<frmBeeptick>();
        setToTop(d);
        const std::uint64_t before = beepsAsked();
        for (int tick = 1; tick <= 5; ++tick) {
            d.fireTimer(form.Timer1);
            EXPECT_EQ(beepsAsked(), before + tick);
        }
    });
}

// The beeps reach the desktop's sound server as sound, and stop while the interval is 0.
TEST(Beeptick, TheSoundServerHearsTheBeepsAndSilenceAtTheTop) {
    SoundServer server;
    if (!server.failure().empty())
        GTEST_SKIP() << "No sound server of the test's own could start: " << server.failure();
    runProgram(Beeptick::program, [&](Driver& d) {
        auto& form = d.form<frmBeeptick>();
        EXPECT_TRUE(d.waitUntil([&] { return server.soundsStarted() >= 2 && server.soundingSamples() > 0; }))
            << "the beeps did not reach the sink";
        setToTop(d);
        server.waitForQuiet();
        const int sounds = server.soundsStarted();
        const std::size_t samples = server.soundingSamples();
        std::this_thread::sleep_for(2s);
        EXPECT_EQ(server.soundsStarted(), sounds) << "a sound at interval 0";
        EXPECT_EQ(server.soundingSamples(), samples) << "sound at interval 0";
        d.click(form.vsbFrequency, BarPart::ArrowToMax);
        EXPECT_TRUE(d.waitUntil([&] { return server.soundsStarted() > sounds; }))
            << "no sound after the interval came back";
    });
}

// The timer's interval is the bar's settled value, and the timer stays enabled.
TEST(Beeptick, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Beeptick::program, {
                               .endings = {forms::testing::working("cmdExit"), forms::testing::closing("frmBeeptick")},
                               .invariants = [](Driver& d) -> std::string {
                                   auto& form = d.form<frmBeeptick>();
                                   return d.read([&]() -> std::string {
                                       if (!form.Timer1.Enabled) return "the timer was disabled";
                                       if (form.Timer1.Interval != form.vsbFrequency.Value)
                                           return "the interval is not the bar's value";
                                       return "";
                                   });
                               },
                           });
}

FORMS_ENDINGS_TEST(Beeptick, BeeptickEnds, frmBeeptick, forms::testing::exitEndings(&frmBeeptick::cmdExit));

} // namespace
