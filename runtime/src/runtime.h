#pragma once
// The program's run: the one place that knows which handlers and nested loops are on the stack,
// which forms are loaded, and whether the program is ending.

#include <forms/form.h>
#include <forms/program.h>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace forms::detail {

class FormState;

// Thrown to unwind program code back to the runtime when the program ends at once. It is never
// derived from std::exception, so nothing but the runtime catches it.
struct EndRequest {};

// A nested event loop (a modal form, a message box, the event pump): while it runs, the handlers
// it delivers sit above it. quit makes the loop return when the program ends.
class NestedLoop {
public:
    explicit NestedLoop(std::function<void()> quit);
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

    int base;
    std::function<void()> quit;
};

// Program code that called into the runtime stops here once the program is ending.
void stopIfEnding();
// Ends the program with the given exit status: every nested loop returns, no handler runs again.
void beginEnding(int status);

const Program& currentProgram();
int loadedFormCount();
std::vector<Form*> loadedForms();

// Unloads a form, asking its Unload handler first; false when the handler cancelled.
bool unload(FormState& form);
// The window's close box.
void closeRequested(FormState& form);

// Reports an untrapped error to the user and on standard error, then ends the program.
void failWith(const std::string& description);

// --snapshot: renders the first window that opens into the PNG file, then ends the program. Until
// then no timer ticks, so that the picture is the window as it opens.
void snapshotOnceOpen(const std::string& file);
bool timersHeld();
// After the run: whether a snapshot was asked for and never taken (it says so on standard error).
bool snapshotMissing();

// The trace (FORMS_TRACE): opened when the program starts, closed when it ends. A line is indented
// by the depth of the handlers running.
void openTrace();
void closeTrace();
void traceLine(const std::string& text);

// At the end of a run: whatever still sounds stops, so that the next run connects to the sound
// server anew.
void closeSound();

// How many handlers of events are running, each inside the one before; and whether a new one would run.
int handlerNesting();
bool handlersRun();

// The window a message or input box opens over: the active one, or else a form's that is shown.
QWidget* boxOwner();
// Runs a dialog modally as a nested loop, and gives the focus back to its owner afterwards.
int runDialog(class QDialog& dialog);

} // namespace forms::detail
