#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>

namespace forms::detail {

class TimerCore {
public:
    QTimer timer;
    std::int32_t interval = 0;
    bool enabled = true;
    // One tick, as the timer delivers it: the Timer event through the runtime's dispatch.
    std::function<void()> tick;

    void apply();
};

} // namespace forms::detail
