#pragma once

#include <QString>

#include <functional>

namespace gallery {

struct LaunchOutcome {
    bool started;
    QString reason;  // why it did not start; empty when it did
};

// Starts the executable at programPath; the gallery takes it as a parameter so that tests can
// watch what would be started without starting anything.
using Starter = std::function<LaunchOutcome(const QString &programPath)>;

// Starts the program as its own process, independent of the gallery, in its own folder.
LaunchOutcome startDetachedProgram(const QString &programPath);

}  // namespace gallery
