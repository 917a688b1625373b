#pragma once

#include <QString>

#include <functional>

class QProcess;

namespace gallery {

// A program to start, and where it sends its trace: the local socket it names in FORMS_TRACE, or
// none; how slowly it runs (FORMS_SLOW, in milliseconds a step, 0 for full speed), and whether it
// waits for Step before its first handler (FORMS_STEP, with a trace only).
struct Launch {
    QString programPath;
    QString traceChannel{};
    int slowMs = 0;
    bool stepping = false;
};

struct LaunchOutcome {
    bool started;
    QString reason;     // why it did not start; empty when it did
    qint64 process = 0; // its process id when it did
};

// Starts a program; the gallery takes it as a parameter so that tests can watch what would be
// started without starting anything.
using Starter = std::function<LaunchOutcome(const Launch& launch)>;

// Readies the process for the program: in its own folder, with the environment the launch asks for.
void prepareProgram(const Launch& launch, QProcess& process);

// Starts the program as its own process, independent of the gallery, in its own folder. A program
// the user started outlives the gallery, as one started from the desktop's menu does: closing the
// gallery ends only its trace, which never ends a program.
LaunchOutcome startDetachedProgram(const Launch& launch);

} // namespace gallery
