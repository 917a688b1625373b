#pragma once
// A timer's state, which the driver's seam reaches to deliver a tick.

#include "state.h"

#include <forms/timer.h>

#include <QTimer>

#include <cstdint>
#include <functional>

namespace forms::detail {

// A timer runs while Enabled and Interval > 0.
class TimerState : public State {
public:
    explicit TimerState(const TimerControl::Layout& layout) : State(layout), interval(layout.Interval) {}

    QTimer timer;
    std::int32_t interval;
    // One tick, as the timer delivers it: the Timer event through the runtime's dispatch.
    std::function<void()> tick;

    void showEnabled() override;
};

} // namespace forms::detail
