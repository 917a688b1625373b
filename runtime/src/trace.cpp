// The trace for learners. A program started with FORMS_TRACE naming a local socket (the gallery
// listens on one) or a file writes one line for each thing a learner follows: an event raised, with
// its arguments; a property assigned, with its new value; a message or input box, with its answer; a
// form loaded, shown or unloaded. Lines are indented by how deeply handlers run inside each other,
// and they go out together once per pass of the event loop: into a file straight, into a FIFO, a
// pipe or a socket from a thread of its own, which a reader at the other end cannot hold up. Without
// FORMS_TRACE nothing is written.

#include "form_state.h"
#include "picture_data.h"
#include "run.h"
#include "state.h"

#include <forms/form.h>
#include <forms/picture.h>

#include <QAbstractEventDispatcher>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace forms::detail {

// Whether the current run's channel is open: set and cleared with it, never on its own.
bool traceOn = false;

namespace {

// What the writer holds back while its reader is slow; beyond it, lines are dropped.
constexpr std::size_t bufferBound = 1 << 20;
// How long the end of a run waits for a reader that reads nothing more before it gives up on the
// lines not yet delivered.
constexpr int closingPatienceMs = 2000;
// How often a writer waiting on a full channel looks whether the run is ending.
constexpr int pollMs = 50;
// While the loop is busy, gathered lines go out at least this often, or once there are this many
// bytes of them.
constexpr auto gatherAtMost = std::chrono::milliseconds(1000 / 60);
constexpr std::size_t gatherBound = 1 << 16;

std::optional<std::string> connectSocket(const char* path, int& fd) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof(address.sun_path))
        return "the path of a local socket may have at most " + std::to_string(sizeof(address.sun_path) - 1) +
               " bytes, and this one has " + std::to_string(std::strlen(path));
    std::strcpy(address.sun_path, path);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::strerror(errno);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int fault = errno;
        ::close(fd);
        fd = -1;
        return std::strerror(fault);
    }
    return std::nullopt;
}

std::optional<std::string> openFile(const char* path, int& fd) {
    // Without blocking: a FIFO that nobody reads fails at once instead of waiting for a reader.
    fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd >= 0) return std::nullopt;
    if (errno == ENXIO) return "nobody reads it";
    return std::strerror(errno);
}

std::string droppedNote(std::uint64_t lines) {
    return "(" + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           " of the trace dropped here: its reader did not keep up)\n";
}

// One line, indented by how deeply handlers run inside each other, put together where the lines
// are gathered: a loop that assigns a property on every pass builds no strings for its line.
void line(std::initializer_list<std::string_view> pieces) {
    if (!currentRun().trace.send(2 * static_cast<std::size_t>(handlerNesting()), pieces)) traceOn = false;
}

// Form1, or Form1 and cmdExit: the owner of a property as the program's code names it, Form1.cmdExit.
struct OwnerName {
    std::string_view form;
    std::string_view control; // empty for the form itself
    std::string_view dot() const { return control.empty() ? std::string_view() : "."; }
};

OwnerName nameOf(const State* owner) {
    for (const auto& [type, form] : currentRun().loaded) {
        const FormState& core = Access::state(*form);
        if (static_cast<const State*>(&core) == owner) return {form->Name, {}};
        for (const Component* component : core.components)
            if (&Access::state(*component) == owner) return {form->Name, component->Name};
    }
    return {"?", {}};
}

bool namesAColor(const char* name) {
    const std::size_t length = name ? std::strlen(name) : 0;
    return length >= 5 && std::strcmp(name + length - 5, "Color") == 0;
}

std::string number(double value) {
    if (!std::isfinite(value)) return std::to_string(value);
    return Variant(value).toText();
}

// A text between quotes on one line: line ends and every other control character (a NUL from the
// clipboard, an escape that a terminal would obey) shown as an escape.
std::string quoted(const std::string& text) {
    std::string shown;
    shown.reserve(text.size() + 2);
    shown += '"';
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else if (code < 0x20 || code == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        } else
            shown += c;
    }
    return shown + "\"";
}

} // namespace

