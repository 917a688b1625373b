#include "Form1.h"

namespace Askalo {

using namespace forms;

// Every way of closing the window comes here, so only Yes lets the program end.
void Form1::Form_Unload(Integer& Cancel) {
    Variant Answer;
    Answer = messageBox("Are you sure you want to quit?", YesNo + StopIcon, "Exit");
    if (Answer == YesChosen) {
        Cancel = 0;
    } else if (Answer == NoChosen) {
        Cancel = -1;
    }
}

void Form1::cmdDisplayMessage_Click() {
    Variant Answer;
    Answer = messageBox("Do you like it?", YesNoCancel + SecondButtonDefault + QuestionIcon, "This is my title");
    if (Answer == YesChosen) {
        Print("You answered: Yes");
    } else if (Answer == NoChosen) {
        Print("You answered: No");
    } else if (Answer == CancelChosen) {
        Print("You answered: Cancel");
    }
}

// Unloading rather than ending at once, so that the Unload handler can ask first.
void Form1::cmdExit_Click() { unloadForm(*this); }

} // namespace Askalo
