// The runtime against plain Qt doing the same work in the same run: Haltera's full count, Lullwheel's
// circles and the event pump with nothing pending. ./bench.sh runs it on Qt's offscreen platform.

#include "circles.h"
#include "figures.h"

#include "../programs/Haltera/Form1.h"
#include "../programs/Lullwheel/Form1.h"
#include "../programs/Lullwheel/Module1.h"

#include <forms/forms.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <iostream>

namespace {

// Haltera's window in plain Qt, beside the suite's, and the same count.
class PlainCount : public QWidget {
public:
    PlainCount() {
        setWindowTitle("Plain Qt count");
        setGeometry(560, 111, 446, 264);
        setAutoFillBackground(true);
        setPalette(QPalette(Qt::black, Qt::white));
        stop_->setGeometry(280, 192, 81, 33);
        stop_->setEnabled(false);
        start_->setGeometry(176, 192, 81, 33);
        (new QPushButton("E&xit", this))->setGeometry(24, 208, 81, 33);
        progress_->setGeometry(136, 32, 161, 33);
        progress_->setFrameShape(QFrame::Box);
        progress_->setAlignment(Qt::AlignCenter);
        // The faces and pixel sizes the runtime gives Haltera's controls, so that both draw the same text.
        QFont face("Liberation Sans");
        face.setPixelSize(11);
        setFont(face);
        face.setPixelSize(16);
        face.setBold(true);
        progress_->setFont(face);
    }

    void count() {
        stop_->setEnabled(true);
        start_->setEnabled(false);
        for (int value = 1; value <= 1000; ++value) {
            QCoreApplication::processEvents();
            progress_->setText(QStringLiteral(" %1").arg(value));
            repaint();
            if (stopRequested_) {
                stopRequested_ = false;
                break;
            }
        }
        start_->setEnabled(true);
        stop_->setEnabled(false);
    }

private:
    QPushButton* stop_ = new QPushButton("Sto&p", this);
    QPushButton* start_ = new QPushButton("&Start", this);
    QLabel* progress_ = new QLabel(this);
    bool stopRequested_ = false;
};

struct Windows {
    Haltera::Form1& count;
    PlainCount& plainCount;
    bench::PlainWheel& plainWheel;
};

void registerBenchmarks(const Windows& w) {
    benchmark::RegisterBenchmark("HalteraCount/suite", [&w](benchmark::State& state) {
        // Start's own handler, raised as a click raises it.
        for (auto _ : state) w.count.cmdStart.Click.raise();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HalteraCount/plainQt", [&w](benchmark::State& state) {
        for (auto _ : state) w.plainCount.count();
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("LullwheelCircle/suite", [&w](benchmark::State& state) {
        for (auto _ : state) Lullwheel::DrawCircle();
        state.SetItemsProcessed(state.iterations());
    });
    benchmark::RegisterBenchmark("LullwheelCircle/plainQt", [&w](benchmark::State& state) {
        for (auto _ : state) w.plainWheel.drawCircle();
        state.SetItemsProcessed(state.iterations());
    });

    // Whatever the drawing left to paint goes first, so that nothing is pending.
    benchmark::RegisterBenchmark("EventPump/suite", [](benchmark::State& state) {
        bench::settleWindows();
        for (auto _ : state) benchmark::DoNotOptimize(forms::pumpEvents());
    });
    benchmark::RegisterBenchmark("EventPump/plainQt", [](benchmark::State& state) {
        bench::settleWindows();
        for (auto _ : state) QCoreApplication::processEvents();
    });
}

constexpr double Target = 1.25;

bench::Comparison timeRatio(const bench::Results& results, const std::string& figure, const std::string& name,
                            double scale) {
    const double suite = results.seconds(name + "/suite");
    const double plain = results.seconds(name + "/plainQt");
    return {figure, suite * scale, plain * scale, suite / plain, "<= 1.25", suite / plain <= Target};
}

void printSummary(const bench::Results& results) {
    bench::Comparison circles = timeRatio(results, "Lullwheel drawing, circles per second", "LullwheelCircle", 1);
    circles.suite = 1 / circles.suite;
    circles.plain = 1 / circles.plain;
    bench::printSummary(std::cout, "The runtime against plain Qt", "suite time / plain Qt time for the same work",
                        {timeRatio(results, "Haltera full count, ms per 1000 passes", "HalteraCount", 1e3), circles,
                         timeRatio(results, "Event pump with nothing pending, ns a call", "EventPump", 1e9)});
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    const forms::Program program{.Title = "Runtime benchmarks", .Main = [&results] {
        auto& count = forms::form<Haltera::Form1>();
        count.Show();
        auto& wheel = forms::form<Lullwheel::Form1>();
        wheel.Show();
        PlainCount plainCount;
        plainCount.show();
        bench::PlainWheel plainWheel;
        plainWheel.show();
        bench::settleWindows();

        registerBenchmarks({count, plainCount, plainWheel});
        benchmark::RunSpecifiedBenchmarks(&results);
        printSummary(results);

        forms::unloadForm(count);
        forms::unloadForm(wheel);
    }};
    return forms::run(program, argc, argv);
}
