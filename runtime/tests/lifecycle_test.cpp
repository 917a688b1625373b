// How programs start and end: ending at once from any depth, unloading with and without Cancel,
// untrapped errors, modal forms, and a program that starts from Main.

#include <forms/forms.h>
#include <forms/test_forms.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::testing::Box;
using forms::testing::BoxIcon;
using forms::testing::Driver;
using forms::testing::frmBlank;
using forms::testing::frmFurther;
using forms::testing::journal;
using forms::testing::Key;
using forms::testing::note;
using forms::testing::notes;
using forms::testing::runProgram;

// Passes of the event-pumping loops, kept outside the forms, which are gone when a program ends.
long pumpPasses = 0;

// clang-format off
class frmLife : public forms::Form {
public:
    // Each button leads to one way of ending, waiting or failing. The handlers write a note before
    // and usually another after the critical call, so the journal shows whether that call came
    // back to its caller.
    frmLife()
        : Form({.Name = "frmLife", .Caption = "Life",
                .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {
        // The note is written before the decision, so a refused unload shows up in the journal as
        // well as one that goes through.
        Unload = [this](forms::Integer& Cancel) {
            note("Unload");
            if (KeepOpen) Cancel = -1;
        };
        // The journal holds the answer's number: 7 for No, after which the handler goes on, and 6
        // for Yes, after which endProgram does not return and "went on" is missing.
        cmdAsk.Click = [] {
            const forms::Variant Answer = forms::messageBox("End now?", forms::YesNo);
            note("answered " + Answer.toText());
            if (Answer == forms::YesChosen) forms::endProgram();
            note("went on");
        };
        // The quotes around the reply make an empty one visible in the journal as typed "". "Ann"
        // is the text the field starts with.
        cmdInput.Click = [] {
            note("typed \"" + forms::inputDialog("Your name?", forms::Variant(), "Ann").toText() + "\"");
        };
        // The loop would leave by itself if pumpEvents returned 0. "pump left" tells that apart
        // from a program that ends inside the pump, where the note must be missing.
        cmdPump.Click = [this] {
            note("pumping");
            while (forms::pumpEvents() > 0) ++pumpPasses;
            note("pump left");
        };
        cmdEnd.Click = [] {
            note("ending");
            forms::endProgram();
            note("after ending");
        };
        // The missing picture raises an error that nothing here traps, so it passes out of the
        // handler to the runtime.
        cmdFail.Click = [] {
            note("failing");
            forms::loadPicture("/nonexistent/folder/Pole.BMP");
            note("after failing");
        };
        // The handler goes on using this after the unload, so the form object must live at least
        // until the handler has returned. Destroying it inside unloadForm would leave the lines
        // below working on freed memory.
        cmdUnloadSelf.Click = [this] {
            forms::unloadForm(*this);
            // The form is unloaded but this handler still runs; its controls must still be there.
            lblState.Caption = "gone";
            note("unloaded " + std::string(lblState.Caption));
        };
        // Turns the timer off before ending the program, so the note appears once.
        Timer1.Timer = [this] {
            Timer1.Enabled = false;
            note("tick");
            forms::endProgram();
        };
    }

    // Set by a test through d.call while the program runs; true makes the Unload handler refuse.
    bool KeepOpen = false;

    forms::CommandButton cmdAsk{*this, {.Name = "cmdAsk", .Caption = "&Ask", .Left = 120, .Top = 120, .Width = 1215,
                                        .Height = 495, .TabIndex = 0}};
    forms::CommandButton cmdPump{*this, {.Name = "cmdPump", .Caption = "&Pump", .Left = 1440, .Top = 120, .Width = 1215,
                                         .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdEnd{*this, {.Name = "cmdEnd", .Caption = "&End", .Left = 2760, .Top = 120, .Width = 1215,
                                        .Height = 495, .TabIndex = 2}};
    forms::CommandButton cmdFail{*this, {.Name = "cmdFail", .Caption = "&Fail", .Left = 120, .Top = 720, .Width = 1215,
                                         .Height = 495, .TabIndex = 3}};
    forms::CommandButton cmdUnloadSelf{*this, {.Name = "cmdUnloadSelf", .Caption = "&Unload", .Left = 1440, .Top = 720,
                                               .Width = 1215, .Height = 495, .TabIndex = 4}};
    forms::CommandButton cmdInput{*this, {.Name = "cmdInput", .Caption = "&Input", .Left = 2760, .Top = 720,
                                          .Width = 1215, .Height = 495, .TabIndex = 5}};
    forms::Label lblState{*this, {.Name = "lblState", .Left = 120, .Top = 1440, .Width = 2400, .Height = 375}};
    // Disabled and with no interval, so it does not tick by itself; the test raises its event with
    // fireTimer at the moment it needs.
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 0, .Enabled = false}};
};
// clang-format on

const forms::Program lifeProgram{.Title = "Lifecycle", .StartUpForm = forms::startUpForm<frmLife>};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal and the pass count are globals that outlive each program, so notes from one test
    // would otherwise show up in the next one's comparison.
    void SetUp() override {
        journal.clear();
        pumpPasses = 0;
    }
};

// Answers No first to show that the handler continues, then Yes. The form is still loaded when the
// program ends, yet the journal must hold no "Unload".
TEST_F(LifecycleTest, EndingAtOnceAfterAMessageBoxRaisesNoUnload) {
    const int status = runProgram(lifeProgram, [](Driver& d) {
        auto& form = d.form<frmLife>();
        d.click(form.cmdAsk);
        d.box().press("No");
        // While the program runs the journal is read through the driver; after runProgram has
        // returned, the test reads it directly.
        EXPECT_EQ(notes(d), (std::vector<std::string>{"answered 7", "went on"}));
        d.click(form.cmdAsk);
        d.box().press("Yes");
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"answered 7", "went on", "answered 6"}));
}

