// The test's own sound server: a PulseAudio daemon and a recorder of its null sink, as children.

#include <forms/sound_server.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace forms::testing {

namespace {

using namespace std::chrono_literals;

constexpr const char* SinkName = "probe";

// Starts a program found on PATH with the given arguments and extra environment, its standard
// output into a file when one is named and its notes on standard error into the errors file;
// -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& output, const std::string& errors) {
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t child = -1;
    const int result = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? child : -1;
}

bool running(pid_t child) { return child > 0 && waitpid(child, nullptr, WNOHANG) == 0; }

// Asks the child to stop, and makes sure it has after a while.
void end(pid_t child, int signal) {
    if (child <= 0) return;
    kill(child, signal);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (waitpid(child, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

bool answers(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof(address.sun_path)) return false;
    std::strcpy(address.sun_path, socketPath.c_str());
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(s);
    return connected;
}

std::string contents(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

SoundServer::SoundServer() {
    if (const char* server = std::getenv("PULSE_SERVER")) {
        hadServer_ = true;
        previousServer_ = server;
    }
    start();
    if (!failure_.empty()) stop();
}

SoundServer::~SoundServer() { stop(); }

void SoundServer::start() {
    char pattern[] = "/tmp/forms-sound-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = std::string("no folder for the sound server: ") + std::strerror(errno);
        return;
    }
    folder_ = pattern;
    const std::string socketPath = folder_ + "/native";
    const std::string log = folder_ + "/server.log";
    // Everything the server keeps goes into the folder, not into the user's own settings; it loads
    // nothing but the null sink and the socket the runtime and the watchers reach it by.
    server_ = spawn({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
                     "--high-priority=no", "--log-target=file:" + log,
                     "--load=module-null-sink sink_name=" + std::string(SinkName),
                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socketPath},
                    {"HOME=" + folder_, "XDG_RUNTIME_DIR=" + folder_, "XDG_CONFIG_HOME=" + folder_ + "/config",
                     "PULSE_RUNTIME_PATH=" + folder_ + "/pulse", "PULSE_STATE_PATH=" + folder_ + "/state"},
                    "", log);
    if (server_ < 0) {
        failure_ = "pulseaudio could not be started (is it installed?)";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!answers(socketPath)) {
        if (!running(server_)) {
            server_ = -1;
            failure_ = "pulseaudio stopped at once: " + contents(log);
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            failure_ = "pulseaudio did not answer on " + socketPath + ": " + contents(log);
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    const std::string server = "unix:" + socketPath;
    if (!startWatching(server)) return;
    setenv("PULSE_SERVER", server.c_str(), 1);
}

// The log of the server's events and the recording of the sink. The log is live once it has seen
// the recorder arrive; a recorder that came too early is started again.
bool SoundServer::startWatching(const std::string& server) {
    const std::string errors = folder_ + "/server.log";
    log_ = spawn({"pactl", "--server=" + server, "subscribe"}, {}, folder_ + "/events.log", errors);
    if (log_ < 0) {
        failure_ = "pactl could not be started (is pulseaudio-utils installed?)";
        return false;
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Mono at 8 kHz is plenty to tell sound from silence.
        recorder_ = spawn({"parec", "--server=" + server, "--device=" + std::string(SinkName) + ".monitor", "--raw",
                           "--format=s16le", "--channels=1", "--rate=8000", "--latency-msec=20"},
                          {}, folder_ + "/recording.raw", errors);
        if (recorder_ < 0) {
            failure_ = "parec could not be started (is pulseaudio-utils installed?)";
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (contents(folder_ + "/events.log").find("on source-output") != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        end(recorder_, SIGINT);
        recorder_ = -1;
    }
    failure_ = "the server's event log never saw the recorder arrive";
    return false;
}

void SoundServer::stop() {
    end(recorder_, SIGINT);
    end(log_, SIGINT);
    end(server_, SIGTERM);
    recorder_ = log_ = server_ = -1;
    if (hadServer_)
        setenv("PULSE_SERVER", previousServer_.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

int SoundServer::soundsStarted() const {
    // Each sound played on the sink is a new sink input.
    const std::string log = contents(folder_ + "/events.log");
    const std::string mark = "'new' on sink-input";
    int started = 0;
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + mark.size())) ++started;
    return started;
}

std::size_t SoundServer::soundingSamples() const {
    std::ifstream file(folder_ + "/recording.raw", std::ios::binary);
    std::size_t sounding = 0;
    char sample[2];
    while (file.read(sample, 2)) {
        const int value = static_cast<std::int16_t>(static_cast<unsigned char>(sample[0]) |
                                                    (static_cast<unsigned char>(sample[1]) << 8));
        // Above the faintest rounding noise.
        if (std::abs(value) > 16) ++sounding;
    }
    return sounding;
}

void SoundServer::waitForQuiet() const {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::size_t last = soundingSamples();
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < 1s && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        const std::size_t now = soundingSamples();
        if (now != last) quietSince = std::chrono::steady_clock::now();
        last = now;
    }
}

} // namespace forms::testing
