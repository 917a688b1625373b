// Timers: Qt's timer, raising the Timer event through the runtime's dispatch.

#include "core.h"
#include "timer_core.h"

#include <forms/timer.h>

namespace forms::detail {

void TimerCore::apply() {
    if (enabled && interval > 0) timer.start(interval);
    else timer.stop();
}

} // namespace forms::detail

namespace forms {

using namespace detail;

TimerControl::TimerControl(Container& parent, const Layout& layout)
    : Component(parent.form(), layout.Name),
      Interval([this] { return core_->interval; },
               [this](std::int32_t interval) {
                   if (interval < 0) throw Error(380, "Interval cannot be negative");
                   core_->interval = interval;
                   core_->apply();
               }),
      Enabled([this] { return core_->enabled; },
              [this](bool enabled) {
                  core_->enabled = enabled;
                  core_->apply();
              }),
      core_(std::make_unique<TimerCore>()) {
    core_->interval = layout.Interval;
    core_->enabled = layout.Enabled;
    core_->tick = [this] { Timer.raise(); };
    QObject::connect(&core_->timer, &QTimer::timeout, [this] { core_->tick(); });
    core_->apply();
}

TimerControl::~TimerControl() = default;

} // namespace forms
