// The beep: the desktop's bell sound through its sound server, or the display's bell where no
// server or sound theme answers.

#include "runtime.h"
#include "sound_state.h"

#include <forms/program.h>

#include <QApplication>

#include <canberra.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace forms::detail {

namespace {

// Sounds the bell on a thread of its own: connecting to the sound server and starting a sound
// may wait on the server, and the user-interface thread must not. One bell sounds at a time;
// a beep asked for while it sounds joins it, so a fast timer never builds up a queue of bells.
class Bell {
public:
    ~Bell() {
        {
            std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void ring(const std::string& application) {
        ++asked_;
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
        if (sounding_) return;
        sounding_ = true;
        wanted_ = true;
        application_ = application;
        changed_.notify_all();
    }

    // Stops the bell and forgets the connection; returns once the worker has done so.
    void close() {
        std::unique_lock lock(mutex_);
        if (!worker_.joinable()) return;
        closing_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !closing_; });
    }

    void restartCount() { asked_ = 0; }
    std::uint64_t asked() const { return asked_; }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return wanted_ || closing_ || quitting_; });
            if (closing_ || quitting_) {
                lock.unlock();
                disconnect();
                lock.lock();
                wanted_ = false;
                sounding_ = false;
                closing_ = false;
                changed_.notify_all();
                if (quitting_) return;
                continue;
            }
            wanted_ = false;
            const std::string application = application_;
            lock.unlock();
            const bool playing = play(application);
            if (!playing) {
                sounding_ = false;
                QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
            }
            lock.lock();
        }
    }

    bool play(const std::string& application) {
        if (!context_ && !unavailable_) connect(application);
        if (!context_) return false;
        ca_proplist* sound = nullptr;
        if (ca_proplist_create(&sound) != CA_SUCCESS) return false;
        // The window system's bell of the desktop's sound theme; the freedesktop theme answers it
        // with its "bell".
        ca_proplist_sets(sound, CA_PROP_EVENT_ID, "bell-window-system");
        ca_proplist_sets(sound, CA_PROP_EVENT_DESCRIPTION, "Beep");
        ca_proplist_sets(sound, CA_PROP_CANBERRA_CACHE_CONTROL, "permanent");
        const int result = ca_context_play_full(context_, 1, sound, &Bell::finished, this);
        ca_proplist_destroy(sound);
        return result == CA_SUCCESS;
    }

    // Called on the sound library's own thread, or inside disconnect for a bell cut short.
    static void finished(ca_context*, std::uint32_t, int, void* bell) { static_cast<Bell*>(bell)->sounding_ = false; }

    // Once no server answers, the program's later beeps go to the display's bell without asking again.
    void connect(const std::string& application) {
        if (ca_context_create(&context_) == CA_SUCCESS) {
            ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, application.c_str(), nullptr);
            if (ca_context_open(context_) == CA_SUCCESS) return;
            ca_context_destroy(context_);
        }
        context_ = nullptr;
        unavailable_ = true;
    }

    void disconnect() {
        if (context_) ca_context_destroy(context_);
        context_ = nullptr;
        unavailable_ = false;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
    bool wanted_ = false;
    bool closing_ = false;
    bool quitting_ = false;
    std::string application_;
    std::atomic<bool> sounding_{false};
    std::atomic<std::uint64_t> asked_{0};
    // The worker's own.
    ca_context* context_ = nullptr;
    bool unavailable_ = false;
};

Bell& bell() {
    static Bell theBell;
    return theBell;
}

} // namespace

void restartSound() { bell().restartCount(); }

void closeSound() { bell().close(); }

std::uint64_t beepsAsked() { return bell().asked(); }

} // namespace forms::detail

namespace forms {

void beep() { detail::bell().ring(detail::currentProgram().Title); }

} // namespace forms