void TraceChannel::open(int fd, std::string path, std::string program) {
    fd_ = fd;
    // A channel closed before starts afresh.
    pending_.clear();
    dropped_ = 0;
    closing_ = false;
    ended_ = false;
    path_ = std::move(path);
    program_ = std::move(program);
    struct stat target {};
    // A regular file takes every line at once and raises no SIGPIPE: it is written straight away,
    // and keeps every line. Anything else has a reader that may stall or go.
    regular_ = ::fstat(fd, &target) == 0 && S_ISREG(target.st_mode);
    if (!regular_) writer_ = std::thread([this] { writeOut(); });
    // One dispatcher or the other of Qt's says each pass: as it begins busy, or as it may wait.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) {
        passes_.push_back(QObject::connect(loop, &QAbstractEventDispatcher::awake, [this] { passed(false); }));
        passes_.push_back(QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, [this] { passed(true); }));
    }
}

bool TraceChannel::send(std::size_t indent, std::initializer_list<std::string_view> pieces) {
    if (fd_ < 0) return false;
    if (gathered_.empty()) gatheredSince_ = std::chrono::steady_clock::now();
    gathered_.append(indent, ' ');
    for (const std::string_view piece : pieces) gathered_ += piece;
    gathered_ += '\n';
    lineEnds_.push_back(gathered_.size());
    if (gathered_.size() >= gatherBound) flush();
    if (ended_) {
        close();
        return false;
    }
    return true;
}

void TraceChannel::passed(bool idle) {
    if (gathered_.empty() || (!idle && std::chrono::steady_clock::now() - gatheredSince_ < gatherAtMost && !ended_))
        return;
    flush();
    if (ended_) close();
}

void TraceChannel::flush() {
    if (fd_ < 0 || gathered_.empty()) return;
    if (regular_) {
        if (const std::optional<std::string> fault = deliver(gathered_)) end(*fault);
    } else {
        {
            const std::lock_guard lock(mutex_);
            std::size_t begin = 0;
            for (const std::size_t lineEnd : lineEnds_) {
                const std::string_view text(gathered_.data() + begin, lineEnd - begin);
                begin = lineEnd;
                const std::string note = dropped_ ? droppedNote(dropped_) : std::string();
                if (pending_.size() + note.size() + text.size() > bufferBound) {
                    ++dropped_;
                    continue;
                }
                pending_ += note;
                pending_ += text;
                dropped_ = 0;
            }
        }
        wake_.notify_one();
    }
    gathered_.clear();
    lineEnds_.clear();
}

void TraceChannel::close() {
    if (fd_ < 0) return;
    for (const QMetaObject::Connection& connection : passes_) QObject::disconnect(connection);
    passes_.clear();
    if (!ended_) flush();
    {
        const std::lock_guard lock(mutex_);
        if (dropped_) pending_ += droppedNote(dropped_);
        closing_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
    ::close(fd_);
    fd_ = -1;
    traceOn = false;
}

void TraceChannel::writeOut() {
    // A reader that has gone would raise SIGPIPE, which ends a program; blocked on this thread, it
    // only makes the write fail with EPIPE.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !pending_.empty() || closing_; });
        if (pending_.empty()) return;
        const std::string chunk = std::move(pending_);
        pending_.clear();
        lock.unlock();
        const std::optional<std::string> fault = deliver(chunk);
        lock.lock();
        if (fault) {
            end(*fault);
            const timespec atOnce{};
            while (sigtimedwait(&brokenPipe, nullptr, &atOnce) == SIGPIPE) {
            }
            return;
        }
    }
}

