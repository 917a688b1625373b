// Message and input boxes.

#include "convert.h"
#include "runtime.h"

#include <forms/dialogs.h>

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace forms {

using namespace detail;

namespace {

struct Choice {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<Choice> choicesFor(int buttons) {
    switch (buttons) {
    case OKOnly: return {{QMessageBox::Ok, OKChosen}};
    case OKCancel: return {{QMessageBox::Ok, OKChosen}, {QMessageBox::Cancel, CancelChosen}};
    case AbortRetryIgnore:
        return {{QMessageBox::Abort, AbortChosen}, {QMessageBox::Retry, RetryChosen}, {QMessageBox::Ignore, IgnoreChosen}};
    case YesNoCancel: return {{QMessageBox::Yes, YesChosen}, {QMessageBox::No, NoChosen}, {QMessageBox::Cancel, CancelChosen}};
    case YesNo: return {{QMessageBox::Yes, YesChosen}, {QMessageBox::No, NoChosen}};
    case RetryCancel: return {{QMessageBox::Retry, RetryChosen}, {QMessageBox::Cancel, CancelChosen}};
    default: throw Error(5, "Message box buttons " + std::to_string(buttons) + " do not exist");
    }
}

QMessageBox::Icon iconFor(int icon) {
    switch (icon) {
    case 0: return QMessageBox::NoIcon;
    case StopIcon: return QMessageBox::Critical;
    case QuestionIcon: return QMessageBox::Question;
    case ExclamationIcon: return QMessageBox::Warning;
    case InformationIcon: return QMessageBox::Information;
    default: throw Error(5, "Message box icon " + std::to_string(icon) + " does not exist");
    }
}

QString titleOr(const Variant& title) {
    return toQString(title.isEmpty() ? currentProgram().Title : title.toText());
}

} // namespace

Variant messageBox(const Variant& prompt, const Variant& flags) { return messageBox(prompt, flags, Variant()); }

Variant messageBox(const Variant& prompt, const Variant& flags, const Variant& title) {
    stopIfEnding();
    const int value = flags.longNumber();
    const std::vector<Choice> choices = choicesFor(value & 0x0F);
    QMessageBox box(iconFor(value & 0x70), titleOr(title), toQString(prompt.toText()), QMessageBox::NoButton,
                    boxOwner());
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (const Choice& choice : choices) answers.emplace_back(box.addButton(choice.button), choice.answer);
    const std::size_t preferred = static_cast<std::size_t>((value >> 8) & 0x03);
    box.setDefaultButton(static_cast<QPushButton*>(answers[preferred < answers.size() ? preferred : 0].first));

    runDialog(box);
    stopIfEnding();
    // Escape and the close box press the escape button Qt chose (Cancel, No, or the only button),
    // so the answer is always one of the box's own buttons.
    QAbstractButton* chosen = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    for (const auto& [button, answer] : answers)
        if (button == chosen) return Variant(static_cast<std::int16_t>(answer));
    return Variant(static_cast<std::int16_t>(answers.back().second));
}

Variant inputDialog(const Variant& prompt) { return inputDialog(prompt, Variant(), Variant()); }

Variant inputDialog(const Variant& prompt, const Variant& title, const Variant& defaultText) {
    stopIfEnding();
    QInputDialog box(boxOwner());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(titleOr(title));
    box.setLabelText(toQString(prompt.toText()));
    box.setTextValue(toQString(defaultText.toText()));
    const int accepted = runDialog(box);
    stopIfEnding();
    return Variant(accepted == QDialog::Accepted ? fromQString(box.textValue()) : std::string());
}

} // namespace forms
