#include "Form1.h"

namespace Varlume {

using namespace forms;

void Form1::Form_Load() { gMyPublicVariable = 333; }

void Form1::cmdPublicVar_Click() {
    gMyPublicVariable = gMyPublicVariable + 1;
    lblResult.Caption = "gMyPublicVariable=" + numberText(gMyPublicVariable);
}

void Form1::cmdStaticVar_Click() {
    // Empty counts as 0: the first click gives 10.
    MyStaticVariable = MyStaticVariable + 10;
    lblResult.Caption = "MyStaticVariable=" + numberText(MyStaticVariable);
}

// It has no variable of its own: it writes the form's public variable.
void Form1::cmdLocalVar_Click() {
    gMyPublicVariable = 3;
    lblResult.Caption = "gMyPublicVariable=" + numberText(gMyPublicVariable);
}

} // namespace Varlume
