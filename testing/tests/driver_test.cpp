// The driver as tests lean on it: what goes wrong on either thread fails the one test, mouse input
// as the window system sends it, the program folder, a form's icon, the fresh random
// sequence.

#include <forms/forms.h>
#include <forms/test_forms.h>
#include <forms/testing.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using forms::testing::Button;
using forms::testing::Driver;
using forms::testing::frmFurther;
using forms::testing::journal;
using forms::testing::Modifiers;
using forms::testing::note;
using forms::testing::notes;
using forms::testing::runProgram;

void noteMouse(const char* what, std::int16_t button, std::int16_t shift, float x, float y) {
    note(std::string(what) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
         std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
}

// clang-format off
class frmPad : public forms::Form {
public:
    frmPad()
        : Form({.Name = "frmPad", .Caption = "Pad",
                .Left = 1140, .Top = 1665, .Width = 4500, .Height = 3000}) {
        MouseDown = [](std::int16_t b, std::int16_t s, float x, float y) { noteMouse("Down", b, s, x, y); };
        MouseMove = [](std::int16_t b, std::int16_t s, float x, float y) { noteMouse("Move", b, s, x, y); };
        MouseUp = [](std::int16_t b, std::int16_t s, float x, float y) { noteMouse("Up", b, s, x, y); };
        picPad.Click = [] { note("Click"); };
        picPad.DblClick = [] { note("DblClick"); };
        picPad.MouseDown = [](std::int16_t b, std::int16_t s, float, float) { noteMouse("pad Down", b, s, 0, 0); };
        cmdFolder.Click = [this] { lblFolder.Caption = forms::programFolder(); };
        cmdDraw.Click = [this] {
            for (float& number : Drawn) number = forms::nextRandom().singleNumber();
        };
    }

    float Drawn[3] = {};

    forms::PictureBox picPad{*this, {.Name = "picPad", .Left = 2400, .Top = 240, .Width = 1500, .Height = 1200}};
    forms::CommandButton cmdFolder{*this, {.Name = "cmdFolder", .Caption = "&Folder", .Left = 2400, .Top = 2160,
                                           .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdDraw{*this, {.Name = "cmdDraw", .Caption = "&Draw", .Left = 1080, .Top = 2160,
                                         .Width = 1215, .Height = 495, .TabIndex = 2}};
    forms::Label lblFolder{*this, {.Name = "lblFolder", .Left = 120, .Top = 2700, .Width = 4200, .Height = 255}};
};
// clang-format on

const forms::Program padProgram{.Title = "Pad", .StartUpForm = forms::startUpForm<frmPad>};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(DriverTest, MouseEventsCarryTheModifierKeysAndEveryButtonHeld) {
    runProgram(padProgram, [](Driver& d) {
        auto& form = d.form<frmPad>();
        d.press(form, 300, 300, Button::Left, Modifiers::Shift);
        d.press(form, 300, 300, Button::Right, Modifiers::Shift);
        d.moveTo(form, 600, 450, Modifiers::Shift | Modifiers::Ctrl);
        d.release(form, 600, 450, Button::Left);
        d.moveTo(form, 900, 450);
        d.release(form, 900, 450, Button::Right, Modifiers::Alt);
        d.moveTo(form, 1200, 600);
        // The mouse comes to the point before its button goes down.
        EXPECT_EQ(notes(d), (std::vector<std::string>{"Move 0 1 300 300", "Down 1 1 300 300", "Down 2 1 300 300",
                                                      "Move 3 3 600 450", "Up 1 0 600 450", "Move 2 0 900 450",
                                                      "Up 2 4 900 450", "Move 0 0 1200 600"}));
    });
}

// A drag that leaves the window still reports to it, as the window system's grab does, until
// the button comes up.
TEST_F(DriverTest, AButtonHeldKeepsTheMouseOnTheFormItWentDownOn) {
    runProgram(padProgram, [](Driver& d) {
        auto& form = d.form<frmPad>();
        d.press(form, 300, 300, Button::Middle);
        d.moveTo(form, 6000, 300);
        d.release(form, 6000, 300, Button::Middle);
        EXPECT_EQ(notes(d), (std::vector<std::string>{"Move 0 0 300 300", "Down 4 0 300 300", "Move 4 0 6000 300",
                                                      "Up 4 0 6000 300"}));
    });
}

TEST_F(DriverTest, ADoubleClickIsAClickAndADblClickButTwoClicksAreTwoClicks) {
    runProgram(padProgram, [](Driver& d) {
        auto& form = d.form<frmPad>();
        d.doubleClick(form.picPad);
        EXPECT_EQ(notes(d), (std::vector<std::string>{"pad Down 1 0 0 0", "Click", "pad Down 1 0 0 0", "DblClick"}));
        d.call([] { journal.clear(); });
        d.click(form.picPad, Button::Left, Modifiers::Ctrl);
        d.click(form.picPad);
        EXPECT_EQ(notes(d), (std::vector<std::string>{"pad Down 1 2 0 0", "Click", "pad Down 1 0 0 0", "Click"}));
    });
}

TEST_F(DriverTest, TheProgramFolderCanBeTheTestsOwnForOneRun) {
    const std::string besideTheProgram = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    const forms::testing::TestFolder folder;
    ASSERT_TRUE(std::filesystem::is_directory(folder.path()));
    ASSERT_TRUE(std::filesystem::is_empty(folder.path()));
    runProgram(padProgram, [&](Driver& d) {
        auto& form = d.form<frmPad>();
        d.click(form.cmdFolder);
        EXPECT_EQ(d.get(form.lblFolder.Caption), besideTheProgram);
        d.setProgramFolder(folder.path());
        d.click(form.cmdFolder);
        EXPECT_EQ(d.get(form.lblFolder.Caption), folder.path().string());
    });
    runProgram(padProgram, [&](Driver& d) {
        auto& form = d.form<frmPad>();
        d.click(form.cmdFolder);
        EXPECT_EQ(d.get(form.lblFolder.Caption), besideTheProgram) << "the next run finds the program's own folder";
    });
}

TEST_F(DriverTest, ATestFolderGoesWithWhatItHolds) {
    std::filesystem::path kept;
    {
        const forms::testing::TestFolder folder;
        kept = folder.path();
        std::filesystem::create_directories(kept / "BMP");
        std::filesystem::copy_file("/proc/self/exe", kept / "BMP" / "file");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST_F(DriverTest, ReadsEveryImageOfTheFormsIcon) {
    runProgram(padProgram, [](Driver& d) {
        const auto images = d.iconImages(d.form<frmPad>());
        ASSERT_EQ(images.size(), 2u);
        for (std::size_t i = 0; i < images.size(); ++i) {
            const int side = i == 0 ? 16 : 32;
            ASSERT_EQ(images[i].width(), side);
            EXPECT_EQ(images[i].height(), side);
            // The runtime's own icon: a window with a dark blue caption bar.
            EXPECT_GT(images[i].count(0x00800000), side) << side;
        }
    });
}

// The test's own sequence is the program's, and reading it leaves the program's generator alone.
TEST_F(DriverTest, TheFreshSequenceIsTheProgramsWithoutTouchingItsGenerator) {
    forms::testing::FreshRandomSequence fresh;
    runProgram(padProgram, [&](Driver& d) {
        auto& form = d.form<frmPad>();
        static_cast<void>(fresh[1000]); // read far ahead while the program runs
        EXPECT_EQ(d.read(forms::testing::randomNumbersTaken), 0u);
        d.click(form.cmdDraw);
        EXPECT_EQ(d.read(forms::testing::randomNumbersTaken), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(d.read([&] { return form.Drawn[i]; }), fresh[i]) << i;
        d.click(form.cmdDraw);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(d.read([&] { return form.Drawn[i]; }), fresh[3 + i]) << i;
    });
}

// A program that gets the test into trouble: a scroll bar whose Value code can set out of range,
// a check box whose Click opens a box, a second form to unload, a timer that holds up the program.
std::atomic<bool> programBusy = false;
std::atomic<bool> lateWorkRan = false;
std::atomic<bool> scriptWentOn = false;

// clang-format off
class frmTrouble : public forms::Form {
public:
    frmTrouble()
        : Form({.Name = "frmTrouble", .Caption = "Trouble",
                .Left = 1140, .Top = 1665, .Width = 4500, .Height = 3000}) {
        chkAsk.Click = [] { forms::messageBox("Sure?"); };
        cmdOther.Click = [] { forms::form<frmFurther>().Show(); };
        Timer1.Timer = [this] {
            Timer1.Enabled = false;
            programBusy = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        };
    }
    forms::CommandButton cmdOther{*this, {.Name = "cmdOther", .Caption = "&Other", .Left = 120, .Top = 120,
                                          .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::CheckBox chkAsk{*this, {.Name = "chkAsk", .Caption = "&Ask", .Left = 120, .Top = 720, .Width = 1215,
                                   .Height = 375, .TabIndex = 1}};
    forms::HScrollBar hsbLevel{*this, {.Name = "hsbLevel", .Left = 120, .Top = 1320, .Width = 2400, .Height = 255,
                                       .Min = 0, .Max = 10, .TabIndex = 2}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 0}};
};
// clang-format on

const forms::Program troubleProgram{.Title = "Trouble", .StartUpForm = forms::startUpForm<frmTrouble>};

// The failure a script meets: the program ends at once, and the script goes no further.
class DriverTrouble : public ::testing::Test {
protected:
    void SetUp() override { scriptWentOn = false; }
    void TearDown() override { EXPECT_FALSE(scriptWentOn) << "the script went on after the failure"; }
};

TEST_F(DriverTrouble, AnErrorOnTheProgramsThreadFailsTheTestWithItsText) {
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(runProgram(troubleProgram,
                                                      [](Driver& d) {
                                                          auto& form = d.form<frmTrouble>();
                                                          d.call([&] { form.hsbLevel.Value = 20; });
                                                          scriptWentOn = true;
                                                      }),
                                           "Error 380: Invalid property value: Value 20 is outside 0 to 10");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(runProgram(troubleProgram,
                                                      [](Driver& d) {
                                                          d.read([] { return forms::roundToInteger(40000); });
                                                          scriptWentOn = true;
                                                      }),
                                           "Error 6: Overflow: 40000 does not fit an Integer");
}

TEST_F(DriverTrouble, WhatTheScriptThrowsFailsTheTestWithItsText) {
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        runProgram(troubleProgram, [](Driver&) { throw std::runtime_error("the script's own trouble"); }),
        "The test threw: the script's own trouble");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(runProgram(troubleProgram,
                                                      [](Driver&) {
                                                          forms::Variant text = "abc";
                                                          text = text * 2;
                                                          scriptWentOn = true;
                                                      }),
                                           "The test threw Error 13");
}

TEST_F(DriverTrouble, AWatchOfRepaintsThatThrowsFailsTheTest) {
    static bool thrown;
    thrown = false;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(runProgram(troubleProgram,
                                                      [](Driver& d) {
                                                          auto& form = d.form<frmTrouble>();
                                                          d.watchRepaints(form, [](const forms::testing::Snapshot&) {
                                                              if (std::exchange(thrown, true)) return;
                                                              throw std::runtime_error("the watch's own trouble");
                                                          });
                                                          d.resize(form, 5000, 3500);
                                                      }),
                                           "A watch of repaints threw: the watch's own trouble");
}

// Each step on a form, or a control of a form, that the program has unloaded.
struct LateStep {
    const char* name;
    void (*step)(Driver&, frmFurther&);
};

class DriverLateStep : public DriverTrouble, public ::testing::WithParamInterface<LateStep> {};

TEST_P(DriverLateStep, OnAnUnloadedFormFailsTheTest) {
    static LateStep step;
    step = GetParam();
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(runProgram(troubleProgram,
                                                      [](Driver& d) {
                                                          d.click(d.form<frmTrouble>().cmdOther);
                                                          auto& other = d.form<frmFurther>();
                                                          d.click(other.cmdClose);
                                                          ASSERT_FALSE(d.isLoaded<frmFurther>());
                                                          step.step(d, other);
                                                          scriptWentOn = true;
                                                      }),
                                           "no longer loaded");
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverLateStep,
    ::testing::Values(LateStep{"ClickOnItsButton", [](Driver& d, frmFurther& f) { d.click(f.cmdClose); }},
                      LateStep{"ItsCloseBox", [](Driver& d, frmFurther& f) { d.closeBox(f); }},
                      LateStep{"ClickOnIt", [](Driver& d, frmFurther& f) { d.click(f, 300, 300); }},
                      LateStep{"ItsPicture", [](Driver& d, frmFurther& f) { d.render(f); }},
                      LateStep{"WhereItsButtonStands", [](Driver& d, frmFurther& f) { d.area(f.cmdClose); }}),
    forms::testing::CaseName{});

// A short patience, to meet the program that does not answer in time.
class DriverImpatient : public DriverTrouble {
protected:
    void SetUp() override {
        DriverTrouble::SetUp();
        const char* patience = std::getenv("FORMS_TEST_PATIENCE");
        saved = patience ? std::optional<std::string>(patience) : std::nullopt;
        setenv("FORMS_TEST_PATIENCE", "1", 1);
        programBusy = false;
        lateWorkRan = false;
    }
    void TearDown() override {
        if (saved)
            setenv("FORMS_TEST_PATIENCE", saved->c_str(), 1);
        else
            unsetenv("FORMS_TEST_PATIENCE");
        DriverTrouble::TearDown();
    }
    std::optional<std::string> saved;
};

// Work still queued when its wait gave up never runs: it would write into the frame of a script
// that has gone.
TEST_F(DriverImpatient, WorkTheProgramDidNotReachInTimeNeverRuns) {
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(runProgram(troubleProgram,
                                                      [](Driver& d) {
                                                          auto& form = d.form<frmTrouble>();
                                                          d.call([&] { form.Timer1.Interval = 1; });
                                                          while (!programBusy) std::this_thread::yield();
                                                          d.call([] { lateWorkRan = true; });
                                                          scriptWentOn = true;
                                                      }),
                                           "did not answer");
    EXPECT_FALSE(lateWorkRan);
}

// Work that is running when its wait gives up holds the script's frame until it returns: the
// program ends at once, so that it does.
TEST_F(DriverImpatient, WorkStuckInABoxEndsTheProgramBeforeTheScriptGoes) {
    int status = -1;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(status = runProgram(troubleProgram,
                                                               [](Driver& d) {
                                                                   auto& form = d.form<frmTrouble>();
                                                                   int answered = 0;
                                                                   d.call([&] {
                                                                       form.chkAsk.Value = 1;
                                                                       answered = 1;
                                                                   });
                                                                   scriptWentOn = true;
                                                               }),
                                           "did not answer");
    EXPECT_EQ(status, 0);
}

// A program whose handlers never give the program's thread back: a click's, one that code raises
// from the test's own work, a timer's. (One that pumps events as it goes round gives it back.)
std::atomic<bool> neverSet = false;
void goRoundForever() {
    while (!neverSet) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// clang-format off
class frmStuck : public forms::Form {
public:
    frmStuck()
        : Form({.Name = "frmStuck", .Caption = "Stuck",
                .Left = 1140, .Top = 1665, .Width = 4500, .Height = 3000}) {
        cmdSpin.Click = goRoundForever;
        chkSpin.Click = goRoundForever;
        Timer1.Timer = goRoundForever;
    }
    forms::CommandButton cmdSpin{*this, {.Name = "cmdSpin", .Caption = "&Spin", .Left = 120, .Top = 120,
                                         .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::CheckBox chkSpin{*this, {.Name = "chkSpin", .Caption = "S&pin", .Left = 120, .Top = 720, .Width = 1215,
                                    .Height = 375, .TabIndex = 1}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 0}};
};
// clang-format on

const forms::Program stuckProgram{.Title = "Stuck", .StartUpForm = forms::startUpForm<frmStuck>};

// How the test reaches the handler that never returns.
struct StuckCase {
    const char* name;
    void (*reach)(Driver&, frmStuck&);
    const char* handler; // and its event, as the failure names them
    const char* event;
};

void PrintTo(const StuckCase& stuck, std::ostream* out) { *out << stuck.name; }

const StuckCase stuckCases[] = {
    {"AClick", [](Driver& d, frmStuck& f) { d.click(f.cmdSpin); }, "frmStuck.cmdSpin_Click",
     "Click of frmStuck.cmdSpin"},
    {"TestWork", [](Driver& d, frmStuck& f) { d.call([&f] { f.chkSpin.Value = 1; }); }, "frmStuck.chkSpin_Click",
     "Click of frmStuck.chkSpin"},
    {"ATimersTick", [](Driver& d, frmStuck& f) { d.fireTimer(f.Timer1); }, "frmStuck.Timer1_Timer",
     "Timer of frmStuck.Timer1"},
};

// The child's side: the case the parent names reaches its handler, which never returns.
TEST(DISABLED_StuckChild, ReachesTheHandler) {
    const std::string name = std::getenv("FORMS_STUCK_CASE") ? std::getenv("FORMS_STUCK_CASE") : "";
    for (const StuckCase& stuck : stuckCases)
        if (stuck.name == name) runProgram(stuckProgram, [&stuck](Driver& d) { stuck.reach(d, d.form<frmStuck>()); });
}

// Would run after it in the same binary; but nothing can take the program's thread back from the
// handler, and the binary ends at once instead of hanging.
TEST(DISABLED_StuckChild, ComesAfter) { std::puts("the next test ran"); }

// Runs the test binary again as a child with the environment given, on these tests; its output,
// and how it ended: its exit status, or the signal that ended it, or that it hung.
struct ChildEnd {
    bool hung = false;
    bool signalled = false;
    int status = 0;
    std::string output;
};

ChildEnd runChild(const std::string& filter, const std::vector<std::string>& environment) {
    const forms::testing::TestFolder folder;
    const std::string outputFile = (folder.path() / "output").string();
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::vector<std::string> arguments{self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter};
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    for (std::string& variable : variables) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ChildEnd end;
    // Generous, for the sanitizers' build; a binary that has not ended by then hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            end.hung = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    end.signalled = !end.hung && WIFSIGNALED(status);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream output(outputFile);
    std::stringstream text;
    text << output.rdbuf();
    end.output = text.str();
    return end;
}

class DriverStuck : public ::testing::TestWithParam<StuckCase> {};

// Each case runs in a child process of its own, so that a hang or a signal fails this test
// instead of ending the run.
TEST_P(DriverStuck, AHandlerThatNeverReturnsFailsItsTestAndNeverHangsTheBinary) {
    const StuckCase& stuck = GetParam();
    const ChildEnd end =
        runChild("DISABLED_StuckChild.*", {"FORMS_TEST_PATIENCE=1", std::string("FORMS_STUCK_CASE=") + stuck.name});
    ASSERT_FALSE(end.hung) << end.output;
    EXPECT_FALSE(end.signalled) << end.output;
    EXPECT_EQ(end.status, 1) << end.output;
    const std::string named =
        std::string("the handler ") + stuck.handler + " of the " + stuck.event + " has not returned";
    EXPECT_NE(end.output.find("Failure"), std::string::npos) << end.output;
    EXPECT_NE(end.output.find(named), std::string::npos) << end.output;
    EXPECT_NE(end.output.find("which ends here"), std::string::npos) << end.output;
    EXPECT_EQ(end.output.find("the next test ran"), std::string::npos) << end.output;
}

INSTANTIATE_TEST_SUITE_P(Driver, DriverStuck, ::testing::ValuesIn(stuckCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
