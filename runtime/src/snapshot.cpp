// --snapshot=FILE: the program's window as it opens, rendered into a PNG file, and then the end of
// the program. The gallery previews a program with it, and the README's pictures are made with it.

#include "form_state.h"
#include "run.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Writes the PNG into a regular file, or says why not. Opened without blocking, so that a FIFO or
// a device fails at once instead of waiting for a reader, and refused unless it is a regular file:
// a device such as /dev/full would take nothing and say so only to a write nobody checks.
std::optional<std::string> writeSnapshot(const std::string& file, const QByteArray& png) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return errno == ENXIO ? "it is a FIFO that nobody reads" : std::strerror(errno);
    struct stat target {};
    std::optional<std::string> fault;
    if (::fstat(fd, &target) != 0)
        fault = std::strerror(errno);
    else if (!S_ISREG(target.st_mode))
        fault = "it is not a regular file";
    for (qsizetype written = 0; !fault && written < png.size();) {
        const ssize_t n = ::write(fd, png.constData() + written, static_cast<std::size_t>(png.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0 || errno != EINTR)
            fault = std::strerror(n == 0 ? EIO : errno);
    }
    if (::close(fd) != 0 && !fault) fault = std::strerror(errno);
    return fault;
}

void takeOnceOpen() {
    SnapshotRequest& snapshot = *currentRun().snapshot;
    FormWindow* window = openedWindow(++snapshot.passes > 200);
    if (!window) return;
    snapshot.poll.stop();
    snapshot.taken = true;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    std::optional<std::string> fault;
    if (!window->grab().toImage().save(&buffer, "PNG"))
        fault = "the window could not be encoded";
    else
        fault = writeSnapshot(snapshot.file, png);
    if (!fault) {
        beginEnding(0);
    } else {
        complain("cannot write the snapshot to " + snapshot.file + ": " + *fault);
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
    if (missing) complain("no window opened to take a snapshot of");
    snapshot.reset();
    return missing;
}

} // namespace forms::detail
