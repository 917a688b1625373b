#pragma once
// The program's run: the one place that knows which handlers and nested loops are on the stack,
// which forms are loaded, and whether the program is ending.

#include <forms/form.h>
#include <forms/program.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace forms::detail {

class FormState;
class State;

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
// Says one line on standard error, after the program's title. Written without the C++ streams,
// whose start-up (every stream and the locale's facets) would cost each program's start.
void complain(const std::string& what);

// --snapshot: renders the first window that opens into the PNG file, then ends the program. Until
// then no timer ticks, so that the picture is the window as it opens.
void snapshotOnceOpen(const std::string& file);
bool timersHeld();
// After the run: whether a snapshot was asked for and never taken (it says so on standard error).
bool snapshotMissing();

// Every run shows its windows in the one standard style and palette, whatever the desktop's theme.
void useStandardLook();

// The trace (FORMS_TRACE): opened when the program starts, closed when it ends. A line is indented
// by the depth of the handlers running.
void openTrace();
void openTrace(const char* path);
void closeTrace();
// Sends the lines gathered so far on now: before the program may end without closing the trace.
void flushTrace();
void traceLine(const std::string& text);

// Slow motion and stepping (FORMS_SLOW, FORMS_STEP, and Step and Run from the trace's reader), set
// up as the run starts, after its trace, and let go at its end, before the trace. A trace written to
// a local socket takes the reader's commands from it.
void openPace();
void closePace();
// Whether slow motion or stepping can be on in this run: only then do the pump, Refresh and a
// timer's tick ask about them, so that while they are off each pays this one test.
extern bool paced;
void takeCommandsFrom(int traceSocket);
// A step of the program that slow motion makes last at least its time: a pass of the event pump, a
// Refresh, a timer's tick.
void slowly(const std::function<void()>& step);
// A timer's tick while slow motion or stepping is on: none while the program is held.
void pacedTick(const std::function<void()>& tick);
// While the learner steps: the handler waits here until Step or Run, the window repainting meanwhile.
void holdBeforeHandler(const std::string& handler);

// At the end of a run: whatever still sounds stops, so that the next run connects to the sound
// server anew.
void closeSound();

// The handler of an event as the trace names it: Form1.cmdExit_Click, Form1.Form_Load.
std::string handlerName(const std::string& form, const std::string& control, const char* event);

// How many handlers of events are running, each inside the one before; and whether a new one would run.
int handlerNesting();
bool handlersRun();

// The window a message or input box opens over: the active one, or else a form's that is shown.
QWidget* boxOwner();
// Runs a dialog modally as a nested loop, and gives the focus back to its owner afterwards.
int runDialog(class QDialog& dialog);

// Runs one handler under the runtime's care: errors are reported, ending at once unwinds.
void dispatch(Callback<void()> handler);

// The trace for learners: every event raised, every property assigned, every box answered and
// every form loaded, shown or unloaded, as lines for whoever started the program with FORMS_TRACE.
// Nothing is traced, and nothing but this flag is read, when nobody asked.
extern bool traceOn;
// A value as the trace shows it; a property or argument named ...Color shows as 0x00BBGGRR.
std::string traceValue(const char* name, const std::string& value);
std::string traceValue(const char* name, bool value);
std::string traceValue(const char* name, std::int16_t value);
std::string traceValue(const char* name, std::int32_t value);
std::string traceValue(const char* name, float value);
std::string traceValue(const char* name, double value);
std::string traceValue(const char* name, const Font& value);
std::string traceValue(const char* name, const Picture& value);
std::string traceValue(const char* name, const Variant& value);
void traceAssignment(const State* owner, const char* property, const std::string& value);
// A run-time method that a handler called, with its arguments: Form1.Circle(3345, 1980, 990, 0x00FF8040),
// Form1.Combo1.AddItem("Item 1"), beep() (no owner). An argument whose name ends in Color shows as one.
void traceCall(const State* owner, const char* method, const std::vector<Variant>& arguments = {},
               const char* const* argumentNames = nullptr);
void traceEvent(const Form& form, const Component* control, const char* event, const char* const* argumentNames,
                const std::vector<std::string>& arguments);

// The program changed something a user may notice: the event pump does not wait on its next call.
void noteProgramActed();

} // namespace forms::detail
