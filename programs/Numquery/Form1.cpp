#include "Form1.h"

namespace Numquery {

using namespace forms;

void Form1::cmdPickANumber_Click() {
    Variant UserInput;
    // The field's text on OK, the empty text on Cancel.
    UserInput = inputDialog("Please type a number between 1 and 9", "The Numquery Program", 3);
    // Text that does not begin with a number counts as 0.
    UserInput = textValue(UserInput);
    if (UserInput < 1 || UserInput > 9) {
        // Without a title the box bears the program's.
        messageBox("Number must be between 1 and 9");
    } else {
        lblUserInput.Caption = numberText(UserInput);
    }
}

} // namespace Numquery
