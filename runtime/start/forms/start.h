#pragma once
// How the suite's programs and its gallery start: the few options their command line answers
// before a window opens, and the display, which they name plainly when it is missing instead of
// letting the window system abort.

#include <QApplication>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms::start {

// An option beyond --help and --version: --<name>=<value>.
struct Option {
    std::string name;
    std::string valueName; // for the usage line: --snapshot=FILE
    std::string help;
    std::optional<std::string> value{}; // what the command line gave
};

// Reads the command line. --help prints the program's name, about text and options, --version its
// version; then the program ends with status 0. An option without its value ends it with status 2,
// and so does an option that is neither the program's nor Qt's, after the usage on standard error.
// Qt's own options and other arguments are left to Qt. Gives the status to end with now, or none to
// go on.
std::optional<int> readCommandLine(int argc, char** argv, const std::string& name, const std::string& about,
                                   std::vector<Option*> options);

// The suite's version, as --version prints it.
const char* version();

// Opens the application on the window system. Without a display it says so in one line on
// standard error, with the way to run headless, and ends the process with status 1.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv, const std::string& name);

} // namespace forms::start

#pragma GCC visibility pop
