// Work handed between the script's thread and the program's.

#include "session.h"

#include <forms/seam.h>
#include <forms/variant.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace forms::testing::detail {

std::string failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error& error) {
        return "Error " + std::to_string(error.number()) + ": " + error.what();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        // The program ending at once unwinds the work too; the end says so.
        if (!seam::endsAtOnce(std::current_exception())) return "an exception of unknown type";
    }
    return {};
}

std::string heldBy() {
    const std::vector<seam::RunningHandler> handlers = seam::handlersRunning();
    if (handlers.empty()) return {};
    const seam::RunningHandler& innermost = handlers.back();
    std::string held = ": the handler " + innermost.handler + " of the " + innermost.event + " has not returned";
    for (auto outer = handlers.rbegin() + 1; outer != handlers.rend(); ++outer) held += ", inside " + outer->handler;
    return held;
}

std::chrono::seconds patience() {
    const char* value = std::getenv("FORMS_TEST_PATIENCE");
    return std::chrono::seconds(value ? std::atoi(value) : 30);
}

std::shared_ptr<Job> Session::post(std::function<void()> work) {
    auto job = std::make_shared<Job>();
    QMetaObject::invokeMethod(
        context.get(),
        [this, job, work = std::move(work)] {
            {
                std::lock_guard lock(mutex);
                if (job->stage == Job::Stage::Dropped) return;
                job->stage = Job::Stage::Running;
            }
            std::string failure = failureOf(work);
            bool unclaimed = false;
            {
                std::lock_guard lock(mutex);
                job->stage = Job::Stage::Done;
                unclaimed = job->detached;
                job->failure = std::move(failure);
                changed.notify_all();
            }
            if (unclaimed && !job->failure.empty())
                ADD_FAILURE() << "The program's thread threw while working for the test: " << job->failure;
        },
        Qt::QueuedConnection);
    return job;
}

bool Session::await(const std::shared_ptr<Job>& job) {
    std::unique_lock lock(mutex);
    const auto over = [&] { return job->stage == Job::Stage::Done || ended; };
    if (!changed.wait_for(lock, patience(), over)) {
        const bool running = job->stage == Job::Stage::Running;
        if (!running) job->stage = Job::Stage::Dropped;
        lock.unlock();
        ADD_FAILURE() << "The program did not answer within " << patience().count() << " s" << heldBy();
        // The work may hold references into the script's frame, which must outlive it: the
        // program ends, so that the work returns, before the script unwinds.
        if (running) endOrLeave();
        throw ScriptAbort{};
    }
    if (job->stage != Job::Stage::Done) {
        job->stage = Job::Stage::Dropped;
        return false;
    }
    if (!job->failure.empty()) {
        const std::string failure = job->failure;
        lock.unlock();
        ADD_FAILURE() << "The program's thread threw while working for the test: " << failure;
        throw ScriptAbort{};
    }
    return true;
}

void Session::detach(const std::shared_ptr<Job>& job) {
    std::string failure;
    {
        std::lock_guard lock(mutex);
        if (job->stage == Job::Stage::Done)
            failure = job->failure;
        else
            job->detached = true;
    }
    if (!failure.empty()) {
        ADD_FAILURE() << "The program's thread threw while working for the test: " << failure;
        throw ScriptAbort{};
    }
}

bool Session::hasEnded() {
    std::lock_guard lock(mutex);
    return ended;
}

void Session::endProgram() {
    post([] { seam::endProgram(0); });
}

void Session::endOrLeave() {
    // Read before the program is asked to end, which unwinds whatever handler still runs.
    const std::string held = heldBy();
    endProgram();
    std::unique_lock lock(mutex);
    // A handler that is only slow has a while more to return.
    if (changed.wait_for(lock, std::max<std::chrono::seconds>(patience(), std::chrono::seconds(5)),
                         [this] { return ended; }))
        return;
    // Nothing can take the thread back from a handler that never returns: the binary ends now,
    // rather than when CTest's timeout kills it, and says why.
    std::fflush(stdout);
    std::fprintf(stderr,
                 "The program's thread has not come back%s, not even when the program was asked to end; no "
                 "further test can run in this test binary, which ends here\n",
                 held.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace forms::testing::detail
