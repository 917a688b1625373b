// Hostile ends of a program's channels: a trace into a FIFO nobody reads, a FIFO or a socket whose
// reader stops, a pipe whose reader has gone, a device that takes nothing; a snapshot into a
// device or a FIFO; pictures whose headers claim absurd sizes, or many sizes each near the limit.
// Each case runs the program in a child process of its own, so that a hang or a signal fails the
// case instead of ending the test binary, and each must end in an orderly way with a message that
// says what happened.

#include <forms/picture_files.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using forms::testing::TestFolder;
namespace fs = std::filesystem;

// Longer than any orderly end takes, even under the sanitizers on a busy machine: a child still
// running then is hung.
constexpr auto Patience = std::chrono::seconds(120);

struct Ending {
    bool hung = false;
    int signal = 0;             // the signal that ended it, if one did
    int status = -1;            // its exit status otherwise
    std::int64_t peakBytes = 0; // the most memory it ever held
    std::string errors;

    std::string said() const {
        return hung     ? "it hung; standard error:\n" + errors
               : signal ? "it died of signal " + std::to_string(signal) + "; standard error:\n" + errors
                        : "standard error:\n" + errors;
    }
};

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the program with the arguments and the environment's variables set (or removed, when given
// empty; on the offscreen platform unless told otherwise), its standard output on the descriptor given, its standard
// error kept; kills it once it has had more than enough time.
Ending runChild(const std::vector<std::string>& arguments, std::map<std::string, std::string> variables,
                int output = -1) {
    variables.try_emplace("QT_QPA_PLATFORM", "offscreen");
    const TestFolder folder;
    const fs::path errors = folder.path() / "errors";
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (!variables.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (const auto& [name, value] : variables)
        if (!value.empty()) environment.push_back(name + "=" + value);
    std::vector<std::string> command{HOSTILE_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts) list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(command);
    std::vector<char*> envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Ending ending;
    if (spawned != 0) {
        ending.errors = "the program could not be started";
        return ending;
    }
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    int how = 0;
    rusage usage{};
    while (::wait4(child, &how, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &how, 0, &usage);
            ending.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ending.hung && WIFSIGNALED(how)) ending.signal = WTERMSIG(how);
    if (!ending.hung && WIFEXITED(how)) ending.status = WEXITSTATUS(how);
    ending.peakBytes = std::int64_t{usage.ru_maxrss} << 10;
    ending.errors = readText(errors);
    return ending;
}

bool says(const Ending& ending, const std::string& text) { return ending.errors.find(text) != std::string::npos; }

// A FIFO made for the case, and a reader of it that opens it and never reads, if asked for.
struct Fifo {
    explicit Fifo(const TestFolder& folder) : path((folder.path() / "fifo").string()) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    ~Fifo() {
        if (reader >= 0) ::close(reader);
    }
    void openStalledReader() { reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
    std::string path;
    int reader = -1;
};

// A local socket that takes connections and never reads from them, in a folder of its own whose
// path is short enough for a socket's.
struct StalledSocket {
    StalledSocket() {
        char made[] = "/tmp/forms-socket-XXXXXX";
        EXPECT_NE(::mkdtemp(made), nullptr);
        folder = made;
        path = folder + "/trace";
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener, 4), 0);
    }
    ~StalledSocket() {
        ::close(listener);
        fs::remove_all(folder);
    }
    std::string folder;
    std::string path;
    int listener = -1;
};

// --- The trace ---------------------------------------------------------------------------------

struct TraceCase {
    const char* name;
    // Makes the reader's end in the folder; gives FORMS_TRACE's value and the child's standard output.
    std::function<std::pair<std::string, int>(const TestFolder&, std::vector<std::function<void()>>& cleanup)> make;
    const char* said; // what standard error says of the trace
};

std::string fifoOf(const TestFolder& folder, std::vector<std::function<void()>>& cleanup, bool withReader) {
    auto fifo = std::make_shared<Fifo>(folder);
    if (withReader) fifo->openStalledReader();
    cleanup.push_back([fifo] {});
    return fifo->path;
}

