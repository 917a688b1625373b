#pragma once
// A sound server of the test's own, to hear what the program sounds: PulseAudio with one null sink,
// in a runtime folder of its own, recorded from the moment it runs. While it runs, the runtime's
// beeps go to it and nowhere else.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace forms::testing {

class SoundServer {
public:
    SoundServer();  // starts the server, its recording and its log; failure() says why when it could not
    ~SoundServer(); // stops them and removes the folder
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    const std::string& failure() const { return failure_; }

    // How many sounds have begun to play on the sink.
    int soundsStarted() const;
    // How many of the samples recorded from the sink so far carry sound; silence records as zeros.
    std::size_t soundingSamples() const;
    // Waits until nothing more has sounded for a second (or the patience has run out).
    void waitForQuiet() const;

private:
    void start();
    bool startWatching(const std::string& server);
    void stop();

    std::string folder_;
    std::string failure_;
    std::string previousServer_;
    bool hadServer_ = false;
    pid_t server_ = -1;
    pid_t log_ = -1;
    pid_t recorder_ = -1;
};

} // namespace forms::testing
