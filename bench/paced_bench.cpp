// The runtime on a real window system, where a repaint waits for the X server: Lullwheel's loop
// against a plain loop that also repaints at most once per display frame, Haltera's count, and the
// screen updates of one Dotspray tick. ./bench.sh runs it under Xvfb.

#include "checks.h"
#include "figures.h"
#include "windows.h"

#include "../programs/Lullwheel/Module1.h"

#include <forms/forms.h>

#include <forms/seam.h>

#include <QCoreApplication>

namespace {

using bench::Clock;
constexpr auto Span = std::chrono::seconds(1);

// Circles per second of a loop that handles events and draws one circle a pass, over one span.
double circlesPerSecond(const std::function<bool()>& pump, const std::function<void()>& draw) {
    bench::settleWindows();
    long circles = 0;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < Span && pump()) {
        draw();
        ++circles;
    }
    return static_cast<double>(circles) / std::chrono::duration<double>(Clock::now() - start).count();
}

bool suitePump() { return forms::pumpEvents() > 0; }

bool plainPump() {
    QCoreApplication::processEvents();
    return true;
}

// Paints a second that the window receives while such a loop runs.
double repaintsPerSecond(QWidget& window, const std::function<bool()>& pump, const std::function<void()>& draw) {
    bench::PaintCounter counter(window);
    const Clock::time_point start = Clock::now();
    circlesPerSecond(pump, draw);
    return counter.paints / std::chrono::duration<double>(Clock::now() - start).count();
}

void addFigures(bench::Figures& figures, bench::Windows& w) {
    for (const auto ring : {bench::PlainWheel::Ring::Painter, bench::PlainWheel::Ring::Midpoint}) {
        figures.add({.name = ring == bench::PlainWheel::Ring::Painter ? "Lullwheel's loop, paced, plain QPainter"
                                                                      : "Lullwheel's loop, paced, plain midpoint ring",
                     .unit = "circles/s",
                     .suite = [] { return circlesPerSecond(suitePump, Lullwheel::DrawCircle); },
                     .plain =
                         [&w, ring] {
                             w.plainWheel.ring = ring;
                             return circlesPerSecond(plainPump, [&w] { w.plainWheel.drawCircle(); });
                         },
                     .target = bench::atLeast(1.0),
                     .rounds = 7,
                     // What reaches the X server is what each side paints: the same circles in the same pixels.
                     .check =
                         [&w, ring] {
                             w.plainWheel.ring = ring;
                             bench::checkSameCircle(w.wheel, w.plainWheel);
                         }});
    }

    figures.add(
        {.name = "Repaints a second in Lullwheel's loop",
         .unit = "repaints/s",
         .suite = [&w] { return repaintsPerSecond(forms::seam::clientOf(w.wheel), suitePump, Lullwheel::DrawCircle); },
         .target = bench::atLeast(50),
         .rounds = 5});
    // Neither loop may win by showing its circles less often: the suite's repaints as often as the plain one.
    figures.add(
        {.name = "Repaints a second, loop against plain ring loop",
         .unit = "repaints/s",
         .suite = [&w] { return repaintsPerSecond(forms::seam::clientOf(w.wheel), suitePump, Lullwheel::DrawCircle); },
         .plain =
             [&w] {
                 w.plainWheel.ring = bench::PlainWheel::Ring::Midpoint;
                 return repaintsPerSecond(w.plainWheel, plainPump, [&w] { w.plainWheel.drawCircle(); });
             },
         .target = bench::atLeast(0.95),
         .rounds = 5});

    figures.add(bench::halteraCount(w, bench::PlainLabel::Edge::Panel));
    figures.add(bench::halteraCount(w, bench::PlainLabel::Edge::Filled));

    // One tick as the timer raises it, then events for as long as the timer's interval.
    figures.add({.name = "Screen updates of one Dotspray tick",
                 .unit = "paints",
                 .suite =
                     [&w] {
                         bench::settleWindows();
                         bench::PaintCounter counter(forms::seam::clientOf(w.spray));
                         w.spray.Timer1.Timer.raise();
                         const Clock::time_point start = Clock::now();
                         while (Clock::now() - start < std::chrono::milliseconds(50))
                             QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                         return static_cast<double>(counter.paints);
                     },
                 .target = bench::atMost(1),
                 .rounds = 9});
}

} // namespace

int main(int argc, char** argv) {
    const char* title = "The runtime against plain Qt on a real window system";
    return bench::runBenchmark(title, argc, argv, [](bench::Figures& figures) {
        bench::Windows windows(true);
        addFigures(figures, windows);
        return figures.run();
    });
}
