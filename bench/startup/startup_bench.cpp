// Start-up and peak memory of every program and the gallery, each started as a process of its own
// as a user starts it, against plain Qt's window with one button started the same way, the two
// alternating, and five programs against plain Qt replicas of their own windows as well, each
// replica first checked to show the same pixels as its program. A
// program has started once it is first idle with its window shown; the gallery, which builds what
// the first frame does not show after it, once its first frame is on the screen, and when it is
// ready too. The probe, a plugin Qt loads into both sides, says so on a pipe and ends the process;
// its peak memory is what the kernel counted for it until then. ./bench.sh runs it offscreen and
// under Xvfb.

#include "../checks.h"
#include "../figures.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::Clock;

struct Started {
    double milliseconds;
    double peakMiB;
};

// The moment the probe tells: first idle with a window shown, or the first frame on the screen.
enum class Moment { Idle, Painted };

// How a child that never told ended: by itself, or when it was killed after the patience ran out.
std::string endOf(int status) {
    if (WIFEXITED(status)) return " (it ended with status " + std::to_string(WEXITSTATUS(status)) + ")";
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
        return " (it ended on signal " + std::to_string(WTERMSIG(status)) + ")";
    return " (it was ended after waiting for it)";
}

class Starter {
public:
    Starter() : folder_(fs::canonical("/proc/self/exe").parent_path()) {}

    const fs::path& folder() const { return folder_; }

    // Given a shot, the idle probe saves the window it found shown into that PNG file first.
    Started start(const fs::path& program, const char* argument = nullptr, Moment moment = Moment::Idle,
                  const fs::path& shot = {}) const {
        int pipe[2];
        if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the idle probe");
        // The child keeps the writing end across exec.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], IdleFd);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
        variables.push_back("FORMS_IDLE_FD=" + std::to_string(IdleFd));
        variables.push_back("QT_QPA_GENERIC_PLUGINS=formsidleprobe");
        variables.push_back("QT_PLUGIN_PATH=" + (folder_ / "startup").string());
        if (moment == Moment::Painted) variables.push_back("FORMS_PROBE_AT=painted");
        if (!shot.empty()) variables.push_back("FORMS_IDLE_SHOT=" + shot.string());
        std::vector<char*> environment;
        for (std::string& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::string path = program.string();
        std::string given = argument ? argument : "";
        char* arguments[] = {path.data(), argument ? given.data() : nullptr, nullptr};

        const Clock::time_point begin = Clock::now();
        pid_t child = 0;
        const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        if (failed != 0) {
            close(pipe[0]);
            throw std::runtime_error("cannot start " + path);
        }
        pollfd idle{pipe[0], POLLIN, 0};
        char line[8] = {};
        const bool told = poll(&idle, 1, PatienceMilliseconds) == 1 && read(pipe[0], line, sizeof line) > 0;
        const Clock::time_point shown = Clock::now();
        close(pipe[0]);
        if (!told) kill(child, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!told)
            throw std::runtime_error(program.filename().string() +
                                     (moment == Moment::Painted ? " painted no frame of a window"
                                                                : " did not become idle with a window shown") +
                                     endOf(status));
        return {std::chrono::duration<double, std::milli>(shown - begin).count(), usage.ru_maxrss / 1024.0};
    }

private:
    static constexpr int IdleFd = 3;
    static constexpr int PatienceMilliseconds = 30000;
    fs::path folder_;
};

// The programs the build made, each with its description beside it.
std::vector<std::string> programs(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".program" && fs::exists(folder / entry.path().stem()))
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A program and its plain replica show the same window as they start: the same size and the same
// pixels, as the window system has them. Where they differ, both pictures are kept to look at.
void checkSameWindow(const Starter& starter, const fs::path& program, const fs::path& replica, const char* name) {
    const fs::path folder = fs::temp_directory_path();
    const std::string stem = "forms-startup-" + std::to_string(getpid()) + "-" + name;
    const fs::path suiteShot = folder / (stem + "-suite.png");
    const fs::path plainShot = folder / (stem + "-plain.png");
    const auto shown = [](const fs::path& shot) {
        QImage image(QString::fromStdString(shot.string()));
        if (image.isNull()) throw std::runtime_error("the idle probe could not read the window into " + shot.string());
        return image;
    };
    fs::remove(suiteShot);
    fs::remove(plainShot);
    starter.start(program, nullptr, Moment::Idle, suiteShot);
    starter.start(replica, name, Moment::Idle, plainShot);
    try {
        bench::expectSamePixels(shown(suiteShot), shown(plainShot), {},
                                (std::string(name) + "'s window and its replica's").c_str());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string(error.what()) + " (see " + suiteShot.string() + " and " +
                                 plainShot.string() + ")");
    }
    fs::remove(suiteShot);
    fs::remove(plainShot);
}

} // namespace

