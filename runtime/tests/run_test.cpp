// One run of a program: whatever a run set, drew, traced or turned off, the next run in the same
// process starts without it, as a program started anew would.

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/testing.h>
#include <forms/trace_file.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using forms::testing::BoxIcon;
using forms::testing::Driver;
using forms::testing::runProgram;

// clang-format off
class frmRun : public forms::Form {
public:
    frmRun()
        : Form({.Name = "frmRun", .Caption = "Run",
                .Left = 1140, .Top = 1665, .Width = 4800, .Height = 2400}) {
        // One click brings out two pieces of a run's state, the next three random numbers and the
        // program folder, so each check of either needs a click first.
        cmdDraw.Click = [this] {
            for (float& number : Drawn) number = forms::nextRandom().singleNumber();
            lblFolder.Caption = forms::programFolder();
        };
        cmdReseed.Click = [] { forms::reseedRandom(); };
        // The file does not exist, so the load fails and the error, which nothing here handles,
        // ends the run.
        cmdFail.Click = [] { forms::loadPicture("/nonexistent/folder/Pole.BMP"); };
    }
    std::array<float, 3> Drawn{};
    forms::CommandButton cmdDraw{*this, {.Name = "cmdDraw", .Caption = "&Draw", .Left = 120, .Top = 120, .Width = 1215,
                                         .Height = 495, .TabIndex = 0}};
    forms::CommandButton cmdReseed{*this, {.Name = "cmdReseed", .Caption = "&Reseed", .Left = 1440, .Top = 120,
                                           .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdFail{*this, {.Name = "cmdFail", .Caption = "&Fail", .Left = 2760, .Top = 120, .Width = 1215,
                                         .Height = 495, .TabIndex = 2}};
    forms::Label lblFolder{*this, {.Name = "lblFolder", .Left = 120, .Top = 840, .Width = 4400, .Height = 375}};
};
// clang-format on

const forms::Program theProgram{.Title = "Run", .StartUpForm = forms::startUpForm<frmRun>};

// The numbers come back as a copy, so they can still be compared after a later click overwrites
// Drawn.
std::array<float, 3> drawn(Driver& d, frmRun& form) {
    d.click(form.cmdDraw);
    return d.read([&form] { return form.Drawn; });
}

TEST(Run, TwoRunsInOneProcessStartFromTheSameState) {
    // The link /proc/self/exe is resolved first, so that the parent is the folder holding the
    // test's executable and not /proc/self.
    const std::string besideTheProgram = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    forms::testing::FreshRandomSequence fresh;
    const std::array<float, 3> sequenceStart{fresh[0], fresh[1], fresh[2]};
    const forms::testing::TestFolder folder;
    forms::testing::TraceFile trace;

    // The first run moves everything a run holds away from where a run starts.
    const int firstStatus = runProgram(theProgram, [&](Driver& d) {
        auto& form = d.form<frmRun>();
        // This has to be the first click: it takes numbers 0 to 2 of the sequence, and a click
        // before it would shift them.
        EXPECT_EQ(drawn(d, form), sequenceStart);
        d.setProgramFolder(folder.path());
        d.click(form.cmdReseed);
        EXPECT_NE(drawn(d, form), sequenceStart);
        // The label was filled by the second click, which came after the folder was set; the first
        // click had shown the earlier folder.
        EXPECT_EQ(d.get(form.lblFolder.Caption), folder.path().string());
        // Set only in this run. If it lasted into the next one, the box expected there would not
        // appear.
        d.call([] { forms::seam::reportErrorsWithoutBox(); });
        d.click(form.cmdFail);
        EXPECT_TRUE(d.waitForEnd()) << "the error was reported in a box";
    });
    EXPECT_NE(firstStatus, 0);
    // Tracing ends before the second run starts, so the lines read next are the first run's alone.
    trace.stop();
    const std::vector<std::string> tracedByTheFirst = trace.lines();
    // With an empty trace the comparison at the end would prove nothing about tracing being turned
    // off.
    ASSERT_FALSE(tracedByTheFirst.empty()) << "the first run wrote no trace";

    const int status = runProgram(theProgram, [&](Driver& d) {
        auto& form = d.form<frmRun>();
        // Read before any click, since a click on cmdDraw takes three numbers.
        EXPECT_EQ(d.read(forms::testing::randomNumbersTaken), 0u);
        EXPECT_EQ(drawn(d, form), sequenceStart) << "the second run goes on with the first run's sequence";
        EXPECT_EQ(d.get(form.lblFolder.Caption), besideTheProgram) << "the second run has the first run's folder";
        d.click(form.cmdFail);
        auto box = d.box();
        EXPECT_EQ(box.icon, BoxIcon::Stop);
        EXPECT_NE(box.text.find("/nonexistent/folder/Pole.BMP"), std::string::npos) << box.text;
        // The run ends only once the box is answered, and its status is still that of a failure.
        box.press("OK");
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_NE(status, 0);
    EXPECT_EQ(trace.lines(), tracedByTheFirst) << "the second run traced without being asked";
}

} // namespace