// Writes the chunk whole, waiting while the reader is slow; once the run ends, only a while.
std::optional<std::string> TraceChannel::deliver(const std::string& chunk) {
    std::size_t written = 0;
    int waitedWhileClosing = 0;
    while (written < chunk.size()) {
        const ssize_t n = ::write(fd_, chunk.data() + written, chunk.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) return "its reader went away";
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return std::strerror(n == 0 ? EIO : errno);
        pollfd channel{fd_, POLLOUT, 0};
        if (::poll(&channel, 1, pollMs) > 0) {
            waitedWhileClosing = 0;
            continue;
        }
        bool closing = false;
        {
            const std::lock_guard lock(mutex_);
            closing = closing_;
        }
        if (closing && (waitedWhileClosing += pollMs) >= closingPatienceMs)
            return "its reader stopped reading, and its last " + std::to_string(chunk.size() - written) +
                   " bytes were not delivered";
    }
    return std::nullopt;
}

// Said on standard error in one write, since the interface thread may write there meanwhile.
void TraceChannel::end(const std::string& why) {
    ended_ = true;
    const std::string said = program_ + ": the trace to " + path_ + " ended: " + why + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said.data(), said.size());
}

void openTrace() {
    const char* path = std::getenv("FORMS_TRACE");
    if (path && *path) openTrace(path);
}

void openTrace(const char* path) {
    struct stat target {};
    const bool socket = ::stat(path, &target) == 0 && S_ISSOCK(target.st_mode);
    int fd = -1;
    if (const std::optional<std::string> fault = socket ? connectSocket(path, fd) : openFile(path, fd)) {
        complain(std::string("cannot write the trace to ") + path + ": " + *fault);
        return;
    }
    currentRun().trace.open(fd, path, currentProgram().Title);
    traceOn = true;
    if (socket) takeCommandsFrom(fd);
}

void closeTrace() {
    // Commands come over the trace's socket: not read once it is closed, when its number may be reused.
    closePace();
    currentRun().trace.close();
}

void flushTrace() {
    if (traceOn) currentRun().trace.flush();
}

void traceLine(const std::string& text) {
    if (traceOn) line({text});
}

std::string traceValue(const char*, const std::string& value) { return quoted(value); }
std::string traceValue(const char*, bool value) { return value ? "True" : "False"; }
std::string traceValue(const char* name, std::int16_t value) { return traceValue(name, std::int32_t{value}); }

std::string traceValue(const char* name, std::int32_t value) {
    if (!namesAColor(name)) return std::to_string(value);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(value));
    return hex;
}

std::string traceValue(const char*, float value) { return number(value); }
std::string traceValue(const char*, double value) { return number(value); }

std::string traceValue(const char*, const Font& value) {
    std::string shown = quoted(value.Name) + " " + number(value.Size);
    if (value.Bold) shown += " Bold";
    if (value.Italic) shown += " Italic";
    return shown;
}

std::string traceValue(const char*, const Picture& value) {
    if (value.isEmpty()) return "(no picture)";
    return "(a picture of " + std::to_string(value.pixelWidth()) + " x " + std::to_string(value.pixelHeight()) + ")";
}

std::string traceValue(const char* name, const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
        return traceValue(name, value.longNumber());
    case Variant::Type::Text:
        return traceValue(name, value.toText());
    default:
        return number(value.toNumber());
    }
}

void traceCall(const State* owner, const char* method, const std::vector<Variant>& arguments,
               const char* const* argumentNames) {
    std::string shown;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) shown += ", ";
        shown += traceValue(argumentNames ? argumentNames[i] : nullptr, arguments[i]);
    }
    if (!owner) {
        line({method, "(", shown, ")"});
        return;
    }
    const OwnerName name = nameOf(owner);
    line({name.form, name.dot(), name.control, ".", method, "(", shown, ")"});
}

void traceAssignment(const State* owner, const char* property, const std::string& value) {
    const OwnerName name = nameOf(owner);
    line({name.form, name.dot(), name.control, ".", property, " = ", value});
}

void traceEvent(const Form& form, const Component* control, const char* event, const char* const* argumentNames,
                const std::vector<std::string>& arguments) {
    if (!handlersRun()) return;
    std::string text = handlerName(form.Name, control ? control->Name : std::string(), event);
    for (std::size_t i = 0; i < arguments.size(); ++i) text += " " + std::string(argumentNames[i]) + "=" + arguments[i];
    line({text});
}

} // namespace forms::detail
