#include "Form1.h"

namespace Tallyvo {

const forms::Program program{.Title = "Tallyvo", .StartUpForm = forms::startUpForm<Form1>};

Form1::Form1()
    : Form({.Name = "Form1", .Caption = "The Tallyvo Program",
            .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF, .DrawWidth = 10}) {
    cmdStart.Click = [this] { cmdStart_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

void Form1::cmdStart_Click() {
    forms::Variant CountValue;
    forms::countedLoop(CountValue, 1, 1000, 1, [&] {
        lblCounter.Caption = forms::numberText(CountValue);
        Line1.X2 = forms::Variant(ScaleWidth) * forms::Variant(forms::nextRandom());
        Line1.Y2 = forms::Variant(ScaleHeight) * forms::Variant(forms::nextRandom());
        // Repaints at once: the count never pumps events, so nothing else would show this step.
        Refresh();
    });
}

void Form1::cmdExit_Click() { forms::endProgram(); }

} // namespace Tallyvo
