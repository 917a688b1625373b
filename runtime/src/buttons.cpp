// Command buttons, check boxes and option buttons, and the Qt buttons that show them.

#include "core.h"

#include <forms/buttons.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>

namespace forms::detail {

namespace {

// An access key clicks its button at once. Qt would show the button pressed for a moment and click
// it afterwards, by then perhaps disabled, or too late for the handler that pumps events to see it.
template <class Button> class AccessKeyButton : public Button {
public:
    using Button::Button;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return Button::event(event);
        // As Qt does for a check box or option button reached by its access key.
        if (this->isCheckable() && (this->focusPolicy() & Qt::ClickFocus)) this->setFocus(Qt::ShortcutFocusReason);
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
using PushWidget = AccessKeyButton<QPushButton>;
using CheckWidget = WholeAreaButton<QCheckBox>;
using OptionWidget = WholeAreaButton<QRadioButton>;

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

CommandButton::CommandButton(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeCore<PushWidget>(parent, layout, layout.TabIndex)),
      Caption([this] { return fromQString(widgetOf<QPushButton>(*this).text()); },
              [this](const std::string& text) { widgetOf<QPushButton>(*this).setText(toQString(text)); }),
      Font([this] { return fontOf(*core().widget); }, [this](const forms::Font& font) { applyFont(*core().widget, font); }) {
    auto& button = widgetOf<QPushButton>(*this);
    button.setText(toQString(layout.Caption));
    applyFont(button, layout.Font);
    button.setEnabled(layout.Enabled);
    // Enter presses the focused button, as Space does.
    button.setAutoDefault(true);
    QObject::connect(&button, &QPushButton::clicked, [this] { Click.raise(); });
}

namespace {
Qt::CheckState checkStateFor(std::int16_t value) {
    if (value < 0 || value > 2) throw Error(380, "A check box's Value is 0, 1 or 2");
    return value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked;
}
std::int16_t valueOf(const QCheckBox& box) {
    return box.checkState() == Qt::Unchecked ? 0 : box.checkState() == Qt::Checked ? 1 : 2;
}
} // namespace

CheckBox::CheckBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeCore<CheckWidget>(parent, layout, layout.TabIndex)),
      Caption([this] { return fromQString(widgetOf<QCheckBox>(*this).text()); },
              [this](const std::string& text) { widgetOf<QCheckBox>(*this).setText(toQString(text)); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Window)); },
                [this](Color c) { applyColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::WindowText)); },
                [this](Color c) { applyColors(*core().widget, BackColor, c); }),
      Font([this] { return fontOf(*core().widget); }, [this](const forms::Font& font) { applyFont(*core().widget, font); }),
      Value([this] { return valueOf(widgetOf<QCheckBox>(*this)); },
            [this](std::int16_t value) {
                auto& box = widgetOf<QCheckBox>(*this);
                const Qt::CheckState wanted = checkStateFor(value);
                if (box.checkState() == wanted) return;
                box.setCheckState(wanted);
                // A new Value from code raises Click, as the user's click would.
                Click.raise();
            }) {
    auto& box = widgetOf<QCheckBox>(*this);
    box.setText(toQString(layout.Caption));
    box.setTristate(layout.Value == 2);
    box.setCheckState(checkStateFor(layout.Value));
    applyColors(box, layout.BackColor, layout.ForeColor);
    applyFont(box, layout.Font);
    box.setEnabled(layout.Enabled);
    // The user toggles between clear and checked only; greyed is for code to set.
    QObject::connect(&box, &QCheckBox::clicked, [this, &box] {
        if (box.checkState() == Qt::PartiallyChecked) box.setCheckState(Qt::Unchecked);
        box.setTristate(false);
        Click.raise();
    });
}

OptionButton::OptionButton(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeCore<OptionWidget>(parent, layout, layout.TabIndex)),
      Caption([this] { return fromQString(widgetOf<QRadioButton>(*this).text()); },
              [this](const std::string& text) { widgetOf<QRadioButton>(*this).setText(toQString(text)); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Window)); },
                [this](Color c) { applyColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::WindowText)); },
                [this](Color c) { applyColors(*core().widget, BackColor, c); }),
      Font([this] { return fontOf(*core().widget); }, [this](const forms::Font& font) { applyFont(*core().widget, font); }),
      Value([this] { return widgetOf<QRadioButton>(*this).isChecked(); },
            [this](bool selected) {
                auto& button = widgetOf<QRadioButton>(*this);
                if (!selected && button.isChecked()) {
                    // An exclusive group keeps one button selected; clearing it leaves none.
                    QButtonGroup& group = *button.group();
                    group.setExclusive(false);
                    button.setChecked(false);
                    group.setExclusive(true);
                } else {
                    button.setChecked(selected);
                }
            }) {
    auto& button = widgetOf<QRadioButton>(*this);
    button.setText(toQString(layout.Caption));
    parent.containerCore().optionGroup().addButton(&button);
    button.setChecked(layout.Value);
    applyColors(button, layout.BackColor, layout.ForeColor);
    applyFont(button, layout.Font);
    button.setEnabled(layout.Enabled);
    // Tab stops at the selected button of a group; the arrow keys move within it.
    button.setFocusPolicy(layout.Value ? Qt::StrongFocus : Qt::ClickFocus);
    // Selected by the user or by code; the layout's selection was made before this, and raises nothing.
    QObject::connect(&button, &QRadioButton::toggled, [this, &button](bool on) {
        button.setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        if (on) Click.raise();
    });
}

} // namespace forms
