// Start and end of a program, the dispatch of every handler, loading and unloading forms.

#include "form_state.h"
#include "run.h"
#include "runtime.h"

#include <forms/dialogs.h>
#include <forms/program.h>
#include <forms/start.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace forms::detail {

namespace {

std::unique_ptr<Run>& runSlot() {
    static std::unique_ptr<Run> run;
    return run;
}

// A new run: nothing that the one before set, drew or counted reaches it. The one before goes
// only once the new one is going on, so that what it lets go of finds the new one.
void beginRun() {
    auto fresh = std::make_unique<Run>();
    runGoingOn.store(fresh.get(), std::memory_order_release);
    runSlot() = std::move(fresh);
}

int innermostLoopBase() {
    const Run& run = currentRun();
    return run.loops.empty() ? 0 : run.loops.back()->base;
}

void destroyUnloaded() { currentRun().unloaded.clear(); }

// Between events, with no handler on the stack: the program ends once no form is left.
void afterOutermostHandler() {
    destroyUnloaded();
    if (const Run& run = currentRun(); !run.ending && run.loaded.empty()) beginEnding(0);
}

// The window system's library ends the process with exit() from deep inside the event loop when
// the display goes away. The static destructors would then destroy the run's windows with no
// display left to tell, and crash; the library has said why already, so the process ends at once.
void endWhereTheDisplayWent() {
    if (!currentRun().programRuns) return;
    flushTrace();
    std::_Exit(1);
}

void report(const std::string& description) {
    complain(description);
    // The lines up to the fault are out before a box that the user may never close.
    flushTrace();
    if (currentRun().reportsWithoutBox) return;
    QMessageBox box(QMessageBox::Critical, toQString(currentProgram().Title), toQString(description), QMessageBox::Ok,
                    boxOwner());
    runDialog(box);
}

} // namespace

std::atomic<Run*> runGoingOn{nullptr};

Run& firstRun() {
    // Begun once, by whichever thread asks first.
    static const bool begun = (beginRun(), true);
    static_cast<void>(begun);
    return *runGoingOn.load(std::memory_order_acquire);
}

void complain(const std::string& what) {
    const std::string line = currentProgram().Title + ": " + what + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

NestedLoop::NestedLoop(std::function<void()> quitLoop) : base(currentRun().handlerDepth), quit(std::move(quitLoop)) {
    currentRun().loops.push_back(this);
}

NestedLoop::~NestedLoop() { currentRun().loops.pop_back(); }

void noteProgramActed() { currentRun().acted = true; }

void stopIfEnding() {
    if (currentRun().ending) throw EndRequest{};
}

void beginEnding(int status) {
    Run& run = currentRun();
    if (run.ending) return;
    run.ending = true;
    run.exitStatus = status;
    for (auto it = run.loops.rbegin(); it != run.loops.rend(); ++it)
        if ((*it)->quit) (*it)->quit();
}

const Program& currentProgram() { return *currentRun().program; }

int handlerNesting() {
    const Run& run = currentRun();
    return run.handlerDepth - (run.startingUp ? 1 : 0);
}

bool handlersRun() { return !currentRun().ending && !currentRun().failing; }

int loadedFormCount() { return static_cast<int>(currentRun().loaded.size()); }

std::vector<Form*> loadedForms() {
    std::vector<Form*> forms;
    for (const auto& [type, form] : currentRun().loaded) forms.push_back(form.get());
    return forms;
}

void failWith(const std::string& description) {
    if (!handlersRun()) return;
    currentRun().failing = true;
    report(description);
    beginEnding(1);
}

void dispatch(Callback<void()> handler) {
    if (!handlersRun()) return;
    Run& run = currentRun();
    ++run.handlerDepth;
    ++run.handlersBegun;
    try {
        handler();
    } catch (const EndRequest&) {
        // The program is ending; the state says so already.
    } catch (const Error& error) {
        failWith("Error " + std::to_string(error.number()) + ": " + error.what());
    } catch (const std::exception& error) {
        failWith(std::string("Error: ") + error.what());
    } catch (...) {
        failWith("Error: an unknown failure in a handler");
    }
    --run.handlerDepth;
    if (run.handlerDepth == 0) afterOutermostHandler();
    // A handler called from another handler (a Value set in code raising Click) unwinds its caller too.
    if (run.ending && run.handlerDepth > innermostLoopBase()) throw EndRequest{};
}

QWidget* boxOwner() {
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
    // The window system activates windows later: right after a box closes, none may be active yet.
    for (Form* form : loadedForms())
        if (FormWindow& window = *Access::state(*form).window; window.isVisible()) return &window;
    return nullptr;
}

int runDialog(QDialog& dialog) {
    noteProgramActed();
    // As for a modal form: the window system need not give the focus back to the window the box
    // was opened from, and the user expects it there.
    const QPointer<QWidget> owner = dialog.parentWidget();
    NestedLoop loop([&dialog] { dialog.done(0); });
    const int result = dialog.exec();
    if (owner && owner->isVisible()) owner->activateWindow();
    return result;
}

Form* findForm(std::type_index type) {
    Run& run = currentRun();
    if (run.found && run.foundType == type) return run.found;
    const auto found = run.loaded.find(type);
    if (found == run.loaded.end()) return nullptr;
    run.foundType = type;
    run.found = found->second.get();
    return run.found;
}

Form& adoptForm(std::type_index type, std::unique_ptr<Form> form) {
    stopIfEnding();
    noteProgramActed();
    Form& loaded = *form;
    Run& run = currentRun();
    run.found = nullptr;
    run.loaded[type] = std::move(form);
    traceLine(loaded.Name + " loaded");
    loaded.Load.raise();
    stopIfEnding();
    return loaded;
}

bool unload(FormState& core) {
    if (core.unloaded) return true;
    if (core.unloading) return false; // its Unload handler is asking already
    Integer cancel;
    core.unloading = true;
    try {
        core.form->Unload.raise(cancel);
    } catch (...) {
        core.unloading = false;
        throw;
    }
    core.unloading = false;
    if (cancel != 0) {
        traceLine(core.form->Name + " stays loaded: Unload was cancelled");
        return false;
    }
    traceLine(core.form->Name + " unloaded");

    core.unloaded = true;
    noteProgramActed();
    core.window->hide();
    if (core.modalLoop) core.modalLoop->exit();
    Run& run = currentRun();
    run.found = nullptr;
    for (auto it = run.loaded.begin(); it != run.loaded.end(); ++it) {
        if (it->second.get() == core.form) {
            run.unloaded.push_back(std::move(it->second));
            run.loaded.erase(it);
            break;
        }
    }
    return true;
}

void closeRequested(FormState& core) {
    traceLine(core.form->Name + " closed from its close box");
    dispatch([&core] { unload(core); });
}

} // namespace forms::detail