// Start-up time and peak memory of one window against a plain one: at most `ratio` times as long,
// and at most `mebibytes` more.
void addFigures(bench::Figures& figures, const std::string& name, const std::function<Started()>& start,
                const std::function<Started()>& plain, double ratio, double mebibytes,
                std::function<void()> check = {}) {
    figures.add({.name = "Start-up of " + name,
                 .unit = "ms",
                 .suite = [start] { return start().milliseconds; },
                 .plain = [plain] { return plain().milliseconds; },
                 .target = bench::atMost(ratio),
                 .check = std::move(check)});
    figures.add({.name = "Peak memory of " + name,
                 .unit = "MiB",
                 .suite = [start] { return start().peakMiB; },
                 .plain = [plain] { return plain().peakMiB; },
                 .target = bench::atMost(mebibytes),
                 .rounds = 5,
                 .difference = true});
}

int main(int argc, char** argv) {
    bench::Figures figures("Start-up against plain Qt", argc, argv);
    if (figures.early() >= 0) return figures.early();
    const Starter starter;
    const fs::path plain = starter.folder() / "startup";
    const auto button = [&starter, plain] { return starter.start(plain / "bare_window", "button"); };
    // What a window that shows text costs beyond an empty one, in plain Qt: fonts and the style's
    // button, which no runtime can take away from a window with a caption.
    addFigures(
        figures, "a plain window with a button, against an empty one", button,
        [&starter, plain] { return starter.start(plain / "bare_window"); }, 2.0, 4.0);
    std::vector<std::string> programFigures;
    for (const std::string& name : programs(starter.folder())) {
        programFigures.push_back("Start-up of " + name);
        const fs::path program = starter.folder() / name;
        addFigures(
            figures, name, [&starter, program] { return starter.start(program); }, button, 1.1, 1.0);
    }
    // The gallery opens at once: its first frame against the button window's, both on the screen.
    const fs::path gallery = starter.folder() / "gallery";
    addFigures(
        figures, "the gallery to its first frame",
        [&starter, gallery] { return starter.start(gallery, nullptr, Moment::Painted); },
        [&starter, plain] { return starter.start(plain / "bare_window", "button", Moment::Painted); }, 1.3, 5.0);
    // And once it is ready: first idle, with the chosen program's source read and its picture asked for.
    addFigures(
        figures, "the gallery until it is ready", [&starter, gallery] { return starter.start(gallery); }, button, 1.3,
        5.0);
    for (const char* name : {"Glintor", "Listora", "Tickwen", "Tooldeck", "Dotspray"}) {
        const fs::path program = starter.folder() / name;
        const std::string replica = name;
        const auto replicaStart = [&starter, plain, replica] {
            return starter.start(plain / "plain_replicas", replica.c_str());
        };
        addFigures(
            figures, std::string(name) + " against its plain replica",
            [&starter, program] { return starter.start(program); }, replicaStart, 1.0, 0.5,
            [&starter, program, plain, name] { checkSameWindow(starter, program, plain / "plain_replicas", name); });
        // What plain Qt itself pays for the same window beyond the button window, against the
        // programs' targets: a window with more controls than one button costs plain Qt more too.
        addFigures(figures, std::string("the plain replica of ") + name + " against the button window", replicaStart,
                   button, 1.1, 1.0);
    }
    figures.addMedian("Start-up of the programs against the button window", programFigures, bench::atMost(1.0));
    return figures.run();
}
