// --snapshot=FILE: the program's window as it opens, rendered into a PNG file, and then the end of
// the program. The gallery previews a program with it, and the README's pictures are made with it.

#include "form_state.h"
#include "run.h"

#include <QImage>

#include <iostream>

namespace forms::detail {

namespace {

// The first form whose window shows, once the window system has made it active (then the focus
// stands where the user first sees it), or after enough passes any that shows.
FormWindow* openedWindow(bool orAnyShown) {
    for (Form* form : loadedForms()) {
        FormWindow& window = *Access::state(*form).window;
        if (window.isVisible() && (orAnyShown || window.isActiveWindow())) return &window;
    }
    return nullptr;
}

void takeOnceOpen() {
    SnapshotRequest& snapshot = *currentRun().snapshot;
    FormWindow* window = openedWindow(++snapshot.passes > 200);
    if (!window) return;
    snapshot.poll.stop();
    snapshot.taken = true;
    if (window->grab().toImage().save(QString::fromStdString(snapshot.file), "PNG")) {
        beginEnding(0);
    } else {
        std::cerr << currentProgram().Title << ": cannot write the snapshot " << snapshot.file << std::endl;
        beginEnding(1);
    }
}

} // namespace

void snapshotOnceOpen(const std::string& file) {
    Run& run = currentRun();
    SnapshotRequest& snapshot = run.snapshot.emplace();
    snapshot.file = file;
    // Nobody is there to answer a box that reports an error.
    run.reportsWithoutBox = true;
    // Looks in whichever event loop runs, the program's own event pump included.
    snapshot.poll.setInterval(1);
    QObject::connect(&snapshot.poll, &QTimer::timeout, takeOnceOpen);
    snapshot.poll.start();
}

bool timersHeld() { return currentRun().snapshot.has_value(); }

bool snapshotMissing() {
    std::optional<SnapshotRequest>& snapshot = currentRun().snapshot;
    const bool missing = snapshot && !snapshot->taken;
    if (missing) std::cerr << currentProgram().Title << ": no window opened to take a snapshot of" << std::endl;
    snapshot.reset();
    return missing;
}

} // namespace forms::detail
