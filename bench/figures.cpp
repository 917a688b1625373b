#include "figures.h"

#include <QGuiApplication>

#include <iomanip>
#include <stdexcept>
#include <thread>

namespace bench {

void Results::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (!median && run.run_type != Run::RT_Iteration) continue;
        auto [kept, fresh] = runs_.try_emplace(run.run_name.function_name, Kept{run, median});
        if (!fresh && (median || !kept->second.median)) kept->second = Kept{run, median};
    }
}

const Results::Run& Results::run(const std::string& name) const {
    const auto found = runs_.find(name);
    if (found == runs_.end()) throw std::runtime_error("no result for the benchmark " + name);
    return found->second.run;
}

double Results::seconds(const std::string& name) const {
    const Run& result = run(name);
    return result.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(result.time_unit);
}

double Results::counter(const std::string& name, const std::string& counter) const {
    const Run& result = run(name);
    const auto found = result.counters.find(counter);
    if (found == result.counters.end()) throw std::runtime_error("no counter " + counter + " in " + name);
    return found->second.value;
}

void printSummary(std::ostream& out, const std::string& title, const std::string& ratioMeaning,
                  const std::vector<Comparison>& lines) {
    out << "\n" << title << " (Qt platform " << QGuiApplication::platformName().toStdString() << ", "
        << std::thread::hardware_concurrency() << " hardware threads)\n"
        << "ratio = " << ratioMeaning << "\n\n"
        << std::left << std::setw(44) << "figure" << std::right << std::setw(14) << "suite" << std::setw(14)
        << "plain Qt" << std::setw(9) << "ratio" << "  " << std::left << std::setw(16) << "target" << "\n";
    for (const Comparison& line : lines) {
        out << std::left << std::setw(44) << line.figure << std::right << std::fixed << std::setprecision(1)
            << std::setw(14) << line.suite << std::setw(14) << line.plain << std::setprecision(2) << std::setw(9)
            << line.ratio << "  " << std::left << std::setw(16) << line.target << (line.met ? "met" : "MISSED")
            << "\n";
    }
    out << std::defaultfloat << std::flush;
}

} // namespace bench
