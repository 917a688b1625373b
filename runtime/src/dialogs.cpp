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

// One button a box can offer, tying Qt's button to the number the caller gets back and the word
// the trace prints.
struct Choice {
    QMessageBox::StandardButton button;
    int answer;
    const char* name; // for the trace
};

// The order within each list counts: the buttons are added in it and the default button is picked
// by its index, so index 1 of AbortRetryIgnore is Retry. A number that matches no case throws
// before a box is built.
std::vector<Choice> choicesFor(int buttons) {
    const Choice ok{QMessageBox::Ok, OKChosen, "OK"}, cancel{QMessageBox::Cancel, CancelChosen, "Cancel"},
        abort{QMessageBox::Abort, AbortChosen, "Abort"}, retry{QMessageBox::Retry, RetryChosen, "Retry"},
        ignore{QMessageBox::Ignore, IgnoreChosen, "Ignore"}, yes{QMessageBox::Yes, YesChosen, "Yes"},
        no{QMessageBox::No, NoChosen, "No"};
    switch (buttons) {
    case OKOnly:
        return {ok};
    case OKCancel:
        return {ok, cancel};
    case AbortRetryIgnore:
        return {abort, retry, ignore};
    case YesNoCancel:
        return {yes, no, cancel};
    case YesNo:
        return {yes, no};
    case RetryCancel:
        return {retry, cancel};
    default:
        throw Error::invalidArgument("message box buttons", buttons);
    }
}

QMessageBox::Icon iconFor(int icon) {
    switch (icon) {
    case 0:
        return QMessageBox::NoIcon;
    case StopIcon:
        return QMessageBox::Critical;
    case QuestionIcon:
        return QMessageBox::Question;
    case ExclamationIcon:
        return QMessageBox::Warning;
    case InformationIcon:
        return QMessageBox::Information;
    default:
        throw Error::invalidArgument("message box icon", icon);
    }
}

// Shared by both kinds of box, so a call without a title shows the program's own.
QString titleOr(const Variant& title) { return toQString(title.isEmpty() ? currentProgram().Title : title.toText()); }

} // namespace

Variant messageBox(const Variant& prompt, const Variant& flags) { return messageBox(prompt, flags, Variant()); }

Variant messageBox(const Variant& prompt, const Variant& flags, const Variant& title) {
    stopIfEnding();
    // One number packs three choices: the low four bits pick the buttons, the bits under 0x70 the
    // icon, and bits 8 and 9 the default button. For example 292 (0x124) gives button set 4, icon
    // 32 and default index 1, the second button.
    const int value = flags.longNumber();
    const std::vector<Choice> choices = choicesFor(value & 0x0F);
    QMessageBox box(iconFor(value & 0x70), titleOr(title), toQString(prompt.toText()), QMessageBox::NoButton,
                    boxOwner());
    std::vector<QAbstractButton*> buttons;
    // Filled in step with choices, so one index serves both lists below.
    for (const Choice& choice : choices) buttons.push_back(box.addButton(choice.button));
    // Two bits reach 0 to 3 but a box has one to three buttons; an index past the end, such as 2
    // with Yes and No, falls back to the first button.
    const std::size_t preferred = static_cast<std::size_t>((value >> 8) & 0x03);
    box.setDefaultButton(static_cast<QPushButton*>(buttons[preferred < buttons.size() ? preferred : 0]));

    runDialog(box);
    stopIfEnding();
    // Escape and the close box press the escape button Qt chose (Cancel, No, or the only button),
    // so the answer is always one of the box's own buttons.
    QAbstractButton* clicked = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    // Starting at the last choice keeps the index valid even if no button matches.
    std::size_t chosen = choices.size() - 1;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == clicked) chosen = i;
    // The title is read back from the box, so the trace shows the one actually used.
    traceLine("messageBox(" + traceValue(nullptr, prompt.toText()) + ", " + std::to_string(value) + ", " +
              traceValue(nullptr, fromQString(box.windowTitle())) + ") -> " + std::to_string(choices[chosen].answer) +
              " (" + choices[chosen].name + ")");
    return Variant(static_cast<std::int16_t>(choices[chosen].answer));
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
    // Cancelling and accepting an empty line both return an empty string; only the trace tells
    // them apart.
    const std::string answer = accepted == QDialog::Accepted ? fromQString(box.textValue()) : std::string();
    traceLine("inputDialog(" + traceValue(nullptr, prompt.toText()) + ", " +
              traceValue(nullptr, fromQString(box.windowTitle())) + ", " + traceValue(nullptr, defaultText.toText()) +
              ") -> " + traceValue(nullptr, answer) + (accepted == QDialog::Accepted ? "" : " (Cancel)"));
    return Variant(answer);
}

} // namespace forms
