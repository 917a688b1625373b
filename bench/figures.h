#pragma once
// The benchmarks' results as Google Benchmark reports them, and the summary that sets each of the
// suite's figures beside plain Qt's from the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// Prints each result as the console reporter does and keeps it by benchmark name; when runs are
// repeated, the median stands for them.
class Results : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Real seconds per iteration of the named benchmark, and the value of one of its counters.
    double seconds(const std::string& name) const;
    double counter(const std::string& name, const std::string& counter) const;

private:
    struct Kept {
        Run run;
        bool median;
    };
    const Run& run(const std::string& name) const;
    std::map<std::string, Kept> runs_;
};

// One line of the summary: the suite's figure and plain Qt's, their ratio and whether it meets the target.
struct Comparison {
    std::string figure;
    double suite;
    double plain;
    double ratio;
    std::string target;
    bool met;
};

void printSummary(std::ostream& out, const std::string& title, const std::string& ratioMeaning,
                  const std::vector<Comparison>& lines);

} // namespace bench
