// Tickwen's trace, as a learner reads it beside the source: the start, one click, the end.

#include "frmTickwen.h"
#include "program.h"

#include <forms/testing.h>
#include <forms/trace_file.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        "frmTickwen shown",
        "frmTickwen.chkSound_Click",
        "  frmTickwen.txtResult.Text = \"No sound please\"",
        "frmTickwen.cmdExit_Click",
        "  endProgram: the program ends at once, without Unload events",
        "the program ends with status 0",
    };
    EXPECT_EQ(trace.lines(), expected);
}

} // namespace
