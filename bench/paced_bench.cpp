// Lullwheel's loop on a real window system, one second at a time: circles and repaints per second of
// the suite's loop (event pump, then one circle) against a plain Qt loop that processes events,
// draws a circle and asks for its update on every pass. ./bench.sh runs it under Xvfb.

#include "circles.h"
#include "figures.h"

#include "../programs/Lullwheel/Form1.h"
#include "../programs/Lullwheel/Module1.h"

#include <forms/forms.h>

#include <forms/seam.h>

#include <QCoreApplication>

#include <chrono>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Span = std::chrono::seconds(1);

void report(benchmark::State& state, long circles, int paints, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["circles_per_s"] = circles / seconds;
    state.counters["repaints_per_s"] = paints / seconds;
}

void registerBenchmarks(Lullwheel::Form1& wheel, bench::PlainWheel& plainWheel) {
    benchmark::RegisterBenchmark("LullwheelLoop/plainQt", [&plainWheel](benchmark::State& state) {
        bench::settleWindows();
        for (auto _ : state) {
            const int paintsBefore = plainWheel.paints;
            long circles = 0;
            const Clock::time_point start = Clock::now();
            while (Clock::now() - start < Span) {
                QCoreApplication::processEvents();
                plainWheel.drawCircle();
                ++circles;
            }
            report(state, circles, plainWheel.paints - paintsBefore, start);
        }
    })->Iterations(1)->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("LullwheelLoop/suite", [&wheel](benchmark::State& state) {
        bench::settleWindows();
        for (auto _ : state) {
            bench::PaintCounter counter(forms::seam::clientOf(wheel));
            long circles = 0;
            const Clock::time_point start = Clock::now();
            while (Clock::now() - start < Span && forms::pumpEvents() > 0) {
                Lullwheel::DrawCircle();
                ++circles;
            }
            report(state, circles, counter.paints, start);
        }
    })->Iterations(1)->Unit(benchmark::kMillisecond);
}

void printSummary(const bench::Results& results) {
    const double suiteCircles = results.counter("LullwheelLoop/suite", "circles_per_s");
    const double plainCircles = results.counter("LullwheelLoop/plainQt", "circles_per_s");
    const double suiteRepaints = results.counter("LullwheelLoop/suite", "repaints_per_s");
    const double plainRepaints = results.counter("LullwheelLoop/plainQt", "repaints_per_s");
    bench::printSummary(std::cout, "Lullwheel's loop, painting paced to the display", "suite / plain Qt",
                        {{"circles per second", suiteCircles, plainCircles, suiteCircles / plainCircles, ">= 5",
                          suiteCircles >= 5 * plainCircles},
                         {"repaints per second", suiteRepaints, plainRepaints, suiteRepaints / plainRepaints,
                          "suite >= 50", suiteRepaints >= 50}});
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    const forms::Program program{.Title = "Paced drawing benchmark", .Main = [&results] {
        auto& wheel = forms::form<Lullwheel::Form1>();
        wheel.Show();
        bench::PlainWheel plainWheel;
        plainWheel.show();
        bench::settleWindows();

        registerBenchmarks(wheel, plainWheel);
        benchmark::RunSpecifiedBenchmarks(&results);
        printSummary(results);

        forms::unloadForm(wheel);
    }};
    return forms::run(program, argc, argv);
}
