// The trace for learners. A program started with FORMS_TRACE naming a local socket (the gallery
// listens on one) or a file writes one line for each thing a learner follows: an event raised, with
// its arguments; a property assigned, with its new value; a message or input box, with its answer; a
// form loaded, shown or unloaded. Lines are indented by how deeply handlers run inside each other,
// and each goes out as soon as it happens. Without FORMS_TRACE nothing is written.

#include "form_state.h"
#include "picture_data.h"
#include "run.h"
#include "state.h"

#include <forms/form.h>
#include <forms/picture.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace forms::detail {

// Whether the current run's channel is open: set and cleared with it, never on its own.
bool traceOn = false;

namespace {

// A reader that stops reading would hold the program up: a line that cannot go out within this
// time ends the trace instead.
constexpr int patienceSeconds = 2;

int connectSocket(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof(address.sun_path)) return -1;
    std::strcpy(address.sun_path, path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const timeval patience{patienceSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void write(const std::string& text) {
    TraceChannel& channel = currentRun().trace;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = channel.isSocket
                              ? ::send(channel.fd, text.data() + written, text.size() - written, MSG_NOSIGNAL)
                              : ::write(channel.fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reader has gone: the program goes on untraced.
            channel.close();
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

void line(const std::string& text) {
    write(std::string(2 * static_cast<std::size_t>(handlerNesting()), ' ') + text + '\n');
}

// Form1, or Form1.cmdExit: the owner of a property as the program's code names it.
std::string nameOf(const State* owner) {
    for (Form* form : loadedForms()) {
        const FormState& core = Access::state(*form);
        if (static_cast<const State*>(&core) == owner) return form->Name;
        for (const Component* component : core.components)
            if (&Access::state(*component) == owner) return form->Name + "." + component->Name;
    }
    return "?";
}

bool namesAColor(const char* name) {
    const std::size_t length = name ? std::strlen(name) : 0;
    return length >= 5 && std::strcmp(name + length - 5, "Color") == 0;
}

std::string number(double value) {
    if (!std::isfinite(value)) return std::to_string(value);
    return Variant(value).toText();
}

std::string quoted(const std::string& text) {
    std::string shown = "\"";
    for (char c : text) {
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else
            shown += c;
    }
    return shown + "\"";
}

} // namespace

void TraceChannel::close() {
    if (fd < 0) return;
    traceOn = false;
    ::close(fd);
    fd = -1;
}

void openTrace() {
    const char* path = std::getenv("FORMS_TRACE");
    if (!path || !*path) return;
    TraceChannel& channel = currentRun().trace;
    struct stat target {};
    channel.isSocket = ::stat(path, &target) == 0 && S_ISSOCK(target.st_mode);
    channel.fd = channel.isSocket ? connectSocket(path) : ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (channel.fd < 0) {
        std::cerr << currentProgram().Title << ": cannot write the trace to " << path << ": " << std::strerror(errno)
                  << std::endl;
        return;
    }
    traceOn = true;
}

void closeTrace() { currentRun().trace.close(); }

void traceLine(const std::string& text) {
    if (traceOn) line(text);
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
    std::string text = (owner ? nameOf(owner) + "." : std::string()) + method + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += (i ? ", " : "") + traceValue(argumentNames ? argumentNames[i] : nullptr, arguments[i]);
    line(text + ")");
}

void traceAssignment(const State* owner, const char* property, const std::string& value) {
    line(nameOf(owner) + "." + property + " = " + value);
}

void traceEvent(const Form& form, const Component* control, const char* event, const char* const* argumentNames,
                const std::vector<std::string>& arguments) {
    if (!handlersRun()) return;
    std::string text = handlerName(form.Name, control ? control->Name : std::string(), event);
    for (std::size_t i = 0; i < arguments.size(); ++i) text += " " + std::string(argumentNames[i]) + "=" + arguments[i];
    line(text);
}

} // namespace forms::detail
