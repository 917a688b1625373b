// Scroll bars: Scroll while the thumb is held, Change when the value has settled.

#include "core.h"

#include <forms/scrollbars.h>

#include <QScrollBar>

namespace forms {

using namespace detail;

namespace {

QScrollBar& barOf(const ScrollBar& bar) { return static_cast<QScrollBar&>(*bar.core().widget); }

ControlCore* makeBarCore(Container& parent, const ScrollBar::Layout& layout, ScrollBar::Orientation orientation) {
    auto* bar = new QScrollBar(orientation == ScrollBar::Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical,
                               parent.containerCore().childParent());
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setRange(std::min(layout.Min, layout.Max), std::max(layout.Min, layout.Max));
    // A Min above Max puts the low end at the other side.
    bar->setInvertedAppearance(layout.Min > layout.Max);
    bar->setInvertedControls(layout.Min > layout.Max);
    bar->setSingleStep(layout.SmallChange);
    bar->setPageStep(layout.LargeChange);
    bar->setValue(layout.Value);
    bar->setEnabled(layout.Enabled);
    auto* core = new ControlCore(parent, bar, layout.TabIndex);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    bar->setVisible(layout.Visible);
    return core;
}

void setRange(QScrollBar& bar, std::int16_t min, std::int16_t max) {
    bar.setRange(std::min(min, max), std::max(min, max));
    bar.setInvertedAppearance(min > max);
    bar.setInvertedControls(min > max);
}

std::int16_t minOf(const QScrollBar& bar) { return static_cast<std::int16_t>(bar.invertedAppearance() ? bar.maximum() : bar.minimum()); }
std::int16_t maxOf(const QScrollBar& bar) { return static_cast<std::int16_t>(bar.invertedAppearance() ? bar.minimum() : bar.maximum()); }

} // namespace

ScrollBar::ScrollBar(Container& parent, const Layout& layout, Orientation orientation)
    : Control(parent, layout.Name, layout.TabIndex, makeBarCore(parent, layout, orientation)),
      Min([this] { return minOf(barOf(*this)); }, [this](std::int16_t v) { setRange(barOf(*this), v, maxOf(barOf(*this))); }),
      Max([this] { return maxOf(barOf(*this)); }, [this](std::int16_t v) { setRange(barOf(*this), minOf(barOf(*this)), v); }),
      SmallChange([this] { return static_cast<std::int16_t>(barOf(*this).singleStep()); },
                  [this](std::int16_t v) { barOf(*this).setSingleStep(v); }),
      LargeChange([this] { return static_cast<std::int16_t>(barOf(*this).pageStep()); },
                  [this](std::int16_t v) { barOf(*this).setPageStep(v); }),
      Value([this] { return static_cast<std::int16_t>(barOf(*this).value()); },
            [this](std::int16_t v) {
                if (v < std::min(Min.get(), Max.get()) || v > std::max(Min.get(), Max.get()))
                    throw Error(380, "Value is outside Min and Max");
                barOf(*this).setValue(v);
            }) {
    QScrollBar& bar = barOf(*this);
    // The value when the thumb was taken, to tell on release whether the drag changed it.
    auto pressedAt = std::make_shared<int>(0);
    QObject::connect(&bar, &QScrollBar::sliderPressed, [&bar, pressedAt] { *pressedAt = bar.value(); });
    // While the thumb is held the value follows it, and each new value is a Scroll.
    QObject::connect(&bar, &QScrollBar::valueChanged, [this, &bar] {
        if (bar.isSliderDown()) Scroll.raise();
        else Change.raise();
    });
    QObject::connect(&bar, &QScrollBar::sliderReleased, [this, &bar, pressedAt] {
        if (bar.value() != *pressedAt) Change.raise();
    });
}

} // namespace forms