namespace forms {

using namespace detail;

int run(const Program& program, int argc, char** argv) {
    // A program started on its own answers its command line; one that a test runs has none.
    std::unique_ptr<QApplication> application;
    start::Option snapshot{"snapshot", "FILE", "renders the window as it opens into FILE (PNG) and ends"};
    if (!QApplication::instance()) {
        if (const auto status = start::readCommandLine(argc, argv, program.Title, program.About, {&snapshot}))
            return *status;
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        application = start::openApplication(argc, argv, program.Title);
    }
    useStandardLook();

    beginRun();
    Run& thisRun = currentRun();
    thisRun.program = &program;
    // Registered after the run's own slot exists, so that it runs before the slot is destroyed.
    if (application) {
        static const bool registered = std::atexit(endWhereTheDisplayWent) == 0;
        static_cast<void>(registered);
    }
    if (snapshot.value) snapshotOnceOpen(*snapshot.value);
    openTrace();
    openPace();

    thisRun.programRuns = true;
    thisRun.startingUp = true;
    dispatch([&program] {
        if (program.Main)
            program.Main();
        else
            program.StartUpForm().Show();
    });
    thisRun.startingUp = false;

    if (!thisRun.ending) {
        QEventLoop mainLoop;
        NestedLoop frame([&mainLoop] { mainLoop.exit(); });
        mainLoop.exec();
    }
    thisRun.programRuns = false;

    // Ending: the forms go without Unload events, and a bell still sounding stops with them.
    thisRun.ending = true;
    thisRun.found = nullptr;
    thisRun.loaded.clear();
    destroyUnloaded();
    closeSound();
    const int status = snapshotMissing() ? 1 : thisRun.exitStatus;
    traceLine("the program ends with status " + std::to_string(status));
    closeTrace();
    return status;
}

void unloadForm(Form& form) {
    stopIfEnding();
    unload(Access::state(form));
    stopIfEnding();
}

void endProgram() {
    traceLine("endProgram: the program ends at once, without Unload events");
    beginEnding(0);
    throw EndRequest{};
}

namespace {

int pumpOnce() {
    stopIfEnding();
    Run& run = currentRun();
    // A loop that has done nothing since the last call would only spin until the next event,
    // using a whole core: then the pump waits for that event. Only an event can change what
    // the program does next, and it is handled the moment it comes.
    const bool rest = !run.acted;
    run.acted = false;
    const std::uint64_t begun = run.handlersBegun;
    {
        NestedLoop loop{nullptr};
        QCoreApplication::processEvents(rest ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    }
    stopIfEnding();
    const int count = loadedFormCount();
    // A pass that ran handlers is traced after their lines; a pass that found nothing is not.
    if (traceOn && run.handlersBegun != begun) [[unlikely]]
        traceLine("pumpEvents() -> " + std::to_string(count));
    // A program that started from a form has nothing left to run once its last form is gone,
    // even if the handler that pumps would go on.
    if (count == 0 && !run.program->Main) {
        beginEnding(0);
        throw EndRequest{};
    }
    return count;
}

} // namespace

int pumpEvents() {
    if (!paced) [[likely]]
        return pumpOnce();
    int count = 0;
    slowly([&count] { count = pumpOnce(); });
    return count;
}

} // namespace forms
