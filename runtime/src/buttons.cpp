// Command buttons, check boxes and option buttons, and the Qt buttons that show them.

#include "state.h"

#include <forms/buttons.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>

namespace forms::detail {

namespace {

// An access key moves the focus to its button and clicks it at once. Qt would show the button
// pressed for a moment and click it afterwards, by then perhaps disabled, or too late for a handler
// that pumps events to see it.
template <class Button> class AccessKeyButton : public Button {
public:
    using Button::Button;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return Button::event(event);
        if (this->focusPolicy() & Qt::ClickFocus) this->setFocus(Qt::ShortcutFocusReason);
        this->click();
        return true;
    }
};

// A click anywhere on a check box or option button counts, not only on its mark and caption.
template <class Button> class WholeAreaButton : public AccessKeyButton<Button> {
public:
    using AccessKeyButton<Button>::AccessKeyButton;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A button of any of the three kinds: its caption is the button's text.
template <class W> class ButtonState : public ViewedBy<W> {
public:
    using ViewedBy<W>::ViewedBy;
    QWidget* makeWidget(QWidget* parent) override { return new W(parent); }
    void showCaption() override { this->view().setText(toQString(this->caption)); }
    bool captioned() const override { return true; }
};

class PushState : public ButtonState<AccessKeyButton<QPushButton>> {
public:
    using ButtonState::ButtonState;
    QWidget* makeWidget(QWidget* parent) override {
        auto* button = new AccessKeyButton<QPushButton>(parent);
        // Enter presses the focused button, as Space does.
        button->setAutoDefault(true);
        return button;
    }
};

// A check box's Value: 0 clear, 1 checked, 2 greyed.
class CheckState : public ButtonState<WholeAreaButton<QCheckBox>> {
public:
    CheckState(Container& parent, const CheckBox::Layout& layout) : ButtonState(parent, layout), value(layout.Value) {
        checkValue(value);
    }

    std::int16_t value;
    std::function<void()> clicked;

    void showColors() override { showWindowColors(view(), backColor, foreColor); }
    void showAll() override {
        ButtonState::showAll();
        showValue();
    }
    void showValue() {
        view().setTristate(value == 2);
        view().setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
    }
    // The user toggles between clear and checked only; greyed is for code to set.
    void clickedByUser() {
        value = view().checkState() == Qt::Checked ? 1 : 0;
        showValue();
    }

    static void checkValue(const std::int16_t& value) { checkRange(value, 0, 2, "Value"); }
};

// A new Value from code raises Click, as the user's click would.
constexpr Accessor<std::int16_t> CheckValue{"Value", &readField<&CheckState::value>,
                                            [](State& state, const std::int16_t& value) {
                                                auto& check = static_cast<CheckState&>(state);
                                                CheckState::checkValue(value);
                                                if (check.value == value) return;
                                                check.value = value;
                                                check.showValue();
                                                check.clicked();
                                            }};

// An option button's Value: whether it is the selected one of its group.
class OptionState : public ButtonState<WholeAreaButton<QRadioButton>> {
public:
    OptionState(Container& parent, const OptionButton::Layout& layout)
        : ButtonState(parent, layout), value(layout.Value) {}

    bool value;

    QWidget* makeWidget(QWidget* parent) override {
        auto* button = new WholeAreaButton<QRadioButton>(parent);
        container.optionGroup().addButton(button);
        return button;
    }
    void showColors() override { showWindowColors(view(), backColor, foreColor); }
    void showAll() override {
        ButtonState::showAll();
        showValue();
    }
    void showValue() {
        QRadioButton& button = view();
        if (!value && button.isChecked()) {
            // An exclusive group keeps one button selected; clearing it leaves none.
            QButtonGroup& group = *button.group();
            group.setExclusive(false);
            button.setChecked(false);
            group.setExclusive(true);
        } else {
            button.setChecked(value);
        }
        showTabStop();
    }
    // Selected by the user or by code, or cleared by another button of the group.
    void toggled(bool on) {
        value = on;
        showTabStop();
    }

private:
    // Tab stops at the selected button of a group; the arrow keys move within it.
    void showTabStop() { view().setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }
};

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

CommandButton::CommandButton(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<CommandButton, PushState>(layout, parent)),
      Caption(stateOf(*this), CaptionProperty), Font(stateOf(*this), FontProperty) {
    QObject::connect(&stateOf<PushState>(*this).view(), &QPushButton::clicked, [this] { Click.raise(); });
}

CheckBox::CheckBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<CheckBox, CheckState>(layout, parent)),
      Caption(stateOf(*this), CaptionProperty), BackColor(stateOf(*this), BackColorProperty),
      ForeColor(stateOf(*this), ForeColorProperty), Font(stateOf(*this), FontProperty),
      Value(stateOf(*this), CheckValue) {
    CheckState& state = stateOf<CheckState>(*this);
    state.clicked = [this] { Click.raise(); };
    QObject::connect(&state.view(), &QCheckBox::clicked, [&state] {
        state.clickedByUser();
        state.clicked();
    });
}

OptionButton::OptionButton(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<OptionButton, OptionState>(layout, parent)),
      Caption(stateOf(*this), CaptionProperty), BackColor(stateOf(*this), BackColorProperty),
      ForeColor(stateOf(*this), ForeColorProperty), Font(stateOf(*this), FontProperty),
      Value(stateOf(*this), kept<"Value", &OptionState::value, &OptionState::showValue>) {
    // The layout's selection was shown before this, and raises nothing.
    OptionState& state = stateOf<OptionState>(*this);
    QObject::connect(&state.view(), &QRadioButton::toggled, [this, &state](bool on) {
        state.toggled(on);
        if (on) Click.raise();
    });
}

} // namespace forms