const TraceCase traceCases[] = {
    {"FifoWithoutReader",
     [](const TestFolder& folder, auto& cleanup) { return std::pair(fifoOf(folder, cleanup, false), -1); },
     "cannot write the trace to {}: nobody reads it"},
    {"FifoWhoseReaderStops",
     [](const TestFolder& folder, auto& cleanup) { return std::pair(fifoOf(folder, cleanup, true), -1); },
     "the trace to {} ended: its reader stopped reading"},
    {"SocketWhoseReaderStops",
     [](const TestFolder&, auto& cleanup) {
         auto socket = std::make_shared<StalledSocket>();
         cleanup.push_back([socket] {});
         return std::pair(socket->path, -1);
     },
     "the trace to {} ended: its reader stopped reading"},
    {"ClosedPipe",
     [](const TestFolder&, auto& cleanup) {
         int ends[2];
         EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
         ::close(ends[0]);
         cleanup.push_back([end = ends[1]] { ::close(end); });
         return std::pair(std::string("/dev/stdout"), ends[1]);
     },
     "the trace to {} ended: its reader went away"},
    {"DeviceThatTakesNothing", [](const TestFolder&, auto&) { return std::pair(std::string("/dev/full"), -1); },
     "the trace to {} ended: No space left on device"},
    {"SocketPathTooLong",
     [](const TestFolder& folder, auto& cleanup) {
         // The socket itself has a short path; the trace names it through a link in a deep folder.
         auto socket = std::make_shared<StalledSocket>();
         cleanup.push_back([socket] {});
         const fs::path deep = folder.path() / std::string(120, 'd');
         fs::create_directories(deep);
         fs::create_symlink(socket->path, deep / "trace");
         return std::pair((deep / "trace").string(), -1);
     },
     "cannot write the trace to {}: the path of a local socket may have at most 107 bytes"},
};

class HostileTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(HostileTrace, TheProgramRunsToItsEndAndSaysWhyTheTraceEnded) {
    const TraceCase& hostile = GetParam();
    const TestFolder folder;
    std::vector<std::function<void()>> cleanup;
    const auto [trace, output] = hostile.make(folder, cleanup);
    const fs::path snapshot = folder.path() / "window.png";
    const Ending ending = runChild({"--snapshot=" + snapshot.string()}, {{"FORMS_TRACE", trace}}, output);
    for (const auto& clean : cleanup) clean();

