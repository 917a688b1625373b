// Tickwen's trace, as a learner reads it beside the source: the start, one click, the end.

#include "frmTickwen.h"
#include "program.h"

#include <forms/testing.h>
#include <forms/trace_file.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using forms::testing::Driver;

TEST(TickwenTrace, TheStartOneClickAndTheEndInOrder) {
    const forms::testing::TraceFile trace;
    const int status = forms::testing::runProgram(Tickwen::program, [](Driver& d) {
        auto& form = d.form<Tickwen::frmTickwen>();
        d.click(form.chkSound);
        d.click(form.cmdExit);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    const std::vector<std::string> expected{
        "frmTickwen loaded",
        "frmTickwen.Form_Load",
        "  frmTickwen.chkColors.Value = 1",
        "  frmTickwen.chkColors_Click",
        "    frmTickwen.txtResult.Text = \"Yes, give me colors\"",
        "end of frmTickwen.Form_Load",
        "frmTickwen shown",
        "frmTickwen.chkSound_Click",
        "  frmTickwen.txtResult.Text = \"No sound please\"",
        "frmTickwen.cmdExit_Click",
        "  endProgram: the program ends at once, without Unload events",
        "the program ends with status 0",
    };
    EXPECT_EQ(trace.lines(), expected);
}

// A trace that cannot be written (here, into a folder that does not exist) is said on standard
// error; the program runs untraced as it would without one.
TEST(TickwenTrace, AChannelThatCannotBeOpenedLeavesTheProgramUntouched) {
    const forms::testing::TestFolder folder;
    ::setenv("FORMS_TRACE", (folder.path() / "missing" / "trace").c_str(), 1);
    const int status = forms::testing::runProgram(Tickwen::program, [](Driver& d) {
        auto& form = d.form<Tickwen::frmTickwen>();
        d.click(form.chkSound);
        EXPECT_EQ(d.get(form.txtResult.Text), "No sound please");
        d.click(form.cmdExit);
        EXPECT_TRUE(d.waitForEnd());
    });
    ::unsetenv("FORMS_TRACE");
    EXPECT_EQ(status, 0);
}

// A reader that goes away while the program runs, as a gallery closed meanwhile: the program goes on
// untraced, and is not ended by the broken channel.
TEST(TickwenTrace, AReaderThatGoesAwayLeavesTheProgramRunning) {
    const forms::testing::TestFolder folder;
    const std::string path = (folder.path() / "channel").string();
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    ::setenv("FORMS_TRACE", path.c_str(), 1);
    const int status = forms::testing::runProgram(Tickwen::program, [listening](Driver& d) {
        auto& form = d.form<Tickwen::frmTickwen>();
        // The program connected as it started; the reader takes the connection and leaves.
        ::close(::accept(listening, nullptr, nullptr));
        for (const char* answer : {"No sound please", "Yes, give me sound", "No sound please"}) {
            d.click(form.chkSound);
            EXPECT_EQ(d.get(form.txtResult.Text), answer);
        }
        d.click(form.cmdExit);
        EXPECT_TRUE(d.waitForEnd());
    });
    ::unsetenv("FORMS_TRACE");
    ::close(listening);
    EXPECT_EQ(status, 0);
}

} // namespace
