// The runtime against plain Qt doing the least work for the same pixels, in rounds that alternate:
// Haltera's count, Lullwheel's circles, Dotspray's tick and the event pump. ./bench.sh runs it on
// Qt's offscreen platform.

#include "checks.h"
#include "figures.h"
#include "windows.h"

#include "../programs/Lullwheel/Module1.h"

#include <forms/forms.h>

#include <QCoreApplication>

namespace {

constexpr double Micro = 1e6;

void addFigures(bench::Figures& figures, bench::Windows& w) {
    figures.add(bench::halteraCount(w, bench::PlainLabel::Edge::Panel));
    figures.add(bench::halteraCount(w, bench::PlainLabel::Edge::Filled));

    constexpr int Circles = 2000;
    for (const auto ring : {bench::PlainWheel::Ring::Painter, bench::PlainWheel::Ring::Midpoint}) {
        const auto plainCircles = [&w, ring] {
            w.plainWheel.ring = ring;
            return Micro / Circles * bench::secondsFor(Circles, [&w] { w.plainWheel.drawCircle(); });
        };
        figures.add({.name = ring == bench::PlainWheel::Ring::Painter ? "Lullwheel's DrawCircle, plain QPainter"
                                                                      : "Lullwheel's DrawCircle, plain midpoint ring",
                     .unit = "us/circle",
                     .suite = [] { return Micro / Circles * bench::secondsFor(Circles, Lullwheel::DrawCircle); },
                     .plain = plainCircles,
                     .target = bench::atMost(1.0),
                     .check =
                         [&w, ring] {
                             w.plainWheel.ring = ring;
                             bench::checkSameCircle(w.wheel, w.plainWheel);
                         }});
    }

    // The tick's drawing; both sides put it on the screen later, at most once per tick.
    constexpr int Ticks = 400;
    for (const auto rows : {bench::PlainSpray::Rows::Painter, bench::PlainSpray::Rows::Straight}) {
        const bool painter = rows == bench::PlainSpray::Rows::Painter;
        figures.add(
            {.name = painter ? "Dotspray's tick, plain fillRect spans" : "Dotspray's tick, plain spans in rows",
             .unit = "us/tick",
             .suite = [&w] { return Micro / Ticks * bench::secondsFor(Ticks, [&w] { w.spray.Timer1.Timer.raise(); }); },
             .plain =
                 [&w, rows] {
                     w.plainSpray.rows = rows;
                     return Micro / Ticks * bench::secondsFor(Ticks, [&w] { w.plainSpray.tick(); });
                 },
             .target = bench::atMost(painter ? 1.0 : 1.5),
             .check =
                 [&w, rows] {
                     w.plainSpray.rows = rows;
                     bench::checkSameDots(w.spray, w.plainSpray);
                 }});
    }

    // A loop that writes a property on every pass, so that the pump never rests, against the same
    // loop in plain Qt.
    constexpr int Pumps = 20000;
    figures.add({.name = "Event pump in a loop that acts",
                 .unit = "ns/call",
                 .suite =
                     [&w] {
                         return 1e9 / Pumps * bench::secondsFor(Pumps, [&w] {
                                    w.wheel.CurrentX = 0;
                                    forms::pumpEvents();
                                });
                     },
                 .plain =
                     [&w] {
                         return 1e9 / Pumps * bench::secondsFor(Pumps, [&w] {
                                    w.plainWheel.currentX = 0;
                                    QCoreApplication::processEvents();
                                });
                     },
                 .target = bench::atMost(1.25)});
}

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmark("The runtime against plain Qt", argc, argv, [](bench::Figures& figures) {
        bench::Windows windows(false);
        addFigures(figures, windows);
        return figures.run();
    });
}
