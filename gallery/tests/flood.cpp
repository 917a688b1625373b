// A program for the trace's tests that writes about ten thousand lines a second of its own accord:
// every 10 ms its timer sets two labels a hundred times to a count that goes on, choosing the label
// by the parity of the count's bits, a sequence that never repeats a stretch three times over, so
// that the lines fold no further than a pair and the trace shown stays long.

#include <forms/forms.h>

#include <bit>

namespace {

class frmFlood : public forms::Form {
public:
    frmFlood()
        : Form({.Name = "frmFlood", .Caption = "Flood", .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {
        Timer1.Timer = [this] {
            for (int line = 0; line < 100; ++line) {
                Count = Count + 1;
                (std::popcount(++Lines) % 2 == 0 ? lblEven : lblOdd).Caption = forms::numberText(Count);
            }
        };
    }

    forms::Variant Count = 0;
    unsigned Lines = 0;
    forms::Label lblOdd{*this, {.Name = "lblOdd", .Left = 120, .Top = 120, .Width = 2400, .Height = 375}};
    forms::Label lblEven{*this, {.Name = "lblEven", .Left = 120, .Top = 600, .Width = 2400, .Height = 375}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 10, .Enabled = true}};
};

const forms::Program flood{.Title = "Flood", .StartUpForm = forms::startUpForm<frmFlood>};

} // namespace

int main(int argc, char** argv) { return forms::run(flood, argc, argv); }
