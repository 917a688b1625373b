// The runtime against plain Qt doing the least work for the same pixels, in rounds that alternate:
// Haltera's count, Lullwheel's circles, Dotspray's tick and the event pump. ./bench.sh runs it on
// Qt's offscreen platform.

#include "checks.h"
#include "figures.h"
#include "windows.h"

#include "../programs/Lullwheel/Module1.h"

#include <forms/forms.h>
#include <forms/seam.h>

#include <QCoreApplication>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr double Micro = 1e6;

// A local socket whose reader takes every line of the trace as it comes, as the gallery does, one
// connection after another.
class TraceReader {
public:
    explicit TraceReader(std::filesystem::path path) : path_(std::move(path)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listening_ < 0 || ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening_, 4) != 0)
            throw std::runtime_error("no socket for the trace at " + path_.string());
        reader_ = std::thread([this] {
            char buffer[1 << 16];
            for (int connection; (connection = ::accept(listening_, nullptr, nullptr)) >= 0; ::close(connection))
                while (::read(connection, buffer, sizeof buffer) > 0) {
                }
        });
    }
    ~TraceReader() {
        ::shutdown(listening_, SHUT_RDWR); // ends the reader's wait for a connection
        reader_.join();
        ::close(listening_);
    }
    TraceReader(const TraceReader&) = delete;
    TraceReader& operator=(const TraceReader&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int listening_ = -1;
    std::thread reader_;
};

// Haltera's count traced into the file or socket at path, against the count untraced; only the
// count is timed, not the opening and closing of the trace.
void addTraceFigure(bench::Figures& figures, bench::Windows& w, const std::string& name, const std::string& path,
                    double target) {
    const auto count = [&w] { return 1e3 * bench::secondsFor(1, [&w] { w.count.cmdStart.Click.raise(); }); };
    figures.add({.name = name,
                 .unit = "ms/1000",
                 .suite =
                     [count, path] {
                         forms::seam::traceTo(path);
                         const double milliseconds = count();
                         forms::seam::traceTo("");
                         return milliseconds;
                     },
                 .plain = count,
                 .target = bench::atMost(target)});
}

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
        // The trace's cost beside the same count untraced: both sides are the suite's.
        char folderName[] = "/tmp/forms-trace-bench-XXXXXX";
        if (!::mkdtemp(folderName)) throw std::runtime_error("no folder for the trace");
        const std::filesystem::path folder = folderName;
        const TraceReader reader(folder / "socket");
        addTraceFigure(figures, windows, "Haltera's count traced to a file, against untraced", folder / "trace", 1.05);
        addTraceFigure(figures, windows, "Haltera's count traced to a socket read at once, against untraced",
                       reader.path(), 1.10);
        const int status = figures.run();
        std::filesystem::remove_all(folder);
        return status;
    });
}
