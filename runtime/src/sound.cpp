// The beep: the desktop's bell sound through its sound server, or the display's bell where no
// server or sound theme answers, or where the server does not start the sound in a moment.

#include "run.h"

#include <forms/program.h>

#include <QApplication>
#include <QTimer>

#include <canberra.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <dlfcn.h>

namespace forms::detail {

namespace {

// How long a beep waits for the sound server to start its sound before the display's bell
// sounds instead: a server that takes the connection and never answers keeps the worker waiting
// for half a minute.
constexpr auto soundDeadline = std::chrono::milliseconds(1000);

void displayBell(std::uint64_t beep, std::uint64_t run, bool serverTooSlow);

// The sound library, opened at the first beep rather than with the program: most programs never
// beep, and the library with its codecs would cost every start-up its loading. None where it is
// missing; the display's bell serves then.
struct SoundLibrary {
    decltype(&ca_context_create) contextCreate;
    decltype(&ca_context_change_props) contextChangeProps;
    decltype(&ca_context_open) contextOpen;
    decltype(&ca_context_destroy) contextDestroy;
    decltype(&ca_context_play_full) contextPlayFull;
    decltype(&ca_proplist_create) proplistCreate;
    decltype(&ca_proplist_sets) proplistSets;
    decltype(&ca_proplist_destroy) proplistDestroy;
};

template <class F> bool resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

const SoundLibrary* soundLibrary() {
    static const SoundLibrary* const library = []() -> const SoundLibrary* {
        // Kept open for the rest of the process, as a library linked at start would be.
        void* handle = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        static SoundLibrary found;
        if (resolve(handle, "ca_context_create", found.contextCreate) &&
            resolve(handle, "ca_context_change_props", found.contextChangeProps) &&
            resolve(handle, "ca_context_open", found.contextOpen) &&
            resolve(handle, "ca_context_destroy", found.contextDestroy) &&
            resolve(handle, "ca_context_play_full", found.contextPlayFull) &&
            resolve(handle, "ca_proplist_create", found.proplistCreate) &&
            resolve(handle, "ca_proplist_sets", found.proplistSets) &&
            resolve(handle, "ca_proplist_destroy", found.proplistDestroy))
            return &found;
        return nullptr;
    }();
    return library;
}

// Sounds the bell on a thread of its own: connecting to the sound server and starting a sound
// may wait on the server (half a minute for one that takes the connection and never answers), and
// the user-interface thread must not. One bell sounds at a time; a beep asked for while it sounds
// joins it, so a fast timer never builds up a queue of bells.
class Bell {
public:
    // Gives the beep its number and the run's, by which heardLate knows whether it was heard.
    std::pair<std::uint64_t, std::uint64_t> ring(const std::string& application) {
        std::lock_guard lock(mutex_);
        if (!started_) {
            // Never waited for: a sound server that does not answer must not hold up the program's end.
            std::thread([this] { work(); }).detach();
            started_ = true;
        }
        const std::uint64_t beep = ++asked_;
        if (!sounding_) {
            sounding_ = true;
            wanted_ = true;
            application_ = application;
            changed_.notify_all();
        }
        return {beep, run_};
    }

    // Whether the beep of this number, of this run, is still waiting for its sound: then it counts as
    // heard from now on, for the display's bell that the caller sounds.
    bool heardLate(std::uint64_t beep, std::uint64_t run) {
        std::lock_guard lock(mutex_);
        if (run != run_ || heard_ >= beep) return false;
        heard_ = beep;
        return true;
    }