// Two handlers are active when the end comes: the one for cmdAsk waits in messageBox, and the
// timer's runs on top of it. Both have to be left, and "answered" must not be noted.
TEST_F(LifecycleTest, EndingAtOnceWhileAMessageBoxIsOpenUnwindsItsCaller) {
    const int status = runProgram(lifeProgram, [](Driver& d) {
        auto& form = d.form<frmLife>();
        d.click(form.cmdAsk);
        auto box = d.box();
        // A timer's handler runs while the box waits, and ends the program from there.
        d.fireTimer(form.Timer1);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    // The box's caller never went on, and no Unload was raised.
    EXPECT_EQ(journal, (std::vector<std::string>{"tick"}));
}

TEST_F(LifecycleTest, EndingAtOnceFromInsideANestedEventPump) {
    const int status = runProgram(lifeProgram, [&](Driver& d) {
        auto& form = d.form<frmLife>();
        d.click(form.cmdPump);
        // The first handler is still in its loop, so this click is handled inside its pumpEvents
        // call. Ending there has to unwind the click's handler and the pumping one beneath it.
        d.click(form.cmdEnd);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    // Shows that the pump came back at least once before the end, so the loop was really running.
    EXPECT_GT(pumpPasses, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"pumping", "ending"}));
}

// The field holds the default as the box opens; OK gives the field's text, Cancel, Escape and the
// close box give empty text. Without a title the box carries the program's.
TEST_F(LifecycleTest, AnInputDialogGivesTheFieldOnOkAndEmptyTextOtherwise) {
    // Pairs a name for the failure trace with the action that closes the box. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Answer {
        const char* name;
        void (*answer)(Box&);
    };
    const Answer answers[] = {
        {"OK on the default", [](Box& box) { box.press("OK"); }},
        {"typed, then Enter",
         [](Box& box) {
             // Typing replaces the default, as the expected note is "Bob Smith" with no "Ann" in
             // front.
             box.type("Bob Smith");
             box.key(Key::Enter);
         }},
        {"typed, then Cancel",
         [](Box& box) {
             box.type("Carl");
             box.press("Cancel");
         }},
        {"Escape", [](Box& box) { box.key(Key::Escape); }},
        {"the close box", [](Box& box) { box.closeBox(); }},
    };
    runProgram(lifeProgram, [&](Driver& d) {
        auto& form = d.form<frmLife>();
        // The same form serves all the answers, so a box left open or a handler that did not
        // finish in one round would disturb the next.
        for (const Answer& answer : answers) {
            SCOPED_TRACE(answer.name);
            d.click(form.cmdInput);
            auto box = d.box();
            EXPECT_TRUE(box.input);
            EXPECT_EQ(box.title, "Lifecycle");
            EXPECT_EQ(box.text, "Your name?");
            // The default is back in every round, even after "Bob Smith" or "Carl" was typed in
            // the one before.
            EXPECT_EQ(box.field, "Ann");
            EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK", "Cancel"}));
            answer.answer(box);
            EXPECT_FALSE(d.boxOpen());
        }
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"typed \"Ann\"", "typed \"Bob Smith\"", "typed \"\"", "typed \"\"",
                                                 "typed \"\""}));
}