    ASSERT_FALSE(ending.hung || ending.signal) << ending.said();
    EXPECT_EQ(ending.status, 0) << ending.said();
    EXPECT_TRUE(fs::is_regular_file(snapshot)) << "the window never opened";
    std::string said = hostile.said;
    said.replace(said.find("{}"), 2, trace);
    EXPECT_TRUE(says(ending, said)) << "expected \"" << said << "\"; " << ending.said();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTrace, ::testing::ValuesIn(traceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Trace, AFileIsTheUsersAloneAndShowsControlCharactersEscaped) {
    const TestFolder folder;
    const fs::path trace = folder.path() / "trace";
    const Ending ending =
        runChild({"--snapshot=" + (folder.path() / "window.png").string()}, {{"FORMS_TRACE", trace.string()}});
    ASSERT_FALSE(ending.hung || ending.signal) << ending.said();
    EXPECT_EQ(ending.status, 0) << ending.said();
    struct stat made {};
    ASSERT_EQ(::stat(trace.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0600u);
    const std::string text = readText(trace);
    EXPECT_NE(text.find("frmChatty.lblText.Caption = \"nul\\x00escape\\x1B.\"\n"), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos) << "a NUL went into the trace unescaped";
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "an escape went into the trace unescaped";
    // A file keeps every line: 60000 assignments, and the end.
    EXPECT_NE(text.find("frmChatty.lblCount.Caption = \"59999\"\n"), std::string::npos);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_TRUE(text.ends_with("the program ends with status 0\n"));
}

// A reader that stops while the program writes more than any buffer keeps, and reads again only
// once the window has opened: what could not be kept meanwhile is dropped, and the trace says so.
TEST(Trace, LinesDroppedForAStalledReaderAreSaidInTheTrace) {
    const TestFolder folder;
    Fifo fifo(folder);
    fifo.openStalledReader();
    const fs::path snapshot = folder.path() / "window.png";
    std::string read;
    std::thread reader([&] {
        while (!fs::exists(snapshot)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::fcntl(fifo.reader, F_SETFL, 0);
        char bytes[65536];
        for (ssize_t n; (n = ::read(fifo.reader, bytes, sizeof bytes)) > 0;) read.append(bytes, n);
    });
    const Ending ending = runChild({"--snapshot=" + snapshot.string()}, {{"FORMS_TRACE", fifo.path}});
    if (ending.hung || ending.signal) ::close(std::exchange(fifo.reader, -1));
    reader.join();
    ASSERT_FALSE(ending.hung || ending.signal) << ending.said();
    EXPECT_EQ(ending.status, 0) << ending.said();
    EXPECT_TRUE(read.starts_with("frmChatty loaded\n")) << read.substr(0, 200);
    EXPECT_NE(read.find(" of the trace dropped here: its reader did not keep up)\n"), std::string::npos);
}

// --- The snapshot ------------------------------------------------------------------------------

struct SnapshotCase {
    const char* name;
    std::function<std::string(const TestFolder&, Fifo&)> target;
    const char* reason;
};

const SnapshotCase snapshotCases[] = {
    {"FullDevice", [](const TestFolder&, Fifo&) { return std::string("/dev/full"); }, "it is not a regular file"},
    {"FifoWithoutReader", [](const TestFolder&, Fifo& fifo) { return fifo.path; }, "it is a FIFO that nobody reads"},
    {"FifoWithAReader",
     [](const TestFolder&, Fifo& fifo) {
         fifo.openStalledReader();
         return fifo.path;
     },
     "it is not a regular file"},
    {"MissingFolder",
     [](const TestFolder& folder, Fifo&) { return (folder.path() / "nowhere" / "window.png").string(); },
     "No such file or directory"},
};

class HostileSnapshot : public ::testing::TestWithParam<SnapshotCase> {};

TEST_P(HostileSnapshot, EndsWithAMessageAndAFailingStatus) {
    const SnapshotCase& hostile = GetParam();
    const TestFolder folder;
    Fifo fifo(folder);
    const std::string target = hostile.target(folder, fifo);
    const Ending ending = runChild({"--snapshot=" + target}, {{"FORMS_TRACE", ""}});
    ASSERT_FALSE(ending.hung || ending.signal) << ending.said();
    EXPECT_NE(ending.status, 0) << ending.said();
    const std::string said = "cannot write the snapshot to " + target + ": " + hostile.reason;
    EXPECT_TRUE(says(ending, said)) << "expected \"" << said << "\"; " << ending.said();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSnapshot, ::testing::ValuesIn(snapshotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The display -------------------------------------------------------------------------------

// An X server of the test's own, on a display number it picks itself; it never resets, since a
// reset drops a client that is connecting as the last one leaves.
class XServer {
public:
    XServer() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        std::string displayFd = "3";
        std::vector<std::string> command{"Xvfb", "-displayfd", displayFd, "-noreset",   "-nolisten",
                                         "tcp",  "-screen",    "0",       "1024x768x24"};
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const bool started = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (!started) server_ = -1;
        // Xvfb writes its display's number once it takes connections.
        std::string number;
        char c;
        while (started && ::read(ends[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ends[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() { end(); }
    const std::string& display() const { return display_; }
    void end() {
        if (server_ < 0) return;
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
        server_ = -1;
    }

private:
    pid_t server_ = -1;
    std::string display_;
};

// The X server ends under a program with its window open: the program ends with a failing status
// and says why, instead of dying of a signal as its windows are torn down without a display.
TEST(Display, AProgramWhoseDisplayGoesEndsWithoutASignal) {
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "no X server could be started (is Xvfb installed?)";
    const TestFolder folder;
    const fs::path trace = folder.path() / "trace";
    std::thread ender([&] {
        // Once the window shows, the display goes.
        for (int wait = 0; wait < 12000 && readText(trace).find("frmChatty shown") == std::string::npos; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server.end();
    });
    const Ending ending = runChild({}, {{"FORMS_TRACE", trace.string()},
                                        {"DISPLAY", server.display()},
                                        {"QT_QPA_PLATFORM", "xcb"},
                                        {"WAYLAND_DISPLAY", ""}});
    ender.join();
    ASSERT_FALSE(ending.hung || ending.signal) << ending.said();
    EXPECT_NE(ending.status, 0) << ending.said();
    EXPECT_TRUE(says(ending, "connection broke")) << ending.said();
}

// --- Pictures ----------------------------------------------------------------------------------

std::vector<std::uint8_t> little(std::uint64_t value, int bytes) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

// An icon of one image whose bitmap header claims the largest sizes a header can hold, in 90 bytes.
std::vector<std::uint8_t> ninetyByteIcon() {
    std::vector<std::uint8_t> icon{0, 0, 1, 0, 1, 0}; // an icon, one image
    const std::vector<std::vector<std::uint8_t>> parts{{0, 0, 0, 0},
                                                       little(1, 2),
                                                       little(32, 2),
                                                       little(68, 4),
                                                       little(22, 4), // its directory entry
                                                       little(40, 4),
                                                       little(0x7FFFFFFF, 4),
                                                       little(0x7FFFFFFE, 4),
                                                       little(1, 2),
                                                       little(32, 2), // its header
                                                       std::vector<std::uint8_t>(24, 0),
                                                       std::vector<std::uint8_t>(28, 0xFF)};
    for (const auto& part : parts) icon.insert(icon.end(), part.begin(), part.end());
    return icon;
}

// An icon of sixteen sizes near 4000 x 4000 in some 750 KB, each a PNG of one colour. The largest,
// which a picture shows, lies among the others and has a colour of its own. Each size unpacks to
// some 61 MB, within Qt's limit for one image; all of them together to almost 1 GB.
constexpr forms::Color LargestColour = 0x00C08020;
constexpr forms::Color OtherColour = 0x00204080;

std::vector<std::uint8_t> sixteenSizes(int largest) {
    std::vector<std::vector<std::uint8_t>> images;
    for (int i = 0; i < 16; ++i) {
        const int side = i == 7 ? largest : 3980 + i;
        images.push_back(forms::testing::pngOfOneColour(side, side, i == 7 ? LargestColour : OtherColour));
    }
    return forms::testing::iconOf(images);
}

// What reading a picture may take beside the image it shows, whatever its file claims: Qt's limit
// for one image.
constexpr std::int64_t Allowance = std::int64_t{64} << 20;

struct PictureCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    int shownSide; // the side of the square image the picture shows; 0 when the file is no picture
};

const PictureCase pictureCases[] = {
    {"NinetyByteIconOfAbsurdSize", ninetyByteIcon, 0},
    {"SixteenSizesNearTheLimit", [] { return sixteenSizes(4000); }, 4000},
    // 4097 x 4097 at 32 bits a pixel is 32 KB beyond the limit.
    {"SixteenSizesTheLargestBeyondTheLimit", [] { return sixteenSizes(4097); }, 0},
};

class HostilePicture : public ::testing::TestWithParam<PictureCase> {};

// The program loads the picture into its picture box at load and ends once its window has opened.
// It takes no more memory than it does without the picture, but for the image it shows and the
// allowance; a picture is shown, a file that would take more is no picture.
TEST_P(HostilePicture, IsShownOrRefusedWithinItsBudget) {
    const PictureCase& hostile = GetParam();
    const TestFolder folder;
    const fs::path picture = folder.path() / "hostile.ico";
    forms::testing::writeFile(picture, hostile.bytes());
    const Ending without = runChild({"--snapshot=" + (folder.path() / "plain.png").string()}, {{"FORMS_TRACE", ""}});
    ASSERT_EQ(without.status, 0) << without.said();
    const fs::path snapshot = folder.path() / "window.png";
    const Ending ending =
        runChild({"--snapshot=" + snapshot.string()}, {{"FORMS_TRACE", ""}, {"HOSTILE_PICTURE", picture.string()}});
    ASSERT_FALSE(ending.hung || ending.signal) << ending.said();
    EXPECT_FALSE(says(ending, "runtime error")) << ending.said();
    const std::int64_t shown = std::int64_t{hostile.shownSide} * hostile.shownSide * 4;
    EXPECT_LE(ending.peakBytes, without.peakBytes + shown + Allowance)
        << (ending.peakBytes - without.peakBytes) / (1 << 20) << " MB more than without the picture";
    if (hostile.shownSide == 0) {
        EXPECT_EQ(ending.status, 1) << ending.said();
        EXPECT_TRUE(says(ending, "cannot be loaded: not a picture")) << ending.said();
        return;
    }
    EXPECT_EQ(ending.status, 0) << ending.said();
    // The picture box, inside its border, shows the top left of the largest size.
    const forms::testing::PixelArea inside{8 + 2, 72 + 2, 160 - 4, 120 - 4};
    EXPECT_EQ(forms::testing::snapshotFile(snapshot).count(LargestColour, inside), inside.width * inside.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePicture, ::testing::ValuesIn(pictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
