// Askalo's trace, as a learner reads it beside the source: the quit question answered No keeps the
// form, answered Yes ends the program.

#include "Form1.h"
#include "program.h"

#include <forms/testing.h>
#include <forms/trace_file.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::testing::Driver;

// Clicks Exit twice in one run, so the trace shows the same handler with the unload first
// cancelled and then carried out.
TEST(AskaloTrace, TheQuitQuestionAnsweredNoThenYes) {
    // Created before the program runs, so that the loading of the form is already recorded.
    const forms::testing::TraceFile trace;
    const int status = forms::testing::runProgram(Askalo::program, [](Driver& d) {
        auto& form = d.form<Askalo::Form1>();
        d.click(form.cmdExit);
        d.box().press("No");
        d.click(form.cmdExit);
        d.box().press("Yes");
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    // Indentation shows nesting: the unload happens inside the click handler, which still runs to
    // its end after the form is gone. The 20 is the sum YesNo + StopIcon that Form_Unload passes.
    const std::vector<std::string> expected{
        "Form1 loaded",
        "Form1 shown",
        "Form1.cmdExit_Click",
        "  Form1.Form_Unload Cancel=0",
        "    messageBox(\"Are you sure you want to quit?\", 20, \"Exit\") -> 7 (No)",
        "  Form1 stays loaded: Unload was cancelled",
        "end of Form1.cmdExit_Click",
        "Form1.cmdExit_Click",
        "  Form1.Form_Unload Cancel=0",
        "    messageBox(\"Are you sure you want to quit?\", 20, \"Exit\") -> 6 (Yes)",
        "  Form1 unloaded",
        "end of Form1.cmdExit_Click",
        "the program ends with status 0",
    };
    EXPECT_EQ(trace.lines(), expected);
}

} // namespace
