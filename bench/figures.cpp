/*
 * Measures a list of figures in rounds and prints a line for each, with the medians, the spread
 * and whether the target was met. runBenchmark reads the command line through Figures, starts the
 * runtime and calls the body, which is to add figures and call Figures::run. That picks the
 * figures by name, runs each one's check before its rounds, and has measure reduce the rounds to
 * quantiles. Medians over several figures come last, from the results already taken. A missed
 * target is only printed: it does not change the exit status.
 */
#include "figures.h"

#include <forms/program.h>

#include <forms/seam.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

namespace bench {

namespace {

constexpr int FailedStatus = 1;
// Also given when --only matches no figure's name.
constexpr int UsageStatus = 2;
constexpr int PartialStatus = 3;

// The value at fraction `at` of the sorted values, between neighbours where it falls between them.
double quantile(std::vector<double> values, double at) {
    // The vector is a copy, so sorting leaves the caller's order of rounds alone. It must hold at
    // least one value, as size() - 1 would wrap round on an empty one.
    std::sort(values.begin(), values.end());
    // For 1, 2, 3, 4 and a fraction of 0.5 the place is 1.5, so the result lies halfway between
    // the values at 1 and 2: 2.5.
    const double place = at * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    // At fraction 1 `below` is already the last index, and the limit keeps `above` from passing
    // the end.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (place - static_cast<double>(below));
}

struct Measured {
    // Points into the list held by Figures, which must not grow or move while results are in use.
    const Figure* figure;
    double suite;
    double plain;
    double value; // the ratio, or the suite's value alone
    double low;   // the middle half of the rounds' values lies between low and high
    double high;
};

Measured measure(const Figure& figure, int rounds) {
    std::vector<double> suite, plain, values;
    const bool paired = static_cast<bool>(figure.plain);
    // With two sides, a first round warms caches and lazily built state on both and counts for
    // nothing; a figure of the suite alone is a whole run of its own each round.
    for (int round = paired ? -1 : 0; round < rounds; ++round) {
        double s = 0;
        double p = 0;
        if (!paired) {
            s = figure.suite();
        } else if (round % 2 == 0) {
            s = figure.suite();
            p = figure.plain();
        } else {
            // The warm-up round comes here too, since -1 % 2 is -1 in C++ and not 0.
            p = figure.plain();
            s = figure.suite();
        }
        if (round < 0) continue;
        suite.push_back(s);
        plain.push_back(p);
        // The sides are compared within their own round, so a slow spell that hits both largely
        // cancels out. With s = 2 and p = 4 the value is 0.5 as a ratio and -2 as a difference.
        values.push_back(!paired ? s : figure.difference ? s - p : s / p);
    }
    const double median = quantile(values, 0.5);
    // The medians of the two sides are taken separately from the median of the ratios, so dividing
    // the printed columns need not give the printed comparison.
    return {&figure, quantile(suite, 0.5),   paired ? quantile(plain, 0.5) : 0,
            median,  quantile(values, 0.25), quantile(values, 0.75)};
}

std::string number(double value) {
    std::ostringstream text;
    // The number of decimals goes by the size without its sign: 1234.6 gives 1235, 123.46 gives
    // 123.5, 2.5 gives 2.50 and 0.1234 gives 0.123.
    const double size = std::abs(value);
    text << std::fixed << std::setprecision(size >= 1000 ? 0 : size >= 100 ? 1 : size >= 1 ? 2 : 3) << value;
    return text.str();
}

std::string targetText(const Target& target) {
    std::ostringstream text;
    text << (target.bound == Target::Bound::AtMost ? "<= " : ">= ") << number(target.value);
    return text.str();
}

void printHeader(std::ostream& out) {
    // The column widths are repeated in printLine and in the median lines of Figures::run, so a
    // change here must be made there too.
    out << std::left << std::setw(52) << "figure" << std::setw(12) << "unit" << std::right << std::setw(11) << "suite"
        << std::setw(11) << "plain Qt" << std::setw(9) << "compared"
        << "  " << std::left << std::setw(15) << "spread" << std::setw(11) << "target"
        << "\n";
}

void printLine(std::ostream& out, const Measured& m) {
    const Figure& f = *m.figure;
    const bool paired = static_cast<bool>(f.plain);
    // A difference gets its plus sign by hand, as a negative one brings its own minus. std::endl
    // flushes, so each line shows as soon as its figure is done.
    out << std::left << std::setw(52) << f.name << std::setw(12) << f.unit << std::right << std::setw(11)
        << number(m.suite) << std::setw(11) << (paired ? number(m.plain) : "-") << std::setw(9)
        << (!paired        ? "-"
            : f.difference ? (m.value >= 0 ? "+" : "") + number(m.value)
                           : number(m.value))
        << "  " << std::left << std::setw(15) << (number(m.low) + "-" + number(m.high)) << std::setw(11)
        << targetText(f.target) << (f.target.metBy(m.value) ? "met" : "MISSED") << std::endl;
}

std::string loadAverage() {
    // The first number in this Linux file is the load over the last minute. Where the file can't
    // be read, `load` stays 0 and 0.000 is printed.
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return number(load);
}

} // namespace

Figures::Figures(std::string title, int argc, char** argv) : title_(std::move(title)) {
    // A wrong option doesn't throw: it leaves a status in early_, which the caller has to look at
    // before running anything.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--rounds=", 0) == 0) {
            // The 9 skips the length of "--rounds=". atoi gives 0 for text that is no number,
            // which the test for less than 1 then turns down.
            rounds_ = std::atoi(argument.c_str() + 9);
            roundsGiven_ = true;
            if (rounds_ < 1) {
                std::cerr << "--rounds needs a whole number of at least 1\n";
                early_ = UsageStatus;
            }
        } else if (argument.rfind("--only=", 0) == 0) {
            only_ = argument.substr(7);
        } else {
            std::cerr << (argument == "--help" ? "" : "unknown option " + argument + "\n") << "usage: " << argv[0]
                      << " [--rounds=N] [--only=TEXT]\n"
                      << "  --rounds=N   rounds per figure, the two sides alternating (default 15)\n"
                      << "  --only=TEXT  only the figures whose name contains TEXT (not a full run: status 3)\n";
            early_ = argument == "--help" ? 0 : UsageStatus;
        }
    }
}

