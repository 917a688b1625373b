#pragma once
// A program: its title, and how it starts (a start-up form, or the start-up procedure Main).
// Also the run-time steps that concern the program as a whole.

#include <forms/form.h>
#include <forms/variant.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

struct Program {
    std::string Title;                    // message boxes without a title of their own carry it
    std::string About{};                  // what the program shows and what to try in it, for --help
    std::function<Form&()> StartUpForm{}; // loads the start-up form, which the runtime then shows
    std::function<void()> Main{};         // or: the start-up procedure, which shows forms itself
};

// Runs the program to its end and gives its exit status: 0 when it ended normally or at once,
// nonzero after an untrapped error.
int run(const Program& program, int argc, char** argv);

namespace detail {
Form* findForm(std::type_index type);
Form& adoptForm(std::type_index type, std::unique_ptr<Form> form);
} // namespace detail

// The one instance of form T, loaded from its layout (raising Load) if it is not loaded.
template <class T> T& form() {
    if (Form* loaded = detail::findForm(typeid(T))) return static_cast<T&>(*loaded);
    return static_cast<T&>(detail::adoptForm(typeid(T), std::make_unique<T>()));
}

// For Program::StartUpForm.
template <class T> Form& startUpForm() { return form<T>(); }

// Raises the form's Unload; unless a handler cancels, the form and its variables go.
void unloadForm(Form& form);

// Ends the program at once: no Unload events, back through every handler to the runtime.
[[noreturn]] void endProgram();

// Handles every pending event (their handlers run inside), then gives the number of loaded forms.
int pumpEvents();

// The system's default sound.
void beep();

// The folder of the program file, ending in the separator only at the root.
Variant programFolder();

// The separator between folders in a path on this system.
Variant pathSeparator();

} // namespace forms

#pragma GCC visibility pop
