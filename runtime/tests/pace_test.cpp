// Slow motion and stepping as a program's environment asks for them: the trace says at its start
// which is on, a value the runtime cannot take is said on standard error and left aside, and a
// program asked to step from its start waits before its first handler.

#include <forms/forms.h>
#include <forms/testing.h>
#include <forms/trace_file.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using forms::testing::Driver;
using forms::testing::runProgram;

class frmPaced : public forms::Form {
public:
    frmPaced() : Form({.Name = "frmPaced", .Caption = "Paced", .Width = 3600, .Height = 2400}) {
        Load = [this] { Caption = "Loaded"; };
    }
};

const forms::Program paced{.Title = "Paced", .StartUpForm = forms::startUpForm<frmPaced>};

// One value of FORMS_SLOW or FORMS_STEP, and what the program makes of it.
struct Setting {
    const char* name;
    const char* variable;
    const char* value;
    const char* firstLine; // the trace's first line
    const char* said;      // on standard error; empty for nothing
};

constexpr const char* Loaded = "frmPaced loaded";
constexpr const char* Slow =
    "slow motion: each pass of the event pump, each Refresh and each timer tick lasts at least ";

const Setting settings[] = {
    {"SlowTwenty", "FORMS_SLOW", "20",
     "slow motion: each pass of the event pump, each Refresh and each timer tick "
     "lasts at least 20 ms",
     ""},
    {"SlowZero", "FORMS_SLOW", "0", Loaded, ""},
    {"SlowEmpty", "FORMS_SLOW", "", Loaded, ""},
    {"SlowInWords", "FORMS_SLOW", "slow", Loaded,
     "Paced: FORMS_SLOW takes a whole number of milliseconds from 0 to "
     "10000, not \"slow\"; the program runs at full speed\n"},
    {"SlowNegative", "FORMS_SLOW", "-5", Loaded, "not \"-5\""},
    {"SlowFraction", "FORMS_SLOW", "2.5", Loaded, "not \"2.5\""},
    {"SlowBeyondTheSlowest", "FORMS_SLOW", "10001", Loaded, "not \"10001\""},
    {"SlowOverflowing", "FORMS_SLOW", "99999999999999999999", Loaded, "not \"99999999999999999999\""},
    {"StepWithoutASocket", "FORMS_STEP", "1", Loaded,
     "Paced: FORMS_STEP needs FORMS_TRACE to name a local socket, "
     "whose reader says Step; the program runs without stepping\n"},
    {"StepInWords", "FORMS_STEP", "yes", Loaded, "FORMS_STEP takes 1 or 0, not \"yes\""},
    {"StepOff", "FORMS_STEP", "0", Loaded, ""},
};

class PaceSetting : public ::testing::TestWithParam<Setting> {};

TEST_P(PaceSetting, IsTracedAtTheStartOrSaidAndLeftAside) {
    const Setting& setting = GetParam();
    const forms::testing::TraceFile trace;
    ::setenv(setting.variable, setting.value, 1);
    ::testing::internal::CaptureStderr();
    runProgram(paced, [](Driver& d) {
        // Whatever was asked, the program runs on: Load has run and the window answers.
        EXPECT_EQ(d.get(d.form<frmPaced>().Caption), "Loaded");
        d.closeBox(d.form<frmPaced>());
        EXPECT_TRUE(d.waitForEnd());
    });
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::unsetenv(setting.variable);
    const std::vector<std::string> lines = trace.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), setting.firstLine);
    if (*setting.said == '\0') {
        EXPECT_EQ(said.find("FORMS_"), std::string::npos) << said;
    } else {
        EXPECT_NE(said.find(setting.said), std::string::npos) << said;
        // One line, whatever the value.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
    // Slow motion is said once, at the start, or not at all.
    int slowLines = 0;
    for (const std::string& line : lines) slowLines += line.starts_with(Slow) ? 1 : 0;
    EXPECT_EQ(slowLines, std::string(setting.firstLine).starts_with(Slow) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Pace, PaceSetting, ::testing::ValuesIn(settings), forms::testing::CaseName{});

// Asked to step from its start, the program waits before its very first handler, the start-up
// form's Load, until Step; Run lets it go on without waiting again.
TEST(Pace, SteppingFromTheStartHoldsTheFirstHandlerUntilStep) {
    forms::testing::TraceSocket trace;
    ::setenv("FORMS_STEP", "1", 1);
    runProgram(paced, [&trace](Driver& d) {
        auto& form = d.form<frmPaced>();
        ASSERT_TRUE(trace.waitForLine("stepping: the program waits before each handler until Step"));
        ASSERT_TRUE(trace.waitForLine("held before frmPaced.Form_Load"));
        EXPECT_EQ(d.get(form.Caption), "Paced");
        trace.run();
        ASSERT_TRUE(trace.waitForLine("stepping: off"));
        EXPECT_TRUE(d.waitUntil([&form] { return form.Caption.get() == "Loaded"; }));
        d.closeBox(form);
        EXPECT_TRUE(d.waitForEnd());
    });
    ::unsetenv("FORMS_STEP");
}

} // namespace
