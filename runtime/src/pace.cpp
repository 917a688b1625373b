// Slow motion and stepping, for a learner who watches a program work; any program, with no line of
// its own. FORMS_SLOW=<milliseconds> makes each pass of the event pump, each Refresh and each
// timer's tick last at least that long, so that a count that pumps or refreshes shows its numbers
// going by and its Stop can be pressed. A program traced to a local socket takes one-byte commands
// from the reader at the other end: 's' (Step) makes it wait before each handler until the next
// 's', and 'r' (Run) lets it go on freely; FORMS_STEP=1 makes it wait from its very first handler.
// While it waits, its windows go on repainting; user input waits in the window system's queue and is
// delivered once it goes on, and a timer ticks again at its next interval.

#include "run.h"
#include "runtime.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/socket.h>

namespace forms::detail {

bool paced = false;

namespace {

// Beyond this a step takes longer than any learner waits for.
constexpr int slowestMs = 10000;

Pace& pace() { return currentRun().pace; }

// A whole number of milliseconds from 0 to the slowest; anything else is said on standard error and
// the program runs at full speed.
int slowFromEnvironment() {
    const char* given = std::getenv("FORMS_SLOW");
    if (!given || !*given) return 0;
    const std::string text = given;
    if (text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos) {
        const int ms = std::stoi(text);
        if (ms <= slowestMs) return ms;
    }
    complain("FORMS_SLOW takes a whole number of milliseconds from 0 to " + std::to_string(slowestMs) + ", not \"" +
             text + "\"; the program runs at full speed");
    return 0;
}

// The program waits until released says it may go on, or it is ending. Only what repaints its
// windows is handled meanwhile: user input stays queued, and timers do not tick.
void holdWhile(const std::function<bool()>& held) {
    Run& run = currentRun();
    ++run.pace.holds;
    struct Done {
        Pace& pace;
        ~Done() { --pace.holds; }
    } done{run.pace};
    while (held() && !run.ending)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // The window system's source of events was looked at without taking its input, and would now
    // wait for more before it is looked at again: the next pass takes what waited.
    QAbstractEventDispatcher::instance()->wakeUp();
}

void startStepping() {
    if (pace().stepping) return;
    pace().stepping = true;
    paced = true;
    traceLine("stepping: the program waits before each handler until Step");
}

void stopStepping() {
    if (!pace().stepping) return;
    pace().stepping = false;
    traceLine("stepping: off, the program runs on");
}

void obey(char command) {
    if (command == 's') {
        if (pace().stepping)
            pace().stepGiven = true;
        else
            startStepping();
    } else if (command == 'r') {
        stopStepping();
    }
}

void readCommands(int socket) {
    char commands[64];
    for (;;) {
        const ssize_t n = ::recv(socket, commands, sizeof commands, MSG_DONTWAIT);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) obey(commands[i]);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // The reader has closed its end: nobody will say Step again, so the program runs on.
        pace().commands->setEnabled(false);
        stopStepping();
        return;
    }
}

} // namespace

void openPace() {
    Pace& state = pace();
    state.slowMs = slowFromEnvironment();
    // A new run: only its own slow motion and its trace's commands count.
    paced = state.slowMs > 0 || state.commands;
    if (state.slowMs > 0) {
        traceLine("slow motion: each pass of the event pump, each Refresh and each timer tick lasts at least " +
                  std::to_string(state.slowMs) + " ms");
    }
    const char* step = std::getenv("FORMS_STEP");
    if (!step || !*step || std::string(step) == "0") return;
    if (std::string(step) != "1")
        complain("FORMS_STEP takes 1 or 0, not \"" + std::string(step) + "\"; the program runs without stepping");
    else if (!state.commands)
        complain("FORMS_STEP needs FORMS_TRACE to name a local socket, whose reader says Step; the program runs "
                 "without stepping");
    else
        startStepping();
}

void closePace() {
    pace().commands.reset();
    paced = pace().slowMs > 0 || pace().stepping;
}

void takeCommandsFrom(int traceSocket) {
    Pace& state = pace();
    state.commands = std::make_unique<QSocketNotifier>(traceSocket, QSocketNotifier::Read);
    QObject::connect(state.commands.get(), &QSocketNotifier::activated, [traceSocket] { readCommands(traceSocket); });
    paced = true;
}

void slowly(const std::function<void()>& step) {
    if (pace().holds > 0) return step();
    QElapsedTimer took;
    took.start();
    step();
    const qint64 left = pace().slowMs - took.elapsed();
    if (left <= 0) return;
    QTimer rest;
    rest.setSingleShot(true);
    rest.setTimerType(Qt::PreciseTimer);
    rest.start(static_cast<int>(left));
    holdWhile([&rest] { return rest.isActive(); });
    stopIfEnding();
}

void pacedTick(const std::function<void()>& tick) {
    if (pace().holds > 0) return;
    if (pace().slowMs > 0) return slowly(tick);
    tick();
}

void holdBeforeHandler(const std::string& handler) {
    Pace& state = pace();
    if (!handlersRun() || state.holds > 0) return;
    traceLine("held before " + handler + " (Step runs it, Run lets the program go on)");
    state.stepGiven = false;
    state.waiting = true;
    holdWhile([&state] { return state.stepping && !state.stepGiven; });
    state.waiting = false;
    state.stepGiven = false;
}

} // namespace forms::detail
