#pragma once
// Small forms that the runtime's and the driver's own tests share, so that no test builds its own
// of the same shape. A test that needs a handler of its own derives its form from one of these and
// binds the handler in its constructor; the form keeps its layout and its other handlers.

#include <forms/forms.h>
#include <forms/testing.h>

#include <string>
#include <utility>
#include <vector>

namespace forms::testing {

// What a test's own forms did, in order: their handlers note it on the program's thread, and the
// script reads it there after each step, or as it stands once the program has ended. Each test
// clears it before it starts.
inline std::vector<std::string> journal;
inline void note(std::string entry) { journal.push_back(std::move(entry)); }
inline std::vector<std::string> notes(Driver& d) {
    return d.read([] { return journal; });
}

// A form with nothing on it, where a program's windows open.
// clang-format off
class frmBlank : public Form {
public:
    frmBlank()
        : Form({.Name = "frmBlank", .Caption = "Blank",
                .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {}
};
// clang-format on

// A further form, opened over the first: Close unloads it, End ends the program at once.
// clang-format off
class frmFurther : public Form {
public:
    frmFurther()
        : Form({.Name = "frmFurther", .Caption = "Further",
                .Left = 2000, .Top = 2000, .Width = 3000, .Height = 2000}) {
        cmdClose.Click = [this] { unloadForm(*this); };
        cmdEnd.Click = [] { endProgram(); };
    }

    CommandButton cmdClose{*this, {.Name = "cmdClose", .Caption = "&Close", .Left = 120, .Top = 120, .Width = 1215,
                                   .Height = 495, .TabIndex = 0}};
    CommandButton cmdEnd{*this, {.Name = "cmdEnd", .Caption = "&End", .Left = 1440, .Top = 120, .Width = 1215,
                                 .Height = 495, .TabIndex = 1}};
};
// clang-format on

} // namespace forms::testing
