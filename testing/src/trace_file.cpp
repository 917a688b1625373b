/*
 * Hands a test the trace of a program through the FORMS_TRACE environment variable, either as a
 * file to read back or as a local socket to follow live. Both classes put the path in a folder of
 * their own and unset the variable when destroyed, so two at once would overwrite each other's
 * setting. The socket listens from construction and accepts a connection only when a wait or a
 * command needs it; lines then come in and one-byte commands go out over that connection.
 */
#include <forms/trace_file.h>

#include "session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace forms::testing {

TraceFile::TraceFile() { ::setenv("FORMS_TRACE", (folder_.path() / "trace").c_str(), 1); }

TraceFile::~TraceFile() { stop(); }

void TraceFile::stop() { ::unsetenv("FORMS_TRACE"); }

std::vector<std::string> TraceFile::lines() const {
    std::ifstream file(folder_.path() / "trace");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

TraceSocket::TraceSocket() {
    const std::string path = (folder_.path() / "trace").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal is already too long, because strcpy also writes the terminating null: an array of 108
    // bytes takes a path of at most 107.
    if (path.size() >= sizeof address.sun_path) {
        ADD_FAILURE() << "The test's folder is too deep for a local socket: " << path;
        return;
    }
    std::strcpy(address.sun_path, path.c_str());
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening_, 1) != 0) {
        ADD_FAILURE() << "Cannot listen on " << path << ": " << std::strerror(errno);
        return;
    }
    ::setenv("FORMS_TRACE", path.c_str(), 1);
}

TraceSocket::~TraceSocket() {
    ::unsetenv("FORMS_TRACE");
    if (program_ >= 0) ::close(program_);
    if (listening_ >= 0) ::close(listening_);
}

bool TraceSocket::connected() {
    if (program_ >= 0) return true;
    pollfd waiting{listening_, POLLIN, 0};
    // A timeout of zero makes this a check that never blocks; accept4 would otherwise wait for a
    // program that may not come.
    if (listening_ < 0 || ::poll(&waiting, 1, 0) <= 0) return false;
    program_ = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    return program_ >= 0;
}

// Lines passed over are not looked at again, so successive waits must follow the order of the
// trace.
bool TraceSocket::waitForLine(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + detail::patience();
    for (;;) {
        for (; looked_ < lines_.size(); ++looked_)
            if (lines_[looked_].find(text) != std::string::npos) {
                ++looked_;
                return true;
            }
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!connected()) {
            ::usleep(10000);
            continue;
        }
        pollfd reading{program_, POLLIN, 0};
        // Waits in slices of 100 ms so that the deadline is checked even when nothing arrives.
        if (::poll(&reading, 1, 100) <= 0) continue;
        char bytes[4096];
        const ssize_t n = ::read(program_, bytes, sizeof bytes);
        if (n <= 0) return false; // the program has ended
        partial_.append(bytes, static_cast<std::size_t>(n));
        // A read may end mid-line: "ab\ncd" yields "ab" and leaves "cd" for the next read to
        // complete.
        for (std::size_t end; (end = partial_.find('\n')) != std::string::npos; partial_.erase(0, end + 1))
            lines_.push_back(partial_.substr(0, end));
    }
}

void TraceSocket::send(char command) {
    // Without MSG_NOSIGNAL, writing to a program that has gone would raise SIGPIPE and by default
    // end the test binary.
    if (!connected() || ::send(program_, &command, 1, MSG_NOSIGNAL) != 1)
        ADD_FAILURE() << "The program is not there to tell";
}

void TraceSocket::step() { send('s'); }
void TraceSocket::run() { send('r'); }

} // namespace forms::testing
