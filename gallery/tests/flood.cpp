// A program for the trace's tests that writes about ten thousand lines a second of its own accord:
// every 10 ms its timer sets two labels by turns, a hundred times, to a count that goes on; a tick
// of one line fewer every other time keeps the ticks from folding into each other.

#include <forms/forms.h>

namespace {

class frmFlood : public forms::Form {
public:
    frmFlood()
        : Form({.Name = "frmFlood", .Caption = "Flood", .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {
        Timer1.Timer = [this] {
            const int lines = Ticks % 2 == 0 ? 100 : 99;
            for (int line = 0; line < lines; ++line) {
                Count = Count + 1;
                (line % 2 == 0 ? lblOdd : lblEven).Caption = forms::numberText(Count);
            }
            ++Ticks;
        };
    }

    forms::Variant Count = 0;
    int Ticks = 0;
    forms::Label lblOdd{*this, {.Name = "lblOdd", .Left = 120, .Top = 120, .Width = 2400, .Height = 375}};
    forms::Label lblEven{*this, {.Name = "lblEven", .Left = 120, .Top = 600, .Width = 2400, .Height = 375}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 10, .Enabled = true}};
};

const forms::Program flood{.Title = "Flood", .StartUpForm = forms::startUpForm<frmFlood>};

} // namespace

int main(int argc, char** argv) { return forms::run(flood, argc, argv); }
