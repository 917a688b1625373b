// What a handler does, as the trace shows it: each run-time method it calls with its arguments,
// a pass of the event pump that ran handlers, a handler's end where others ran inside it, and a
// form closed from its close box.

#include <forms/forms.h>
#include <forms/testing.h>
#include <forms/trace_file.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using forms::testing::Driver;
using forms::testing::runProgram;

// Runs a small form under a driver and compares the trace its handlers leave with exact lines of
// text. Each button's handler provokes one kind of trace: calls with arguments, a handler nested
// in another's event pump, or an error nobody traps. A test creates its trace file before the
// program starts, clicks through the driver, then looks for the expected lines. Two tests read the
// trace after the program has ended, while the error test reads it with the program still running.
// Nesting shows as two more spaces of indent per level.
class frmTraced : public forms::Form {
public:
    frmTraced()
        : Form({.Name = "frmTraced",
                .Caption = "Traced",
                .Left = 1140,
                .Top = 1665,
                .Width = 4800,
                .Height = 3600,
                .ForeColor = 0x00FF0000}) {
        cmdDraw.Click = [this] {
            // No colour is passed, so the trace shows the form's ForeColor, 0x00FF0000, as the
            // third argument.
            PSet(120, 240);
            // The trace holds the value the palette call returns, 0x000000FF, not the index 12.
            Line(0, 0, 600, 300, forms::paletteColor(12));
            Circle(1200, 900, 450, 0x0000FF00);
            // A number is traced bare and a text in quotes, so the pair of Print calls covers both
            // forms.
            Print(42);
            Print("done");
            Refresh();
            Cls();
        };
        cmdPump.Click = [this] {
            // Pumps until the click on Fill, sent meanwhile, has run inside this handler.
            while (Filled == 0) forms::pumpEvents();
        };
        cmdFill.Click = [this] {
            Combo1.AddItem("Item 1");
            forms::beep();
            ++Filled;
        };
        // Setting a property is traced as an assignment. The zero width raises the error that
        // opens the box, and its line is still expected in the trace.
        cmdFail.Click = [this] {
            cmdFail.Caption = "Failing";
            DrawWidth = 0;
        };
    }

    // Nothing sets this back to 0, so once Fill has run, a later click on Pump would skip its
    // loop.
    int Filled = 0;
    forms::CommandButton cmdDraw{
        *this,
        {.Name = "cmdDraw", .Caption = "&Draw", .Left = 120, .Top = 2400, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::CommandButton cmdFill{*this,
                                 {.Name = "cmdFill",
                                  .Caption = "&Fill",
                                  .Left = 1440,
                                  .Top = 2400,
                                  .Width = 1215,
                                  .Height = 495,
                                  .TabIndex = 1}};
    forms::CommandButton cmdPump{*this,
                                 {.Name = "cmdPump",
                                  .Caption = "&Pump",
                                  .Left = 2760,
                                  .Top = 2400,
                                  .Width = 1215,
                                  .Height = 495,
                                  .TabIndex = 2}};
    forms::CommandButton cmdFail{*this,
                                 {.Name = "cmdFail",
                                  .Caption = "F&ail",
                                  .Left = 2760,
                                  .Top = 3000,
                                  .Width = 1215,
                                  .Height = 495,
                                  .TabIndex = 4}};
    forms::ComboBox Combo1{*this,
                           {.Name = "Combo1", .Left = 120, .Top = 1800, .Width = 2400, .Height = 315, .TabIndex = 3}};
};

const forms::Program traced{.Title = "Traced", .StartUpForm = forms::startUpForm<frmTraced>};

TEST(Trace, NamesEachRunTimeMethodAHandlerCallsWithItsArguments) {
    const forms::testing::TraceFile trace;
    runProgram(traced, [](Driver& d) {
        auto& form = d.form<frmTraced>();
        d.click(form.cmdDraw);
        d.closeBox(form);
        EXPECT_TRUE(d.waitForEnd());
    });
    // The whole trace is compared, so one extra line anywhere fails the test. cmdDraw_Click has no
    // end line because no other handler ran inside it.
    const std::vector<std::string> expected{
        "frmTraced loaded",
        "frmTraced shown",
        "frmTraced.cmdDraw_Click",
        "  frmTraced.PSet(120, 240, 0x00FF0000)",
        "  frmTraced.Line(0, 0, 600, 300, 0x000000FF)",
        "  frmTraced.Circle(1200, 900, 450, 0x0000FF00)",
        "  frmTraced.Print(42)",
        "  frmTraced.Print(\"done\")",
        "  frmTraced.Refresh()",
        "  frmTraced.Cls()",
        "frmTraced closed from its close box",
        "  frmTraced unloaded",
        "the program ends with status 0",
    };
    EXPECT_EQ(trace.lines(), expected);
}

TEST(Trace, APassOfThePumpThatRanHandlersAndTheEndOfTheHandlerItRanIn) {
    const forms::testing::TraceFile trace;
    runProgram(traced, [](Driver& d) {
        auto& form = d.form<frmTraced>();
        d.click(form.cmdPump);
        // This click must follow the one on Pump: it is what lets Pump's loop finish, and it makes
        // Fill's lines appear one level deeper.
        d.click(form.cmdFill);
        EXPECT_EQ(d.get(form.Combo1.ListCount), 1);
        d.closeBox(form);
        EXPECT_TRUE(d.waitForEnd());
    });
    const std::vector<std::string> lines = trace.lines();
    // The pump's own line comes after the lines of the handler it ran, since its result, 1 here,
    // is known only when the pass is over.
    const std::vector<std::string> expected{
        "frmTraced.cmdPump_Click",
        "  frmTraced.cmdFill_Click",
        "    frmTraced.Combo1.AddItem(\"Item 1\")",
        "    beep()",
        "  pumpEvents() -> 1",
        "end of frmTraced.cmdPump_Click",
    };
    // The pump's passes before the click found nothing to run and are not traced.
    const auto start = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(start, lines.end()) << ::testing::PrintToString(lines);
    // The window is the six lines of the expected list, so the closing lines after it are ignored.
    // The minimum keeps the end iterator inside a shorter trace: with four lines left, four are
    // compared and the test fails cleanly.
    EXPECT_EQ(std::vector<std::string>(start, start + std::min<std::ptrdiff_t>(lines.end() - start, 6)), expected)
        << ::testing::PrintToString(lines);
}

// The lines go out together once a pass of the event loop; those up to an untrapped error are out
// before its box, which the user may never answer.
TEST(Trace, TheLinesUpToAnUntrappedErrorAreOutWhileItsBoxIsOpen) {
    const forms::testing::TraceFile trace;
    // The trace is captured because it has to be read in here, before the box is answered.
    runProgram(traced, [&trace](Driver& d) {
        auto& form = d.form<frmTraced>();
        d.click(form.cmdFail);
        auto box = d.box();
        const std::vector<std::string> lines = trace.lines();
        const std::vector<std::string> expected{
            "frmTraced.cmdFail_Click",
            "  frmTraced.cmdFail.Caption = \"Failing\"",
            "  frmTraced.DrawWidth = 0",
        };
        const auto start = std::find(lines.begin(), lines.end(), expected.front());
        ASSERT_NE(start, lines.end()) << ::testing::PrintToString(lines);
        // Comparing up to the very end of the trace also proves that nothing follows the failing
        // assignment while the box is open.
        EXPECT_EQ(std::vector<std::string>(start, lines.end()), expected);
        box.press("OK");
        // No close box is clicked in this test: answering the error box is enough to end the
        // program.
        EXPECT_TRUE(d.waitForEnd());
    });
}

} // namespace
