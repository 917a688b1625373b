// Timers: Qt's timer, raising the Timer event through the runtime's dispatch.

#include "runtime.h"
#include "state.h"

#include <forms/timer.h>

#include <QTimer>

#include <cstdint>

namespace forms::detail {

// A timer runs while Enabled and Interval > 0.
class TimerState : public State {
public:
    explicit TimerState(const TimerControl::Layout& layout) : interval(layout.Interval) {}

    QTimer timer;
    // Milliseconds, as QTimer::start takes them: 1000 ticks once a second.
    std::int32_t interval;

    void showEnabled() override;
};

void TimerState::showEnabled() {
    // An interval of 0 has to stop the timer, since a QTimer started with 0 fires on every pass of
    // the event loop. Starting a running timer begins its interval anew. A hold is noticed only
    // when this runs.
    if (enabled && interval > 0 && !timersHeld())
        timer.start(interval);
    else
        timer.stop();
}

} // namespace forms::detail

namespace forms {

using namespace detail;

namespace {
// 0 passes and leaves the timer stopped; -1 is out of range.
void checkInterval(const std::int32_t& interval) { checkRange(interval, 0, INT32_MAX, "Interval"); }
} // namespace

TimerControl::TimerControl(Container& parent, const Layout& layout)
    : Component(parent.owner(), layout.Name, build<TimerControl, TimerState>(layout)),
      Interval(stateOf(*this), kept<"Interval", &TimerState::interval, &TimerState::showEnabled, &checkInterval>),
      Enabled(stateOf(*this), EnabledProperty) {
    QObject::connect(&stateOf<TimerState>(*this).timer, &QTimer::timeout, [this] {
        // The return keeps a paced tick from raising the event a second time below.
        if (paced) [[unlikely]]
            return pacedTick([this] { Timer.raise(); });
        Timer.raise();
    });
}

} // namespace forms
