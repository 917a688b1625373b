#pragma once
// The test driver's one way into the runtime's inside: the Qt widgets that show forms and controls,
// and the few steps of the runtime that a test takes itself. The runtime's own types stay hidden
// behind it; only the driver, the benchmarks and the runtime's own tests link it.

#include <forms/forms.h>

#include <QColor>
#include <QIcon>

#include <cstdint>
#include <exception>
#include <string>
#include <typeindex>
#include <vector>

class QAction;
class QDialog;
class QMenuBar;
class QWidget;

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms::seam {

// The widget that shows the control, or draws the line.
QWidget& widgetOf(const Control& control);
QWidget& widgetOf(const Line& line);
// The form's top-level window, with its caption and menu bar.
QWidget& windowOf(const Form& form);
// The form's client area: its drawing surface, the parent of its controls.
QWidget& clientOf(const Form& form);
// Whether drawing on the form, or a control that looks different now, waits to reach the screen.
bool drawingWaits(const Form& form);
// What the form's drawing surface takes in memory, in bytes; 0 before anything is drawn.
std::int64_t surfaceBytes(const Form& form);
// The form's menu bar, or none; and its height in pixels, 0 without one.
QMenuBar* menuBarOf(const Form& form);
int menuBarHeight(const Form& form);

// The loaded form of type T's class, or none.
Form* findForm(std::type_index type);
std::vector<Form*> loadedForms();
// The form's controls, in the order the form stores them; its components (controls, timers,
// menu items, lines) likewise.
std::vector<const Control*> controlsOf(const Form& form);
std::vector<const Component*> componentsOf(const Form& form);
// The innermost control of a loaded form that shows as the widget or holds it (a container holds
// the controls in it, a control the parts of its own widget), or none.
const Control* controlHolding(const QWidget& widget);
// The entry of its menu that a menu item shows as.
QAction& actionOf(const Menu& item);
// The caption a component shows (a button's, a label's, a frame's, a menu item's); empty for a
// kind that has none.
std::string captionOf(const Component& component);
// The message or input box that the program waits on, or none.
QDialog* openBox();

// A tick of the timer as the timer itself delivers it: Timer through the runtime's dispatch.
void tick(const TimerControl& timer);
// Ends the program at once from outside any handler; the program's run then gives status.
void endProgram(int status);
// For a run that nobody watches, such as a benchmark: an untrapped error is reported on standard
// error only, not in a message box that would wait for an answer. For the run going on; the next
// run reports in a box again.
void reportErrorsWithoutBox();
// Whether a handler waits for Step from the trace's reader before it runs.
bool waitsForStep();
// Whether the exception is the runtime unwinding program code because the program ends at once.
bool endsAtOnce(const std::exception_ptr& exception);

// An event whose handler is running, and that handler: "Click of Form1.cmdExit", "Form1.cmdExit_Click".
struct RunningHandler {
    std::string event;
    std::string handler;
};
// The handlers of events running now, outermost first; from any thread, for a test whose program's
// thread does not come back.
std::vector<RunningHandler> handlersRunning();

// Puts the random generator back to the start of the sequence a program that never reseeds draws.
void restartRandom();
// How many numbers the generator has given since it was last restarted or reseeded.
std::uint64_t randomNumbersTaken();
// How many beeps the program has asked for since it started.
std::uint64_t beepsAsked();
// How many beeps the display's bell sounded, since no sound server started them.
std::uint64_t displayBells();
// The first numbers of the sequence a program that never reseeds draws, from a generator of the
// caller's own: the program's is neither reseeded nor advanced.
std::vector<float> freshRandomNumbers(std::size_t count);
// Puts the program folder elsewhere (a test's own folder) for the run going on; an empty folder
// puts it back beside the program file, where the next run finds it.
void setProgramFolder(const std::string& folder);
// Traces the run going on into the file or local socket at path, as FORMS_TRACE does from the
// start; an empty path ends its trace.
void traceTo(const std::string& path);

// The icon a form shows for an Icon picture: every size the picture holds, or, for an empty
// picture, the runtime's own icon. An install draws the programs' icons from it.
QIcon formIcon(const Picture& picture);

// The runtime's units at Qt's boundary.
int toPixels(double twips);
QColor toQColor(Color color);
Color fromQColor(const QColor& color);

} // namespace forms::seam

#pragma GCC visibility pop
