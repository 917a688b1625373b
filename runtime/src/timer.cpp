// Timers: Qt's timer, raising the Timer event through the runtime's dispatch.

#include "runtime.h"
#include "state.h"
#include "timer_state.h"

#include <forms/timer.h>

namespace forms::detail {

void TimerState::showEnabled() {
    if (enabled && interval > 0 && !timersHeld())
        timer.start(interval);
    else
        timer.stop();
}

} // namespace forms::detail

namespace forms {

using namespace detail;

namespace {
void checkInterval(const std::int32_t& interval) { checkRange(interval, 0, INT32_MAX, "Interval"); }
} // namespace

TimerControl::TimerControl(Container& parent, const Layout& layout)
    : Component(parent.owner(), layout.Name, build<TimerState>(layout)),
      Interval(stateProperty(stateOf<TimerState>(*this), "Interval", &TimerState::interval, &TimerState::showEnabled,
                             &checkInterval)),
      Enabled(enabledOf(stateOf(*this))) {
    TimerState& state = stateOf<TimerState>(*this);
    state.tick = [this] { Timer.raise(); };
    QObject::connect(&state.timer, &QTimer::timeout, [&state] { state.tick(); });
}

} // namespace forms