// A handler that pumps events outlives the last form of a program that started from a form: the
// program ends inside the pump, and the handler never sees the pump come back.
TEST_F(LifecycleTest, ClosingTheLastFormWhileAHandlerPumpsEndsTheProgramInsideThePump) {
    // A program started from Main behaves differently: there the pump returns 0 once no form is
    // left and the loop ends normally, as MainRunsUntilTheEventPumpFindsNoForm shows.
    const int status = runProgram(lifeProgram, [&](Driver& d) {
        auto& form = d.form<frmLife>();
        d.click(form.cmdPump);
        d.closeBox(form);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"pumping", "Unload"}));
}

TEST_F(LifecycleTest, UnloadCancelledKeepsTheForm) {
    runProgram(lifeProgram, [](Driver& d) {
        auto& form = d.form<frmLife>();
        d.call([&] { form.KeepOpen = true; });
        d.closeBox(form);
        // The second attempt shows that a refused unload leaves the form able to be asked again,
        // with the event raised anew.
        d.closeBox(form);
        EXPECT_FALSE(d.ended());
        EXPECT_TRUE(d.isLoaded<frmLife>());
        EXPECT_EQ(notes(d), (std::vector<std::string>{"Unload", "Unload"}));
        // With the refusal lifted, the same close box now unloads the only form and so ends the
        // program, which makes the third "Unload" the last note.
        d.call([&] { form.KeepOpen = false; });
        d.closeBox(form);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"Unload", "Unload", "Unload"}));
}

