#pragma once
// The trace a program writes while it runs, for a test to read: FORMS_TRACE names a file or a local
// socket of the test's own while the object lives, so that the programs the test runs meanwhile trace
// into it.

#include <forms/testing.h>

#include <string>
#include <vector>

namespace forms::testing {

class TraceFile {
public:
    TraceFile();
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // The lines written so far, without their line ends.
    std::vector<std::string> lines() const;
    // The programs the test runs from now on run untraced; the lines written stay to be read.
    void stop();

private:
    TestFolder folder_;
};

// A local socket that the test listens on as the gallery does: a program traces to it, and takes
// Step and Run from it.
class TraceSocket {
public:
    TraceSocket();
    ~TraceSocket();
    TraceSocket(const TraceSocket&) = delete;
    TraceSocket& operator=(const TraceSocket&) = delete;

    // Waits for the line that holds the text, read after the lines waited for before; false, with
    // every line read, when none comes within the driver's patience. The program that the test runs
    // is taken as it connects, at its start.
    bool waitForLine(const std::string& text);
    // Every line read so far.
    const std::vector<std::string>& lines() const { return lines_; }
    // What the gallery's Step and Run send.
    void step();
    void run();

private:
    bool connected();
    void send(char command);

    TestFolder folder_;
    int listening_ = -1;
    int program_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t looked_ = 0;
};

} // namespace forms::testing
