// The beep as the user hears it: through the sound server, one bell at a time.

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/sound_server.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using forms::testing::beepsAsked;
using forms::testing::Driver;
using forms::testing::runProgram;
using forms::testing::SoundServer;

// clang-format off
class frmBell : public forms::Form {
public:
    frmBell()
        : Form({.Name = "frmBell", .Caption = "Bell",
                .Left = 1140, .Top = 1665, .Width = 3000, .Height = 2000}) {
        cmdOnce.Click = [this] {
            forms::beep();
            ++Clicks;
        };
        cmdMany.Click = [this] { Timer1.Enabled = true; };
        Timer1.Timer = [this] {
            forms::beep();
            if (++Beeps == 15) Timer1.Enabled = false;
        };
    }
    int Beeps = 0;
    int Clicks = 0;
    forms::CommandButton cmdOnce{*this, {.Name = "cmdOnce", .Caption = "&Once", .Left = 240, .Top = 240, .Width = 1215,
                                         .Height = 495, .TabIndex = 0}};
    forms::CommandButton cmdMany{*this, {.Name = "cmdMany", .Caption = "&Many", .Left = 240, .Top = 960, .Width = 1215,
                                         .Height = 495, .TabIndex = 1}};
    // Fifteen beeps 20 ms apart: all of them within the bell's own length.
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 20, .Enabled = false}};
};
// clang-format on

const forms::Program bellProgram{.Title = "Bell", .StartUpForm = forms::startUpForm<frmBell>};

// A beep reaches the sound server; beeps asked for while the bell sounds join it, rather than
// each starting a bell of its own. Each of them counts.
TEST(Sound, BeepsFasterThanTheBellJoinItInsteadOfQueueing) {
    SoundServer server;
    if (!server.failure().empty())
        GTEST_SKIP() << "No sound server of the test's own could start: " << server.failure();
    runProgram(bellProgram, [&](Driver& d) {
        auto& form = d.form<frmBell>();
        server.waitForQuiet();
        EXPECT_EQ(server.soundsStarted(), 0);
        EXPECT_EQ(server.soundingSamples(), 0u);
        d.click(form.cmdOnce);
        EXPECT_EQ(beepsAsked(), 1u);
        // The first beep opens the sound library and connects, which takes a while on a busy
        // machine: the quiet that counts is the one after the bell has sounded.
        EXPECT_TRUE(d.waitUntil([&] { return server.soundsStarted() >= 1 && server.soundingSamples() > 0; }))
            << "the bell did not reach the sink";
        server.waitForQuiet();
        EXPECT_EQ(server.soundsStarted(), 1);
        d.click(form.cmdMany);
        EXPECT_TRUE(d.waitUntil([&] { return form.Beeps == 15; }));
        EXPECT_EQ(beepsAsked(), 16u);
        server.waitForQuiet();
        // The bell is shorter than the 300 ms of beeping, so a few bells sound one after another.
        const int bells = server.soundsStarted() - 1;
        EXPECT_GE(bells, 1);
        EXPECT_LE(bells, 5) << "beeps asked for while the bell sounded started bells of their own";
    });
}

// A sound server that takes the connection and never answers: the program, and its end, go on
// without it.
class SilentServer {
public:
    SilentServer() : path_(std::filesystem::temp_directory_path() / ("forms-silent-" + std::to_string(getpid()))) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        listening_ =
            bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(socket_, 8) == 0;
        setenv("PULSE_SERVER", ("unix:" + path_.string()).c_str(), 1);
    }
    ~SilentServer() {
        unsetenv("PULSE_SERVER");
        close(socket_);
        std::filesystem::remove(path_);
    }
    bool listening() const { return listening_; }

private:
    std::filesystem::path path_;
    int socket_ = -1;
    bool listening_ = false;
};

TEST(Sound, ASoundServerThatNeverAnswersHoldsUpNeitherTheHandlersNorTheEnd) {
    SilentServer server;
    ASSERT_TRUE(server.listening());
    const auto start = std::chrono::steady_clock::now();
    const int status = runProgram(bellProgram, [&](Driver& d) {
        auto& form = d.form<frmBell>();
        for (int click = 1; click <= 3; ++click) {
            d.click(form.cmdOnce);
            EXPECT_EQ(d.read([&] { return form.Clicks; }), click);
        }
        EXPECT_EQ(beepsAsked(), 3u);
    });
    EXPECT_EQ(status, 0);
    // The sound library gives up on such a server after half a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15))
        << "the program waited for the server";
}

// Each beep that such a server never starts is heard from the display's bell instead, once, after
// a short wait; beeps asked for while the worker still waits on the server each get their own.
TEST(Sound, ASoundServerThatNeverAnswersGivesTheDisplaysBellOncePerBeep) {
    SilentServer server;
    ASSERT_TRUE(server.listening());
    const int status = runProgram(bellProgram, [&](Driver& d) {
        auto& form = d.form<frmBell>();
        for (int click = 1; click <= 3; ++click) d.click(form.cmdOnce);
        EXPECT_TRUE(d.waitUntil([] { return forms::seam::displayBells() >= 3; }))
            << "the display's bell sounded " << forms::seam::displayBells() << " times for 3 beeps";
        EXPECT_EQ(d.read([] { return forms::seam::displayBells(); }), 3u);
    });
    EXPECT_EQ(status, 0);
}

} // namespace