// No handler calls endProgram here; unloading the last form is enough to end the program, and with
// status 0. "Unload" must be noted exactly once.
TEST_F(LifecycleTest, UnloadNotCancelledEndsTheProgramWithTheLastForm) {
    const int status = runProgram(lifeProgram, [](Driver& d) {
        d.closeBox(d.form<frmLife>());
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Unload"}));
}

TEST_F(LifecycleTest, AHandlerOutlivesTheUnloadOfItsOwnForm) {
    const int status = runProgram(lifeProgram, [](Driver& d) {
        d.click(d.form<frmLife>().cmdUnloadSelf);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    // The order shows that unloadForm raises Unload before it returns. The second note proves that
    // the label still took and gave back a caption afterwards.
    EXPECT_EQ(journal, (std::vector<std::string>{"Unload", "unloaded gone"}));
}

TEST_F(LifecycleTest, UntrappedErrorIsReportedAndEndsTheProgramWithFailure) {
    const int status = runProgram(lifeProgram, [](Driver& d) {
        auto& form = d.form<frmLife>();
        d.click(form.cmdFail);
        auto box = d.box();
        EXPECT_EQ(box.title, "Lifecycle");
        // The report has to name the file that could not be loaded, so the user can tell what went
        // wrong.
        EXPECT_NE(box.text.find("/nonexistent/folder/Pole.BMP"), std::string::npos) << box.text;
        EXPECT_EQ(box.icon, BoxIcon::Stop);
        // While the report is open no handler runs.
        d.click(form.cmdEnd);
        // The program ends only after the report has been answered. "ending" is missing from the
        // journal because the click on cmdEnd was ignored.
        box.press("OK");
        EXPECT_TRUE(d.waitForEnd());
    });
    // Unlike endProgram or closing the last form, an untrapped error makes runProgram return a
    // status other than 0.
    EXPECT_NE(status, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"failing"}));
}

// Two forms: the front one opens the other modally and goes on only once it is unloaded.
// clang-format off
class frmSecond : public frmFurther {
public:
    frmSecond() {
        // This note fixes the order of events: the modal form's Unload must come before the "back"
        // that its opener writes after Show.
        Unload = [](forms::Integer&) { note("second Unload"); };
    }
};
// clang-format on

// clang-format off
class frmFirst : public forms::Form {
public:
    frmFirst()
        : Form({.Name = "frmFirst", .Caption = "First",
                .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {
        // Show with Modal does not return until the form is unloaded, so "back" marks the moment
        // the opener gets control again.
        cmdOpen.Click = [] {
            note("opening");
            forms::form<frmSecond>().Show(forms::Modal);
            note("back");
        };
        cmdOther.Click = [] { note("other"); };
    }
    forms::CommandButton cmdOpen{*this, {.Name = "cmdOpen", .Caption = "&Open", .Left = 120, .Top = 120, .Width = 1215,
                                         .Height = 495, .TabIndex = 0}};
    // The ampersand makes T the access key, which the modal test presses as a second way to reach
    // this button.
    forms::CommandButton cmdOther{*this, {.Name = "cmdOther", .Caption = "O&ther", .Left = 1440, .Top = 120,
                                          .Width = 1215, .Height = 495, .TabIndex = 1}};
};
// clang-format on

const forms::Program twoForms{.Title = "Two", .StartUpForm = forms::startUpForm<frmFirst>};

// Tries a click, an access key and the close box on the blocked form. None may have an effect
// while the modal form is open, and the last click shows that the button works again afterwards.
TEST_F(LifecycleTest, ModalShowBlocksTheOtherFormsUntilUnloaded) {
    runProgram(twoForms, [](Driver& d) {
        auto& first = d.form<frmFirst>();
        d.click(first.cmdOpen);
        auto& second = d.form<frmSecond>();
        d.click(first.cmdOther);
        d.accessKey('t');
        d.closeBox(first);
        // The close box of the blocked form was ignored, so the form is still loaded and heard no
        // Unload.
        EXPECT_TRUE(d.isLoaded<frmFirst>());
        EXPECT_EQ(notes(d), std::vector<std::string>{"opening"});
        d.click(second.cmdClose);
        EXPECT_FALSE(d.isLoaded<frmSecond>());
        EXPECT_EQ(notes(d), (std::vector<std::string>{"opening", "second Unload", "back"}));
        d.click(first.cmdOther);
        EXPECT_EQ(notes(d), (std::vector<std::string>{"opening", "second Unload", "back", "other"}));
    });
}

// Closed by its button or its close box, the modal form hands the focus back to where it was.
TEST_F(LifecycleTest, AfterAModalFormTheFormThatOpenedItHasTheFocusAgain) {
    runProgram(twoForms, [](Driver& d) {
        auto& first = d.form<frmFirst>();
        d.click(first.cmdOpen);
        d.click(d.form<frmSecond>().cmdClose);
        EXPECT_EQ(d.focused(), "cmdOpen");
        // Space presses whichever button has the focus. That the second form opens again proves
        // the focus really works and is not merely reported.
        d.key(Key::Space);
        // Stops the test here if the form did not open, since the next line asks for that form.
        ASSERT_TRUE(d.isLoaded<frmSecond>());
        d.closeBox(d.form<frmSecond>());
        EXPECT_EQ(d.focused(), "cmdOpen");
        // Tab moves on by TabIndex, from 0 to 1, so the tab order also continues from the restored
        // place.
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdOther");
    });
}

TEST_F(LifecycleTest, EndingAtOnceFromInsideAModalForm) {
    const int status = runProgram(twoForms, [](Driver& d) {
        d.click(d.form<frmFirst>().cmdOpen);
        d.click(d.form<frmSecond>().cmdEnd);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    // The modal Show never returned to its caller, and neither form heard Unload.
    EXPECT_EQ(journal, std::vector<std::string>{"opening"});
}

// Handlers nested every way a program nests them: one called from another (a Value set in code
// raises Click), one run by a modal form's loop, one run inside the event pump, and those stacked.
// Every statement after a call that led to the end notes itself; none of them may run.
class frmDepth;

// clang-format off
class frmInner : public frmFurther {
public:
    // Only declared here, because its handlers use chkEnd of frmDepth, which is still an
    // incomplete type at this point. The definition follows that class.
    frmInner();
    forms::CommandButton cmdNested{*this, {.Name = "cmdNested", .Caption = "&Nested", .Left = 120, .Top = 720,
                                           .Width = 1215, .Height = 495, .TabIndex = 2}};
};
// clang-format on

// clang-format off
class frmDepth : public forms::Form {
public:
    // Its handlers can be stacked in several ways, and most of them finish in chkEnd, whose Click
    // ends the program. The more handlers lie beneath it, the more callers the end has to unwind.
    frmDepth()
        : Form({.Name = "frmDepth", .Caption = "Depth",
                .Left = 1140, .Top = 1665, .Width = 6000, .Height = 3000}) {
        Unload = [](forms::Integer&) { note("Unload"); };
        chkEnd.Click = [] {
            note("chkEnd Click");
            forms::endProgram();
            note("after ending");
        };
        cmdNested.Click = [this] {
            note("nested");
            // The assignment raises Click before it returns, so endProgram runs while this handler
            // is still waiting on this line.
            chkEnd.Value = 1;
            note("after the nested handler");
        };
        cmdModal.Click = [] {
            note("modal");
            forms::form<frmInner>().Show(forms::Modal);
            note("after the modal form");
        };
        // The loop has no exit of its own, so only the program's end, unwinding out of pumpEvents,
        // can leave it.
        cmdPump.Click = [] {
            note("pumping");
            for (;;) {
                forms::pumpEvents();
                // Normal returns of the pump write nothing. If it came back after chkEnd ended the
                // program, the last note would still be "chkEnd Click" and this one would spoil
                // the expected journal. It is written only once, as it then becomes the last note
                // itself.
                if (!journal.empty() && journal.back() == "chkEnd Click") note("the pump came back after the end");
            }
        };
    }
    forms::CheckBox chkEnd{*this, {.Name = "chkEnd", .Caption = "&Check", .Left = 120, .Top = 120, .Width = 1215,
                                   .Height = 375, .TabIndex = 0}};
    forms::CommandButton cmdNested{*this, {.Name = "cmdNested", .Caption = "&Nested", .Left = 1440, .Top = 120,
                                           .Width = 1215, .Height = 495, .TabIndex = 1}};
    forms::CommandButton cmdModal{*this, {.Name = "cmdModal", .Caption = "&Modal", .Left = 2760, .Top = 120,
                                          .Width = 1215, .Height = 495, .TabIndex = 2}};
    forms::CommandButton cmdPump{*this, {.Name = "cmdPump", .Caption = "&Pump", .Left = 4080, .Top = 120, .Width = 1215,
                                         .Height = 495, .TabIndex = 3}};
};
// clang-format on

frmInner::frmInner() {
    // Unwinding out of the modal Show must not count as an unload; this note would appear in the
    // journal if it did.
    Unload = [](forms::Integer&) { note("inner Unload"); };
    cmdEnd.Click = [] {
        note("inner End");
        forms::endProgram();
        note("after ending");
    };
    cmdNested.Click = [] {
        note("inner nested");
        // The modal form keeps the user's clicks from frmDepth, but code can still set its
        // controls, and the Click that follows runs inside this handler.
        forms::form<frmDepth>().chkEnd.Value = 1;
        note("after the inner nested handler");
    };
}

const forms::Program depthProgram{.Title = "Depth", .StartUpForm = forms::startUpForm<frmDepth>};

// The user's clicks that lead to the end, and what the handlers note on the way.
struct NestedEnd {
    const char* name;
    void (*clicks)(Driver&);
    // The complete journal, not just a part of it, so a single statement run after the end makes
    // the comparison fail.
    std::vector<std::string> noted;
};

// GoogleTest calls this to print a parameter; without it the struct would appear as raw bytes.
void PrintTo(const NestedEnd& end, std::ostream* out) { *out << end.name; }

// Takes SetUp from LifecycleTest, so each parameter starts with an empty journal.
class LifecycleNestedEnd : public LifecycleTest, public ::testing::WithParamInterface<NestedEnd> {};

// One body serves every case: it makes the clicks, waits for the end and compares the journal.
// Status 0 separates an orderly end from one caused by an error.
TEST_P(LifecycleNestedEnd, UnwindsEveryCallerWithoutUnload) {
    const int status = runProgram(depthProgram, [](Driver& d) {
        GetParam().clicks(d);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(journal, GetParam().noted);
}

void openInner(Driver& d) {
    d.click(d.form<frmDepth>().cmdModal);
    // A failed ASSERT returns from this helper only, and the calling lambda would go on with its
    // next click.
    ASSERT_TRUE(d.isLoaded<frmInner>());
}

// The click returns while the handler is still looping, which is what lets the caller send the
// next click into the pump.
void startPump(Driver& d) { d.click(d.form<frmDepth>().cmdPump); }

// The cases go from two stacked handlers up to four: in the last one the pump's, the modal
// button's, the inner form's and the check box's are all active when the program ends.
INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleNestedEnd,
                         ::testing::Values(NestedEnd{"HandlerCalledFromAHandler",
                                                     [](Driver& d) { d.click(d.form<frmDepth>().cmdNested); },
                                                     {"nested", "chkEnd Click"}},
                                           NestedEnd{"ModalFormsHandler",
                                                     [](Driver& d) {
                                                         openInner(d);
                                                         d.click(d.form<frmInner>().cmdEnd);
                                                     },
                                                     {"modal", "inner End"}},
                                           NestedEnd{"HandlerCalledFromAModalFormsHandler",
                                                     [](Driver& d) {
                                                         openInner(d);
                                                         d.click(d.form<frmInner>().cmdNested);
                                                     },
                                                     {"modal", "inner nested", "chkEnd Click"}},
                                           NestedEnd{"HandlerInsideThePump",
                                                     [](Driver& d) {
                                                         // The pump must already be running when chkEnd is
                                                         // clicked, so that its handler is called from inside
                                                         // pumpEvents.
                                                         startPump(d);
                                                         d.click(d.form<frmDepth>().chkEnd);
                                                     },
                                                     {"pumping", "chkEnd Click"}},
                                           NestedEnd{"HandlerCalledFromAHandlerInsideThePump",
                                                     [](Driver& d) {
                                                         startPump(d);
                                                         d.click(d.form<frmDepth>().cmdNested);
                                                     },
                                                     {"pumping", "nested", "chkEnd Click"}},
                                           NestedEnd{"ModalFormOpenedInsideThePump",
                                                     [](Driver& d) {
                                                         // The order matters: once the modal form is open it
                                                         // blocks frmDepth, and cmdPump could no longer be
                                                         // clicked.
                                                         startPump(d);
                                                         openInner(d);
                                                         d.click(d.form<frmInner>().cmdNested);
                                                     },
                                                     {"pumping", "modal", "inner nested", "chkEnd Click"}}),
                         forms::testing::CaseName{});

// clang-format off
class frmBroken : public frmBlank {
public:
    frmBroken() {
        Load = [] {
            note("Load");
            // 40000 does not fit a 16-bit Integer, so this raises error 6 while the form is still
            // loading.
            forms::roundToInteger(40000);
        };
    }
};
// clang-format on

const forms::Program brokenProgram{.Title = "Broken", .StartUpForm = forms::startUpForm<frmBroken>};

// The only thing the driver asks for is the report; the form is not touched, as it failed before
// it could show. Once the report is answered, the program ends with a failing status.
TEST_F(LifecycleTest, AnErrorInLoadIsReportedBeforeAnyWindowShows) {
    const int status = runProgram(brokenProgram, [](Driver& d) {
        auto box = d.box();
        EXPECT_EQ(box.title, "Broken");
        EXPECT_NE(box.text.find("Error 6"), std::string::npos) << box.text;
        box.press("OK");
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_NE(status, 0);
    EXPECT_EQ(journal, std::vector<std::string>{"Load"});
}

// A program that starts from Main and runs its own loop until no form is left.
const forms::Program mainProgram{.Title = "Main", .Main = [] {
                                     note("main");
                                     // Without Modal, Show returns at once, so Main has to pump
                                     // events itself to keep the form working.
                                     forms::form<frmBlank>().Show();
                                     while (forms::pumpEvents() > 0) ++pumpPasses;
                                     // Reached because pumpEvents returns 0 once no form is left,
                                     // where a program started from a form would end inside the
                                     // pump.
                                     note("main returns");
                                 }};

TEST_F(LifecycleTest, MainRunsUntilTheEventPumpFindsNoForm) {
    const int status = runProgram(mainProgram, [](Driver& d) {
        // Closing the only form does not end the program by itself here; it makes the pump return
        // 0, and the program ends when Main returns.
        d.closeBox(d.form<frmBlank>());
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
    EXPECT_GT(pumpPasses, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"main", "main returns"}));
}

// Values from the layout raise no events; the same values assigned by code do.
// clang-format off
class frmValues : public forms::Form {
public:
    // The layout gives optA and hsbLevel values of their own, which must stay silent. Load then
    // assigns values in code, and those are expected to raise events.
    frmValues()
        : Form({.Name = "frmValues", .Caption = "Values",
                .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {
        chkOne.Click = [this] { note("chkOne " + std::to_string(chkOne.Value)); };
        optA.Click = [] { note("optA"); };
        optB.Click = [] { note("optB"); };
        hsbLevel.Change = [this] { note("hsbLevel " + std::to_string(hsbLevel.Value)); };
        Load = [this] {
            note("Load");
            chkOne.Value = 1;
            // Assigning the value it already has raises no second Click, so the test expects
            // "chkOne 1" only once.
            chkOne.Value = 1;
            // A change from the layout's 3 to 7, which raises Change during the assignment; the
            // handler already reads the new value.
            hsbLevel.Value = 7;
        };
    }
    forms::CheckBox chkOne{*this, {.Name = "chkOne", .Caption = "&One", .Left = 120, .Top = 120, .Width = 1215,
                                   .Height = 495, .Value = 0, .TabIndex = 0}};
    forms::OptionButton optA{*this, {.Name = "optA", .Caption = "&A", .Left = 120, .Top = 720, .Width = 1215,
                                     .Height = 495, .Value = true, .TabIndex = 1}};
    forms::OptionButton optB{*this, {.Name = "optB", .Caption = "&B", .Left = 120, .Top = 1320, .Width = 1215,
                                     .Height = 495, .TabIndex = 2}};
    forms::HScrollBar hsbLevel{*this, {.Name = "hsbLevel", .Left = 1440, .Top = 120, .Width = 2400, .Height = 255,
                                       .Min = 0, .Max = 10, .Value = 3, .TabIndex = 3}};
};
// clang-format on

const forms::Program valuesProgram{.Title = "Values", .StartUpForm = forms::startUpForm<frmValues>};

TEST_F(LifecycleTest, LayoutValuesRaiseNoEventsButCodeAssignmentsDo) {
    runProgram(valuesProgram, [](Driver& d) {
        auto& form = d.form<frmValues>();
        // "Load" comes first, so neither optA's true nor the scroll bar's 3 from the layout raised
        // an event while the form was built.
        EXPECT_EQ(notes(d), (std::vector<std::string>{"Load", "chkOne 1", "hsbLevel 7"}));
        d.click(form.optB);
        // Choosing an option in code raises its Click just as the user's click on optB did.
        d.call([&] { form.optA.Value = true; });
        EXPECT_EQ(notes(d), (std::vector<std::string>{"Load", "chkOne 1", "hsbLevel 7", "optB", "optA"}));
        // The two option buttons form one group, so choosing optA cleared optB. The journal above
        // shows that losing the choice raised no event for optB.
        EXPECT_FALSE(d.get(form.optB.Value));
    });
}

} // namespace
