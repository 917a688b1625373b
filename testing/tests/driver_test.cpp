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
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    [](const auto& info) { return std::string(info.param.name); });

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

} // namespace