void Figures::add(Figure figure) { figures_.push_back(std::move(figure)); }

// The names in `of` must equal the figures' names in full; unlike --only, a part of a name doesn't
// match.
void Figures::addMedian(std::string name, std::vector<std::string> of, Target target) {
    medians_.push_back({std::move(name), std::move(of), target});
}

int Figures::run() {
    // These are pointers into figures_, so nothing may be added to it until run returns. Without
    // --only the text is empty, which is found in every name.
    std::vector<const Figure*> chosen;
    for (const Figure& figure : figures_)
        if (figure.name.find(only_) != std::string::npos) chosen.push_back(&figure);
    if (chosen.empty()) {
        std::cerr << "no figure's name contains \"" << only_ << "\"; the figures are:\n";
        for (const Figure& figure : figures_) std::cerr << "  " << figure.name << "\n";
        return UsageStatus;
    }

    // A benchmark that starts the programs as processes of their own has no application itself.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // With an application running, Qt itself names the platform; otherwise the environment
    // variable is shown, and "default" where that isn't set.
    const std::string platformName = QGuiApplication::instance() ? QGuiApplication::platformName().toStdString()
                                     : platform                  ? platform
                                                                 : "default";
    std::cout << "\n"
              << title_ << " (Qt platform " << platformName << ", " << std::thread::hardware_concurrency()
              << " hardware threads, load average " << loadAverage() << " at the start)\n"
              << "compared: the suite's value / plain Qt's in the same round (+: their difference), the median\n"
              << "of the rounds; spread: the middle half of the rounds' ratios (or values) lies within it\n\n";
    printHeader(std::cout);
    std::vector<Measured> results;
    for (const Figure* figure : chosen) {
        try {
            // The check shares the try block with the rounds, so pictures that differ end the
            // whole run before this figure is timed.
            if (figure->check) figure->check();
            // A number given by --rounds wins over the figure's own, which wins over the default.
            // A figure with 7 runs 7 rounds, but 3 under --rounds=3.
            results.push_back(measure(*figure, figure->rounds > 0 && !roundsGiven_ ? figure->rounds : rounds_));
        } catch (const std::exception& error) {
            // Standard output is flushed first so that the finished lines come out before the
            // message on the other stream.
            std::cout << std::flush;
            std::cerr << "figure \"" << figure->name << "\" failed: " << error.what() << std::endl;
            return FailedStatus;
        }
        printLine(std::cout, results.back());
    }
    for (const Median& median : medians_) {
        std::vector<double> values;
        for (const Measured& m : results)
            if (std::find(median.of.begin(), median.of.end(), m.figure->name) != median.of.end())
                values.push_back(m.value);
        // With --only, a median is taken over those of its figures that ran; where none did, its
        // line is dropped, as quantile needs a value.
        if (values.empty()) continue;
        const double middle = quantile(values, 0.5);
        std::cout << std::left << std::setw(52) << median.name << std::setw(12) << "median" << std::right
                  << std::setw(31) << number(middle) << "  " << std::left << std::setw(15)
                  << (number(quantile(values, 0)) + "-" + number(quantile(values, 1))) << std::setw(11)
                  << targetText(median.target) << (median.target.metBy(middle) ? "met" : "MISSED") << std::endl;
    }
    if (chosen.size() < figures_.size()) {
        std::cerr << "\nnot a full run: --only left out " << figures_.size() - chosen.size() << " of "
                  << figures_.size() << " figures" << std::endl;
        return PartialStatus;
    }
    return 0;
}

int runBenchmark(const std::string& title, int argc, char** argv, const std::function<int(Figures&)>& body) {
    Figures figures(title, argc, argv);
    // Help and usage errors leave here, before the runtime starts.
    if (figures.early() >= 0) return figures.early();
    int status = 0;
    // Main captures `status` and `figures` by reference; both live on this stack frame until
    // forms::run has returned.
    const forms::Program program{.Title = title, .Main = [&] {
                                     forms::seam::reportErrorsWithoutBox();
                                     status = body(figures);
                                     forms::endProgram();
                                 }};
    // The benchmark's options are its own: the program's run sees its name alone, as it answers any
    // other option with its usage.
    const int runStatus = forms::run(program, argc > 0 ? 1 : 0, argv);
    // A failure of the runtime itself goes before the status the body gave.
    return runStatus != 0 ? runStatus : status;
}

double secondsFor(int times, const std::function<void()>& work) {
    // The clock is read once before and once after the whole batch, so its cost isn't spread into
    // each call; the call through std::function is part of the time.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < times; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace bench
