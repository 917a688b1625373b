#pragma once
// The benchmarks' figures: each is measured in rounds, the suite's side and plain Qt's alternating
// within one run, so that a machine busy with other work slows both alike; the summary gives the
// median of the rounds' ratios beside their spread and the target.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// What a figure's median must meet.
struct Target {
    enum class Bound { AtMost, AtLeast } bound;
    double value;
    bool metBy(double median) const { return bound == Bound::AtMost ? median <= value : median >= value; }
};

inline Target atMost(double value) { return {Target::Bound::AtMost, value}; }
inline Target atLeast(double value) { return {Target::Bound::AtLeast, value}; }

// One figure. With a plain side, each round measures both sides (in turns: suite first in even
// rounds, plain Qt first in odd ones) and the target holds for the ratio suite / plain, or for the
// difference suite - plain where the figure says so; without one, the target holds for the suite's
// own value. A side gives its value for one round in `unit`.
struct Figure {
    std::string name;
    std::string unit;
    std::function<double()> suite;
    std::function<double()> plain = {};
    Target target = {};
    int rounds = 0; // its own number of rounds, where --rounds does not say; 0: the default
    bool difference = false;
    // Called once before the first round: the place to check that both sides show the same pixels.
    // It throws when they do not.
    std::function<void()> check = {};
};

// The figures of one benchmark program, run as its command line asks:
//   --rounds=N    rounds for every figure (the default gives a stable median on a busy machine)
//   --only=TEXT   only the figures whose name contains TEXT; such a run is not a full one and
//                 ends with status 3 after its figures
// A figure that fails ends the run with a message and status 1; an unknown option, with status 2.
class Figures {
public:
    Figures(std::string title, int argc, char** argv);

    void add(Figure figure);
    // After the figures: the median of the values of the figures of these names, against its own
    // target.
    void addMedian(std::string name, std::vector<std::string> of, Target target);
    // Runs the figures the command line chose and prints the summary; gives the exit status.
    int run();

    // The command line was wrong or asked for help: the status to exit with at once, else -1.
    int early() const { return early_; }

private:
    std::string title_;
    std::string only_;
    int rounds_ = 15;
    bool roundsGiven_ = false;
    int early_ = -1;
    std::vector<Figure> figures_;
    struct Median {
        std::string name;
        std::vector<std::string> of;
        Target target;
    };
    std::vector<Median> medians_;
};

// A benchmark program's main: the figures as the command line chooses them, measured by `body`
// inside a run of the runtime (it shows the windows, adds the figures and gives figures.run()'s
// status). An untrapped error is reported on standard error, never in a box that would wait.
int runBenchmark(const std::string& title, int argc, char** argv, const std::function<int(Figures&)>& body);

// Seconds that the work takes, done `times` times in a row.
double secondsFor(int times, const std::function<void()>& work);

using Clock = std::chrono::steady_clock;

} // namespace bench
