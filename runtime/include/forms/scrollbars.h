#pragma once
// Horizontal and vertical scroll bars. Change comes when Value has changed (arrow, track, key,
// the thumb let go, or code); Scroll comes while the thumb is dragged, Value following it.

#include <forms/control.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

class ScrollBar : public Control {
public:
    enum class Orientation { Horizontal, Vertical };
    struct Layout {
        std::string Name{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        std::int16_t Min = 0;
        std::int16_t Max = 32767;
        std::int16_t SmallChange = 1;
        std::int16_t LargeChange = 1;
        std::int16_t Value = 0;
        bool Enabled = true;
        bool Visible = true;
        int TabIndex = -1;
    };

    Property<std::int16_t> Min;
    Property<std::int16_t> Max;
    Property<std::int16_t> SmallChange;
    Property<std::int16_t> LargeChange;
    Property<std::int16_t> Value;
    Event<> Change{*this, "Change"};
    Event<> Scroll{*this, "Scroll"};

protected:
    ScrollBar(Container& parent, const Layout& layout, Orientation orientation);
};

// Min at the left end, Max at the right.
class HScrollBar : public ScrollBar {
public:
    HScrollBar(Container& parent, const Layout& layout) : ScrollBar(parent, layout, Orientation::Horizontal) {}
};

// Min at the top, Max at the bottom.
class VScrollBar : public ScrollBar {
public:
    VScrollBar(Container& parent, const Layout& layout) : ScrollBar(parent, layout, Orientation::Vertical) {}
};

} // namespace forms

#pragma GCC visibility pop
