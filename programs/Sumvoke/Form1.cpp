/*
 * Adds two Variants in a separate function and shows both with their sum, 10 + 20 = 30, in a
 * label.
 */
#include "Form1.h"

namespace Sumvoke {

using namespace forms;

Variant Form1::AddNumbers(Variant Num1, Variant Num2) { return Num1 + Num2; }

void Form1::cmdExecuteFunction_Click() {
    Variant A;
    Variant B;
    Variant C;
    A = 10;
    B = 20;
    C = AddNumbers(A, B);
    lblResult.Caption = "  A=" + numberText(A) + "  B=" + numberText(B) + "  C=A+B=" + numberText(C);
}

} // namespace Sumvoke