    // At the end of a run: stops the bell and forgets the connection, waiting a moment for the
    // worker to do so. Whatever it still does for this run afterwards reaches no window.
    void close() {
        std::unique_lock lock(mutex_);
        ++run_;
        if (!started_) return;
        closing_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(1), [this] { return !closing_; });
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return wanted_ || closing_; });
            if (closing_) {
                lock.unlock();
                disconnect();
                lock.lock();
                wanted_ = false;
                sounding_ = false;
                closing_ = false;
                changed_.notify_all();
                continue;
            }
            wanted_ = false;
            const std::string application = application_;
            const std::uint64_t run = run_;
            lock.unlock();
            const bool playing = play(application);
            lock.lock();
            if (playing) {
                // Every beep asked for meanwhile joins the sound that has started.
                heard_ = asked_;
                continue;
            }
            sounding_ = false;
            // Posted under the lock, so never once the run that asked has closed the sound.
            if (run == run_)
                QMetaObject::invokeMethod(
                    qApp, [beep = asked_, run] { displayBell(beep, run, false); }, Qt::QueuedConnection);
        }
    }

    bool play(const std::string& application) {
        if (!context_ && !unavailable_) connect(application);
        if (!context_) return false;
        const SoundLibrary& sound = *soundLibrary();
        ca_proplist* properties = nullptr;
        if (sound.proplistCreate(&properties) != CA_SUCCESS) return false;
        // The window system's bell of the desktop's sound theme; the freedesktop theme answers it
        // with its "bell".
        sound.proplistSets(properties, CA_PROP_EVENT_ID, "bell-window-system");
        sound.proplistSets(properties, CA_PROP_EVENT_DESCRIPTION, "Beep");
        sound.proplistSets(properties, CA_PROP_CANBERRA_CACHE_CONTROL, "permanent");
        const int result = sound.contextPlayFull(context_, 1, properties, &Bell::finished, this);
        sound.proplistDestroy(properties);
        return result == CA_SUCCESS;
    }

    // Called on the sound library's own thread, or inside disconnect for a bell cut short.
    static void finished(ca_context*, std::uint32_t, int, void* bell) { static_cast<Bell*>(bell)->sounding_ = false; }

    // Once no server answers, the run's later beeps go to the display's bell without asking again.
    void connect(const std::string& application) {
        const SoundLibrary* sound = soundLibrary();
        if (sound && sound->contextCreate(&context_) == CA_SUCCESS) {
            sound->contextChangeProps(context_, CA_PROP_APPLICATION_NAME, application.c_str(), nullptr);
            if (sound->contextOpen(context_) == CA_SUCCESS) return;
            sound->contextDestroy(context_);
        }
        context_ = nullptr;
        unavailable_ = true;
    }

    void disconnect() {
        if (context_) soundLibrary()->contextDestroy(context_);
        context_ = nullptr;
        unavailable_ = false;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool wanted_ = false;
    bool closing_ = false;
    std::uint64_t run_ = 0;
    std::uint64_t asked_ = 0; // the number of the latest beep
    std::uint64_t heard_ = 0; // every beep up to this number has sounded, or is sounding
    std::string application_;
    std::atomic<bool> sounding_{false};
    // The worker's own.
    ca_context* context_ = nullptr;
    bool unavailable_ = false;
};

// Lives as long as the process, with the worker that may still be waiting on a sound server; what
// is a run's own (how many beeps it asked for) is the run's.
Bell& bell() {
    static Bell* const theBell = new Bell;
    return *theBell;
}

// On the user-interface thread: the display's bell for a beep that the sound server has not
// started; said once a run when the server is there but too slow to answer.
void displayBell(std::uint64_t beep, std::uint64_t run, bool serverTooSlow) {
    if (!bell().heardLate(beep, run)) return;
    QApplication::beep();
    Run& current = currentRun();
    ++current.displayBells;
    if (!serverTooSlow || std::exchange(current.slowSoundSaid, true)) return;
    complain("the sound server did not start a beep in time; the display's bell sounds instead");
}

} // namespace

void closeSound() { bell().close(); }

} // namespace forms::detail

namespace forms {

void beep() {
    if (detail::traceOn) [[unlikely]]
        detail::traceCall(nullptr, "beep");
    ++detail::currentRun().beepsAsked;
    const auto [beep, run] = detail::bell().ring(detail::currentProgram().Title);
    QTimer::singleShot(detail::soundDeadline, qApp, [beep, run] { detail::displayBell(beep, run, true); });
}

} // namespace forms
