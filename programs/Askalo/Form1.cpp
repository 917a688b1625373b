#include "Form1.h"

namespace Askalo {

const forms::Program program{.Title = "Askalo", .StartUpForm = forms::startUpForm<Form1>};

Form1::Form1()
    : Form({.Name = "Form1", .Caption = "Form1",
            .Left = 1140, .Top = 1515, .Width = 6690, .Height = 4140, .BackColor = 0x00FFFFFF}) {
    Unload = [this](std::int16_t& Cancel) { Form_Unload(Cancel); };
    cmdDisplayMessage.Click = [this] { cmdDisplayMessage_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

// Every way of closing the window comes here, so only Yes lets the program end.
void Form1::Form_Unload(std::int16_t& Cancel) {
    forms::Variant Answer;
    Answer = forms::messageBox("Are you sure you want to quit?", forms::YesNo + forms::StopIcon, "Exit");
    if (Answer == forms::YesChosen) {
        Cancel = 0;
    } else if (Answer == forms::NoChosen) {
        Cancel = -1;
    }
}

void Form1::cmdDisplayMessage_Click() {
    forms::Variant Answer;
    Answer = forms::messageBox("Do you like it?",
                               forms::YesNoCancel + forms::SecondButtonDefault + forms::QuestionIcon,
                               "This is my title");
    if (Answer == forms::YesChosen) {
        Print("You answered: Yes");
    } else if (Answer == forms::NoChosen) {
        Print("You answered: No");
    } else if (Answer == forms::CancelChosen) {
        Print("You answered: Cancel");
    }
}

// Unloading rather than ending at once, so that the Unload handler can ask first.
void Form1::cmdExit_Click() { forms::unloadForm(*this); }

} // namespace Askalo
