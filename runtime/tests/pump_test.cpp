// The event pump rests only when the program has done nothing since its last call: a loop that
// draws or writes a property is never made to wait, a loop that does nothing is, and an event
// wakes it. A rest is the event dispatcher's leave to block, which it announces by aboutToBlock.

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QPointingDevice>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using forms::testing::Red;
using forms::testing::twips;

// clang-format off
class frmPump : public forms::Form {
public:
    frmPump()
        : Form({.Name = "frmPump", .Caption = "Pump",
                .Left = 1140, .Top = 1665, .Width = 4500, .Height = 3000, .BackColor = 0x00FFFFFF}) {
        MouseDown = [this](std::int16_t, std::int16_t, float, float) { Woken = true; };
        // Ticks that change nothing a user sees, so that a resting loop still goes round.
        Timer1.Timer = [this] { ++Ticks; };
    }
    bool Woken = false;
    int Ticks = 0;
    forms::Label lblNote{*this, {.Name = "lblNote", .Left = 120, .Top = 720, .Width = 2400, .Height = 375}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 1, .Enabled = false}};
};
// clang-format on

// Counts the pump's rests while it lives; `resting` is set from the moment one begins.
class RestCounter {
public:
    RestCounter() {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &context_,
                         [this] {
                             ++rests;
                             resting = true;
                         });
    }
    int rests = 0;
    std::atomic<bool> resting = false;

private:
    QObject context_;
};

// Runs `body` as a program's Main, with the form shown and its first events handled (by a pump
// that is never made to wait: nothing else would wake it here).
void runMain(const std::function<void(frmPump&)>& body) {
    const forms::Program program{.Title = "Pump", .Main = [&body] {
                                     auto& form = forms::form<frmPump>();
                                     form.Show();
                                     for (int pass = 0; pass < 20; ++pass) {
                                         form.CurrentX = 0;
                                         forms::pumpEvents();
                                     }
                                     body(form);
                                     forms::unloadForm(form);
                                 }};
    EXPECT_EQ(forms::run(program, 0, nullptr), 0);
}

constexpr int Passes = 50;

struct Act {
    const char* name;
    void (*act)(frmPump&, int pass);
};

class PumpAfterActing : public ::testing::TestWithParam<Act> {};

TEST_P(PumpAfterActing, NeverWaits) {
    int rests = -1;
    runMain([&rests](frmPump& form) {
        RestCounter counter;
        for (int pass = 0; pass < Passes; ++pass) {
            GetParam().act(form, pass);
            forms::pumpEvents();
        }
        rests = counter.rests;
    });
    EXPECT_EQ(rests, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pump, PumpAfterActing,
    ::testing::Values(Act{"Dot", [](frmPump& f, int pass) { f.PSet(twips(pass), 150, Red); }},
                      Act{"Line", [](frmPump& f, int pass) { f.Line(0, twips(pass), 1500, twips(pass), Red); }},
                      Act{"Circle", [](frmPump& f, int pass) { f.Circle(1500, 1500, twips(pass), Red); }},
                      Act{"Print", [](frmPump& f, int) { f.Print("x"); }}, Act{"Cls", [](frmPump& f, int) { f.Cls(); }},
                      Act{"Refresh", [](frmPump& f, int) { f.Refresh(); }},
                      Act{"Caption", [](frmPump& f, int pass) { f.lblNote.Caption = std::to_string(pass); }},
                      Act{"CurrentX", [](frmPump& f, int pass) { f.CurrentX = static_cast<float>(pass); }},
                      Act{"SameCaptionAgain", [](frmPump& f, int) { f.lblNote.Caption = "same"; }}),
    forms::testing::CaseName{});

TEST(Pump, ALoopThatDoesNothingRestsOnEveryCall) {
    int rests = -1;
    int ticks = 0;
    runMain([&](frmPump& form) {
        // The timer's events end each rest; its handler changes nothing a user sees.
        form.Timer1.Enabled = true;
        forms::pumpEvents();
        RestCounter counter;
        for (int pass = 0; pass < Passes; ++pass) forms::pumpEvents();
        rests = counter.rests;
        ticks = form.Ticks;
        form.Timer1.Enabled = false;
    });
    EXPECT_EQ(rests, Passes);
    EXPECT_GE(ticks, 1);
}

TEST(Pump, ARestingLoopIsWokenByTheMouseAndHandlesItInThatCall) {
    int calls = 0;
    bool woken = false;
    int rests = -1;
    runMain([&](frmPump& form) {
        QWidget& client = forms::seam::clientOf(form);
        QWindow* window = client.window()->windowHandle();
        const QPointF at = client.mapTo(client.window(), QPoint(200, 150));
        RestCounter counter;
        // The press names no device, so Qt takes its primary one: made here, on the program's thread,
        // it is Qt's to destroy at exit; made first by the user's thread, it would outlive the program.
        QPointingDevice::primaryPointingDevice();
        // A press as the window system delivers input, from outside the program's thread, once the
        // pump rests; nothing else can end that rest. A pump that never rests gets it after a while,
        // so that the test fails instead of hanging.
        std::thread user([&counter, window, at] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!counter.resting && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
            using Input = QWindowSystemInterface;
            Input::handleMouseEvent<Input::AsynchronousDelivery>(window, at, at, Qt::LeftButton, Qt::LeftButton,
                                                                 QEvent::MouseButtonPress);
        });
        while (!form.Woken) {
            forms::pumpEvents();
            ++calls;
        }
        user.join();
        woken = form.Woken;
        rests = counter.rests;
    });
    EXPECT_TRUE(woken);
    EXPECT_EQ(calls, 1) << "the loop went round without the press";
    EXPECT_EQ(rests, 1);
}

} // namespace
