#include "Form1.h"

namespace Mulvoke {

using namespace forms;

void Form1::Multiply(Variant Num1, Variant Num2) {
    Variant Result;
    Result = Num1 * Num2;
    lblResult.Caption =
        "    Num1=" + numberText(Num1) + "    Num2=" + numberText(Num2) + "    Result=Num1*Num2=" + numberText(Result);
    // Changes only this copy: the caller's variable keeps its value.
    Num1 = 999;
}

void Form1::cmdMultiply_Click() {
    Variant FirstNumber;
    Variant SecondNumber;
    FirstNumber = 2;
    SecondNumber = 3;
    Multiply(FirstNumber, SecondNumber);
    // Still 2; a number prints as its number text and a blank.
    Print(FirstNumber);
}

} // namespace Mulvoke
