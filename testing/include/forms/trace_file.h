#pragma once
// The trace a program writes while it runs, for a test to read: FORMS_TRACE names a file of the
// test's own while this object lives, so that the programs the test runs meanwhile trace into it.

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

} // namespace forms::testing
