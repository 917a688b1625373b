#pragma once
// A timer: raises Timer every Interval milliseconds while Enabled and Interval > 0, between
// events on the one user-interface thread, never inside a running handler.

#include <forms/control.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// Named for what it is, since its event takes the plain name Timer.
class TimerControl : public Component {
public:
    struct Layout {
        std::string Name{};
        std::int32_t Interval = 0;
        bool Enabled = true;
    };
    TimerControl(Container& parent, const Layout& layout);

    Property<std::int32_t> Interval;
    Property<bool> Enabled;
    Event<> Timer{*this, "Timer"};
};

} // namespace forms

#pragma GCC visibility pop
