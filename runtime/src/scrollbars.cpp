// Scroll bars: Scroll while the thumb is held, Change when the value has settled.

#include "state.h"

#include <forms/scrollbars.h>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace forms {

using namespace detail;

namespace {

// Keys move the thumb the way they point, whichever end Min is at: up and left back, down and right
// on, a page by LargeChange, Home and End to the ends. (Qt's own mapping turns one of the arrow
// pairs round whichever way its controls are inverted.)
class BarWidget : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    // The style draws no focus on a scroll bar; a keyboard user must still see where it is.
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        QPainter painter(this);
        paintFocus(*this, painter, rect());
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool minAtEnd = invertedAppearance();
        const SliderAction back = minAtEnd ? SliderSingleStepAdd : SliderSingleStepSub;
        const SliderAction on = minAtEnd ? SliderSingleStepSub : SliderSingleStepAdd;
        const SliderAction pageBack = minAtEnd ? SliderPageStepAdd : SliderPageStepSub;
        const SliderAction pageOn = minAtEnd ? SliderPageStepSub : SliderPageStepAdd;
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            triggerAction(back);
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            triggerAction(on);
            break;
        case Qt::Key_PageUp:
            triggerAction(pageBack);
            break;
        case Qt::Key_PageDown:
            triggerAction(pageOn);
            break;
        case Qt::Key_Home:
            triggerAction(minAtEnd ? SliderToMaximum : SliderToMinimum);
            break;
        case Qt::Key_End:
            triggerAction(minAtEnd ? SliderToMinimum : SliderToMaximum);
            break;
        default:
            QScrollBar::keyPressEvent(event);
            return;
        }
        event->accept();
    }
};

// The value is also the user's: it lives in the bar (pulled). The range and the steps are the
// layout's and code's.
class ScrollBarState : public ViewedBy<QScrollBar> {
public:
    ScrollBarState(Container& parent, ScrollBar::Orientation orientation, const ScrollBar::Layout& layout)
        : ViewedBy(parent, layout), orientation(orientation), min(layout.Min), max(layout.Max),
          smallChange(layout.SmallChange), largeChange(layout.LargeChange), layoutValue(layout.Value) {}

    ScrollBar::Orientation orientation;
    std::int16_t min, max, smallChange, largeChange;
    const std::int16_t layoutValue;

    QWidget* makeWidget(QWidget* parent) override {
        auto* bar =
            new BarWidget(orientation == ScrollBar::Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical, parent);
        bar->setFocusPolicy(Qt::StrongFocus);
        return bar;
    }
    void showAll() override {
        ViewedBy::showAll();
        // Qt fits the bar's value into each new range: the value goes in once the range stands.
        showRange();
        showSteps();
        view().setValue(layoutValue);
    }
    void showRange() {
        QScrollBar& bar = view();
        bar.setRange(std::min(min, max), std::max(min, max));
        // A Min above Max puts the low end at the other side. The wheel turned towards the user
        // moves the thumb down or right, which Qt's scroll bar does with its controls inverted.
        bar.setInvertedAppearance(min > max);
        bar.setInvertedControls(min <= max);
    }
    void showSteps() {
        view().setSingleStep(smallChange);
        view().setPageStep(largeChange);
    }

    std::int16_t value() const { return static_cast<std::int16_t>(view().value()); }
    void setValue(std::int16_t now) {
        const auto [low, high] = std::minmax(min, max);
        if (now < low || now > high) throw Error::invalidPropertyValue("Value", now, low, high);
        view().setValue(now);
    }
};

constexpr Accessor<std::int16_t> BarValue{
    "Value", [](const State& state) { return static_cast<const ScrollBarState&>(state).value(); },
    [](State& state, const std::int16_t& now) { static_cast<ScrollBarState&>(state).setValue(now); }};

} // namespace

ScrollBar::ScrollBar(Container& parent, const Layout& layout, Orientation orientation)
    : Control(parent, layout.Name, build<ScrollBar, ScrollBarState>(layout, parent, orientation)),
      Min(stateOf(*this), kept<"Min", &ScrollBarState::min, &ScrollBarState::showRange>),
      Max(stateOf(*this), kept<"Max", &ScrollBarState::max, &ScrollBarState::showRange>),
      SmallChange(stateOf(*this), kept<"SmallChange", &ScrollBarState::smallChange, &ScrollBarState::showSteps>),
      LargeChange(stateOf(*this), kept<"LargeChange", &ScrollBarState::largeChange, &ScrollBarState::showSteps>),
      Value(stateOf(*this), BarValue) {
    QScrollBar& bar = stateOf<ScrollBarState>(*this).view();
    // The value when the thumb was taken, to tell on release whether the drag changed it.
    auto pressedAt = std::make_shared<int>(0);
    QObject::connect(&bar, &QScrollBar::sliderPressed, [&bar, pressedAt] { *pressedAt = bar.value(); });
    // While the thumb is held the value follows it, and each new value is a Scroll.
    QObject::connect(&bar, &QScrollBar::valueChanged, [this, &bar] {
        if (bar.isSliderDown())
            Scroll.raise();
        else
            Change.raise();
    });
    QObject::connect(&bar, &QScrollBar::sliderReleased, [this, &bar, pressedAt] {
        if (bar.value() != *pressedAt) Change.raise();
    });
}

} // namespace forms
