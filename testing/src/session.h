#pragma once
// What the script's thread and the program's thread share, and the one way work crosses between
// them: a job posted to the program's thread, which the script waits for.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace forms::testing::detail {

// Generous, since the suite also runs under the sanitizers; a hung program fails, it does not wait forever.
std::chrono::seconds patience();

// What holds the program's thread, as a failure names it: ": the handler Form1.cmdGo_Click of the
// Click of Form1.cmdGo has not returned", or empty when no handler of an event runs.
std::string heldBy();

// What the work threw, as a test reports it; empty when it ran through or the program ended at once
// while it ran.
std::string failureOf(const std::function<void()>& work);

// Abandons the script after a failure that leaves nothing sensible to do; the failure is reported already.
struct ScriptAbort {};

// One piece of work for the program's thread. Work that is still queued when its wait gives up is
// dropped unrun, so it never touches the frame of a script that has moved on.
struct Job {
    enum class Stage { Queued, Running, Done, Dropped };
    Stage stage = Stage::Queued;
    // Nobody waits for its end any more: work that sent input and sits in a loop the input opened.
    bool detached = false;
    std::string failure; // what the work threw
};

// The mouse as the program's thread last moved it; only that thread touches it.
struct MouseState {
    Qt::MouseButtons held;
    QPointer<QWindow> window; // where the buttons went down
    ulong time = 0;           // of the last event, in milliseconds
};

struct Session {
    // Work posted to the program's thread goes to this context object, so whatever is still
    // pending when the run is over goes with it.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();

    // Guarded by mutex: what the script reads while the program runs.
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    int status = 0;

    // The program's thread's own.
    std::map<int, QPointer<QDialog>> boxes; // boxes the test has taken in hand, by id
    int nextBoxId = 1;
    MouseState mouse;

    // Hands work to the program's thread. Whatever the work throws becomes the job's failure; the
    // program ending at once while it runs is no failure.
    std::shared_ptr<Job> post(std::function<void()> work);
    // Waits until the job has run: true once it has, false when the program ended first. A job
    // that threw fails the test with its text, and so does one the program never got to.
    bool await(const std::shared_ptr<Job>& job);
    // Stops waiting for a job that is still running: it reports its own failure when it ends.
    void detach(const std::shared_ptr<Job>& job);
    bool hasEnded();
    // Asks the program to end at once, closing any box that holds it in its own loop.
    void endProgram();
    // Asks the program to end at once and waits for it. A program whose thread does not come back
    // from a handler within the driver's patience cannot end, nor can any further test run on that
    // thread: the test binary then ends at once, saying which handler holds it.
    void endOrLeave();
};

} // namespace forms::testing::detail
