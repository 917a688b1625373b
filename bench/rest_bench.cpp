// Lullwheel at rest: its loop pumps events on every pass, but while it draws nothing the pump waits
// for the next event instead of spinning. The figures: the share of one core the whole process
// uses over ten seconds before Start Drawing and after Stop Drawing, and how soon a resting loop
// answers. The program runs as a user starts it; the test driver presses its button.
// ./bench.sh runs it offscreen and under Xvfb.

#include "figures.h"

#include "../programs/Lullwheel/Form1.h"
#include "../programs/Lullwheel/Module1.h"

#include <forms/testing.h>

#include <QApplication>

#include <sys/resource.h>

#include <thread>

// Generated beside each program, under the same file name for all of them; this benchmark runs
// Lullwheel's alone.
namespace Lullwheel {
extern const forms::Program program;
}

namespace {

using bench::Clock;
constexpr auto Span = std::chrono::seconds(10);

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Percent of one core the process uses while the script sleeps for the span.
double coreShareAtRest() {
    const double before = processSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(Span);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100 * (processSeconds() - before) / wall;
}

// Runs Lullwheel and gives what `measure` found while it ran.
double whileLullwheelRuns(const std::function<double(forms::testing::Driver&, Lullwheel::Form1&)>& measure) {
    double value = 0;
    forms::testing::runProgram(Lullwheel::program,
                               [&](forms::testing::Driver& d) { value = measure(d, d.form<Lullwheel::Form1>()); });
    return value;
}

} // namespace

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    bench::Figures figures("Lullwheel at rest", argc, argv);
    if (figures.early() >= 0) return figures.early();

    figures.add({.name = "Lullwheel before Start Drawing",
                 .unit = "% of a core",
                 .suite = [] { return whileLullwheelRuns([](auto&, auto&) { return coreShareAtRest(); }); },
                 .target = bench::atMost(2),
                 .rounds = 3});
    figures.add({.name = "Lullwheel after Stop Drawing",
                 .unit = "% of a core",
                 .suite =
                     [] {
                         return whileLullwheelRuns([](forms::testing::Driver& d, Lullwheel::Form1& form) {
                             d.click(form.cmdStartDrawing);
                             std::this_thread::sleep_for(std::chrono::seconds(1));
                             d.click(form.cmdStartDrawing);
                             return coreShareAtRest();
                         });
                     },
                 .target = bench::atMost(2),
                 .rounds = 3});
    // From a step posted to the resting program's thread to the script's hearing that it ran: an
    // upper bound on how long input waits for the resting loop. One display frame is 16.7 ms.
    figures.add({.name = "Answer of the resting loop",
                 .unit = "ms",
                 .suite =
                     [] {
                         return whileLullwheelRuns([](forms::testing::Driver& d, Lullwheel::Form1&) {
                             std::this_thread::sleep_for(std::chrono::milliseconds(100));
                             const Clock::time_point start = Clock::now();
                             d.call([] {});
                             return 1e3 * std::chrono::duration<double>(Clock::now() - start).count();
                         });
                     },
                 .target = bench::atMost(1000.0 / 60),
                 .rounds = 9});
    return figures.run();
}
