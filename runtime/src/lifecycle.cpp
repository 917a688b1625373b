// Start and end of a program, the dispatch of every handler, loading and unloading forms.

#include "form_state.h"
#include "random_state.h"
#include "runtime.h"
#include "sound_state.h"

#include <forms/dialogs.h>
#include <forms/program.h>
#include <forms/start.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace forms::detail {

namespace {

struct RunState {
    const Program* program = nullptr;
    bool ending = false;
    bool failing = false;
    int exitStatus = 0;
    int handlerDepth = 0;
    bool startingUp = false; // the start-up form's loading, or Main, which is no handler of an event
    std::vector<NestedLoop*> loops;
    std::map<std::type_index, std::unique_ptr<Form>> loaded;
    // Unloaded forms wait here until no handler is on the stack, since one of theirs may still run.
    std::vector<std::unique_ptr<Form>> unloaded;
    // Whether the program did something a user may notice (drew, wrote a property, loaded or
    // unloaded a form) since the event pump last began handling events.
    bool acted = true;
};

RunState state;
bool reportsWithoutBox = false;

int innermostLoopBase() { return state.loops.empty() ? 0 : state.loops.back()->base; }

void destroyUnloaded() { state.unloaded.clear(); }

// Between events, with no handler on the stack: the program ends once no form is left.
void afterOutermostHandler() {
    destroyUnloaded();
    if (!state.ending && state.loaded.empty()) beginEnding(0);
}

void report(const std::string& description) {
    std::cerr << currentProgram().Title << ": " << description << std::endl;
    if (reportsWithoutBox) return;
    QMessageBox box(QMessageBox::Critical, toQString(currentProgram().Title), toQString(description), QMessageBox::Ok,
                    boxOwner());
    runDialog(box);
}

} // namespace

NestedLoop::NestedLoop(std::function<void()> quitLoop) : base(state.handlerDepth), quit(std::move(quitLoop)) {
    state.loops.push_back(this);
}

NestedLoop::~NestedLoop() { state.loops.pop_back(); }

void reportErrorsWithoutBox() { reportsWithoutBox = true; }

void noteProgramActed() { state.acted = true; }

void stopIfEnding() {
    if (state.ending) throw EndRequest{};
}

void beginEnding(int status) {
    if (state.ending) return;
    state.ending = true;
    state.exitStatus = status;
    for (auto it = state.loops.rbegin(); it != state.loops.rend(); ++it)
        if ((*it)->quit) (*it)->quit();
}

const Program& currentProgram() { return *state.program; }

int handlerNesting() { return state.handlerDepth - (state.startingUp ? 1 : 0); }

bool handlersRun() { return !state.ending && !state.failing; }

int loadedFormCount() { return static_cast<int>(state.loaded.size()); }

std::vector<Form*> loadedForms() {
    std::vector<Form*> forms;
    for (const auto& [type, form] : state.loaded) forms.push_back(form.get());
    return forms;
}

void failWith(const std::string& description) {
    if (state.ending || state.failing) return;
    state.failing = true;
    report(description);
    beginEnding(1);
}

void dispatch(const std::function<void()>& handler) {
    if (state.ending || state.failing) return;
    ++state.handlerDepth;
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
    --state.handlerDepth;
    if (state.handlerDepth == 0) afterOutermostHandler();
    // A handler called from another handler (a Value set in code raising Click) unwinds its caller too.
    if (state.ending && state.handlerDepth > innermostLoopBase()) throw EndRequest{};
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
    auto found = state.loaded.find(type);
    return found == state.loaded.end() ? nullptr : found->second.get();
}

Form& adoptForm(std::type_index type, std::unique_ptr<Form> form) {
    stopIfEnding();
    noteProgramActed();
    Form& loaded = *form;
    state.loaded[type] = std::move(form);
    traceLine(loaded.Name + " loaded");
    loaded.Load.raise();
    stopIfEnding();
    return loaded;
}

bool unload(FormState& core) {
    if (core.unloaded) return true;
    if (core.unloading) return false; // its Unload handler is asking already
    std::int16_t cancel = 0;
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
    for (auto it = state.loaded.begin(); it != state.loaded.end(); ++it) {
        if (it->second.get() == core.form) {
            state.unloaded.push_back(std::move(it->second));
            state.loaded.erase(it);
            break;
        }
    }
    return true;
}

void closeRequested(FormState& core) {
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

    state = RunState{};
    state.program = &program;
    programRandom().restart();
    restartSound();
    if (snapshot.value) snapshotOnceOpen(*snapshot.value);
    openTrace();

    state.startingUp = true;
    dispatch([&program] {
        if (program.Main)
            program.Main();
        else
            program.StartUpForm().Show();
    });
    state.startingUp = false;

    if (!state.ending) {
        QEventLoop mainLoop;
        NestedLoop frame([&mainLoop] { mainLoop.exit(); });
        mainLoop.exec();
    }

    // Ending: the forms go without Unload events, and a bell still sounding stops with them.
    state.ending = true;
    state.loaded.clear();
    destroyUnloaded();
    closeSound();
    const int status = snapshotMissing() ? 1 : state.exitStatus;
    traceLine("the program ends with status " + std::to_string(status));
    closeTrace();
    state = RunState{};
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

int pumpEvents() {
    stopIfEnding();
    {
        NestedLoop loop{nullptr};
        // A loop that has done nothing since the last call would only spin until the next event,
        // using a whole core: then the pump waits for that event. Only an event can change what
        // the program does next, and it is handled the moment it comes.
        const bool rest = !state.acted;
        state.acted = false;
        QCoreApplication::processEvents(rest ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    }
    stopIfEnding();
    const int count = loadedFormCount();
    // A program that started from a form has nothing left to run once its last form is gone,
    // even if the handler that pumps would go on.
    if (count == 0 && !currentProgram().Main) {
        beginEnding(0);
        throw EndRequest{};
    }
    return count;
}

} // namespace forms
