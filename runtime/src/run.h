#pragma once
// One run of a program: everything the run holds hangs from one object. forms::run() makes a new
// one as the program starts, so that every run (a test's next program in the same process, too)
// starts from the same state whatever the run before it left behind. At its end the run lets go of
// what it holds (its forms, the trace's channel, the snapshot's timer); what it counted stays to be
// read until the next run begins.

#include "random_state.h"
#include "runtime.h"

#include <forms/form.h>
#include <forms/program.h>

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <vector>

namespace forms::detail {

// --snapshot (snapshot.cpp): the file to render the opening window into, and the timer that
// looks for that window.
struct SnapshotRequest {
    std::string file;
    QTimer poll;
    int passes = 0;
    bool taken = false;
};

// The trace's channel (trace.cpp): the file, FIFO or local socket that FORMS_TRACE names, open while
// the run traces. Its lines are gathered and go out together once per pass of the event loop: at
// once when the loop is about to wait, and at least once a display frame while it is busy, so that
// a loop that pumps on every pass does not pay a write for each. Into a file they go straight; into
// anything else from a writer thread of its own, so that a reader that stops reading or goes away
// never holds up or ends the program: what the bounded buffer cannot keep is dropped, and the trace
// says how much. traceOn mirrors whether it is open, for the one test that every assignment and
// event makes.
class TraceChannel {
public:
    TraceChannel() = default;
    TraceChannel(const TraceChannel&) = delete;
    TraceChannel& operator=(const TraceChannel&) = delete;
    ~TraceChannel() { close(); }

    // Starts writing to the open descriptor; path and program name the trace in what is said of it.
    void open(int fd, std::string path, std::string program);
    // Adds one line to those gathered: indent blanks, then the pieces. False once the trace has
    // ended (its reader went away, its file cannot take more): then it is closed.
    bool send(std::size_t indent, std::initializer_list<std::string_view> pieces);
    // Sends what is gathered on: into the file, or to the writer, which counts a line as dropped
    // when its buffer is full.
    void flush();
    // Lets what is queued go out, for a short while at most, and closes the channel.
    void close();

private:
    // A pass of the event loop, about to wait for events when idle.
    void passed(bool idle);
    void writeOut();
    std::optional<std::string> deliver(const std::string& chunk);
    void end(const std::string& why);

    int fd_ = -1;
    bool regular_ = false;
    std::string path_;
    std::string program_;
    // The UI thread's: the lines gathered since the last flush, where each ends, and when the
    // first came.
    std::string gathered_;
    std::vector<std::size_t> lineEnds_;
    std::chrono::steady_clock::time_point gatheredSince_;
    std::vector<QMetaObject::Connection> passes_;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    std::uint64_t dropped_ = 0;
    bool closing_ = false;
    std::atomic<bool> ended_{false};
};

// The events whose handlers run now, outermost first: what a test names when the program's thread
// does not come back from one. The test reads them from its own thread, hence the lock, and the
// names are copies, since a handler may unload its form before it returns.
struct RunningEvents {
    struct Event {
        std::string form;
        std::string control; // empty for the form's own
        const char* name;
    };
    std::mutex mutex;
    std::vector<Event> events;
};

// Slow motion and stepping (pace.cpp), for a learner who watches the program work.
struct Pace {
    // FORMS_SLOW: how long each pass of the event pump, each Refresh and each timer's tick lasts at
    // least, in milliseconds; 0 for full speed.
    int slowMs = 0;
    // Whether the program waits before each handler until its trace's reader says Step, whether it
    // has said so for the handler that waits now, and whether one waits.
    bool stepping = false;
    bool stepGiven = false;
    bool waiting = false;
    // How many holds are in progress: while one is, no timer ticks and user input waits.
    int holds = 0;
    // Reads the commands that the trace's reader sends on its socket, on the interface thread.
    std::unique_ptr<QSocketNotifier> commands;
};

// Where the run stands (its program, its forms, the handlers and nested loops on the stack, its
// ending), and what it was given or has counted.
struct Run {
    const Program* program = nullptr;
    bool ending = false;
    bool failing = false;
    int exitStatus = 0;
    int handlerDepth = 0;
    // How many handlers have begun to run: the trace tells by it whether others ran inside one.
    std::uint64_t handlersBegun = 0;
    bool startingUp = false;  // the start-up form's loading, or Main, which is no handler of an event
    bool programRuns = false; // from the start of the start-up form or Main to the end of the last loop
    std::vector<NestedLoop*> loops;
    RunningEvents running;
    std::map<std::type_index, std::unique_ptr<Form>> loaded;
    // The loaded form found last by its type, until a form is loaded or unloaded: a loop that names
    // its form on every pass finds it without a search.
    std::type_index foundType = typeid(void);
    Form* found = nullptr;
    // Unloaded forms wait here until no handler is on the stack, since one of theirs may still run.
    std::vector<std::unique_ptr<Form>> unloaded;
    // Whether the program did something a user may notice (drew, wrote a property, loaded or
    // unloaded a form) since the event pump last began handling events.
    bool acted = true;
    // An untrapped error goes to standard error only, with no box that would wait for an answer.
    bool reportsWithoutBox = false;
    // Where programFolder() points instead of beside the program file (a test's own folder); empty
    // for beside it.
    std::string programFolder;
    RandomGenerator random;
    // Every call of beep, also one that joined a bell still sounding. A test reads it from its own
    // thread.
    std::atomic<std::uint64_t> beepsAsked{0};
    // Beeps heard from the display's bell, since no sound server started them; and whether the run
    // has said that its server was too slow.
    std::atomic<std::uint64_t> displayBells{0};
    bool slowSoundSaid = false;
    std::optional<SnapshotRequest> snapshot;
    TraceChannel trace;
    // After the trace, so that what reads commands from its socket goes before the socket does.
    Pace pace;
};

// The run going on, or after it has ended the last one, until the next begins; before the first
// run, one that no program holds. Drawing and random numbers reach it on every call, so it is one
// pointer read; a test's thread reads it too.
extern std::atomic<Run*> runGoingOn;
Run& firstRun();
inline Run& currentRun() {
    Run* run = runGoingOn.load(std::memory_order_acquire);
    return run ? *run : firstRun();
}

} // namespace forms::detail
