/*
 * Tests the front window and the two windows it opens, through a driver that plays the user. What
 * differs between the two is gathered in one record each, His and Her, and the parameterized tests
 * run once for each record. A second table lists four ways of closing and is combined with the
 * records. A further window has to be closed before the front window takes input again, and the
 * order of steps in the tests follows from that.
 */
#include "frmFront.h"
#include "frmHerWindow.h"
#include "frmHisWindow.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>

namespace {

using forms::testing::Driver;
using forms::testing::Ending;
using forms::testing::Key;
using forms::testing::LightGrey;
using forms::testing::pixels;
using forms::testing::runProgram;
using Trivane::frmFront;
using Trivane::frmHerWindow;
using Trivane::frmHisWindow;

struct Place {
    float left, top, width, height;
};

// Where the form's client area stands on the screen, as the form reports it.
Place placeOf(Driver& d, const forms::Form& form) {
    return d.read([&form] { return Place{form.Left, form.Top, form.ScaleWidth, form.ScaleHeight}; });
}

// Compares exactly, which works for these floats because the places are whole numbers. EXPECT
// rather than ASSERT lets one call report each value that is off, with the form's name.
void expectPlace(Driver& d, const forms::Form& form, const Place& expected) {
    const Place place = placeOf(d, form);
    EXPECT_EQ(place.left, expected.left) << form.Name;
    EXPECT_EQ(place.top, expected.top) << form.Name;
    EXPECT_EQ(place.width, expected.width) << form.Name;
    EXPECT_EQ(place.height, expected.height) << form.Name;
}

// One of the two windows that the front window opens, told apart by data only.
struct Further {
    const char* name;
    std::string caption;
    Place layout;
    forms::Color backColor;
    float closeLeft, closeTop; // where its Close button stands
    char openKey;              // the access key of its button on the front window
    std::string opener;        // that button's name
    // Functions instead of references: His and Her are built before a program runs, when there is
    // no form to refer to, and a window that was closed and opened again has to be looked up anew.
    forms::CommandButton& (*openButton)(frmFront&);
    bool (*loaded)(Driver&);
    forms::Form& (*form)(Driver&);
    forms::CommandButton& (*closeButton)(Driver&);
};

// T is fixed here, inside the three lambdas, so Further needs no template parameter and both
// windows fit into one list of test values. The lambdas capture nothing, which lets them turn into
// plain function pointers.
template <class T>
Further further(const char* name, std::string caption, Place layout, forms::Color backColor, float closeLeft,
                float closeTop, char openKey, std::string opener, forms::CommandButton& (*openButton)(frmFront&)) {
    return Further{name,
                   std::move(caption),
                   layout,
                   backColor,
                   closeLeft,
                   closeTop,
                   openKey,
                   std::move(opener),
                   openButton,
                   [](Driver& d) { return d.isLoaded<T>(); },
                   [](Driver& d) -> forms::Form& { return d.form<T>(); },
                   [](Driver& d) -> forms::CommandButton& { return d.form<T>().cmdClose; }};
}

const Further His =
    further<frmHisWindow>("HisWindow", "His Window", {1905, 1500, 6690, 4140}, 0x00FF0000, 480, 3240, 's',
                          "cmdHisWindow", [](frmFront& f) -> forms::CommandButton& { return f.cmdHisWindow; });
const Further Her =
    further<frmHerWindow>("HerWindow", "Her Window", {2295, 1725, 6690, 4140}, 0x000000FF, 360, 3360, 'r',
                          "cmdHerWindow", [](frmFront& f) -> forms::CommandButton& { return f.cmdHerWindow; });

// Test names and failures name the window, not its bytes.
void PrintTo(const Further& window, std::ostream* out) { *out << window.name; }

// Compares the text of opener, not addresses, since the test parameters are copies of His and Her.
// For a window opened by cmdHisWindow it gives Her.
const Further& other(const Further& window) { return window.opener == His.opener ? Her : His; }

// Opens the window with a click on its button, as most users do, and checks that it came.
void open(Driver& d, const Further& window) {
    d.click(window.openButton(d.form<frmFront>()));
    ASSERT_TRUE(window.loaded(d)) << window.name << " did not open";
}

TEST(Trivane, AtStartOnlyTheFrontWindowIsLoaded) {
    runProgram(Trivane::program, [](Driver& d) {
        auto& front = d.form<frmFront>();
        EXPECT_FALSE(d.isLoaded<frmHisWindow>());
        EXPECT_FALSE(d.isLoaded<frmHerWindow>());
        EXPECT_EQ(d.get(front.Caption), "The Tirvane Program");
        expectPlace(d, front, {1140, 1515, 6690, 4140});
        const auto shot = d.render(front);
        EXPECT_EQ(shot.width(), pixels(6690));
        EXPECT_EQ(shot.height(), pixels(4140));
        // Grey everywhere but on the three buttons.
        const int buttons = 3 * pixels(1215) * pixels(495);
        // The form is 446 by 276 pixels, 123096 in all, and the buttons take 3 * 81 * 33 = 8019,
        // so at least 115077 must be grey.
        EXPECT_GE(shot.count(LightGrey), shot.width() * shot.height() - buttons);
        // Looks into His Window's rectangle of 2673 pixels: fewer than 1336 may be grey, which
        // shows that a button is drawn there.
        EXPECT_LT(shot.count(LightGrey, pixels(1440), pixels(1560), pixels(1215), pixels(495)),
                  pixels(1215) * pixels(495) / 2);
    });
}

TEST(Trivane, FocusStartsOnExitAndTabRunsExitHisWindowHerWindow) {
    runProgram(Trivane::program, [](Driver& d) {
        for (const char* name : {"cmdExit", "cmdHisWindow", "cmdHerWindow", "cmdExit"}) {
            // The name is checked before each Tab; the fourth, cmdExit again, shows that the order
            // runs round from the last button to the first.
            EXPECT_EQ(d.focused(), name);
            d.key(Key::Tab);
        }
    });
}

class TrivaneWindow : public ::testing::TestWithParam<Further> {};

TEST_P(TrivaneWindow, OpensAtItsLayoutPlaceWithTheFocusOnClose) {
    const Further& window = GetParam();
    runProgram(Trivane::program, [&window](Driver& d) {
        open(d, window);
        auto& form = window.form(d);
        EXPECT_EQ(d.get(form.Caption), window.caption);
        expectPlace(d, form, window.layout);
        EXPECT_EQ(d.focused(), "cmdClose");
        EXPECT_EQ(d.get(window.closeButton(d).Left), window.closeLeft);
        EXPECT_EQ(d.get(window.closeButton(d).Top), window.closeTop);
        const auto shot = d.render(form);
        const int button = pixels(1215) * pixels(495);
        // Only the Close button of 81 by 33 pixels may cover the background, so at least 120423 of
        // 123096 pixels have the window's colour.
        EXPECT_GE(shot.count(window.backColor), shot.width() * shot.height() - button);
        EXPECT_EQ(shot.pixel(10, 10), window.backColor);
        EXPECT_FALSE(other(window).loaded(d));
        // It stands to the right of the front window and covers part of it.
        const Place front = placeOf(d, d.form<frmFront>());
        const Place place = placeOf(d, form);
        // His Window stands at 1905 and Her Window at 2295, both between the front window's left
        // edge 1140 and its right edge 7830.
        EXPECT_GT(place.left, front.left);
        EXPECT_LT(place.left, front.left + front.width);
        EXPECT_LT(place.top, front.top + front.height);
    });
}

TEST_P(TrivaneWindow, AccessKeysOpenAndCloseIt) {
    const Further& window = GetParam();
    runProgram(Trivane::program, [&window](Driver& d) {
        for (int time = 0; time < 2; ++time) {
            d.accessKey(window.openKey);
            ASSERT_TRUE(window.loaded(d));
            EXPECT_EQ(d.focused(), "cmdClose");
            d.accessKey('c');
            EXPECT_FALSE(window.loaded(d));
        }
        EXPECT_FALSE(d.ended());
    });
}

// While a further window is open, nothing on the front window answers: not its buttons, their
// access keys, its own client area nor its close box.
TEST_P(TrivaneWindow, WhileOpenTheFrontWindowTakesNoInput) {
    const Further& window = GetParam();
    const int status = runProgram(Trivane::program, [&window](Driver& d) {
        auto& front = d.form<frmFront>();
        open(d, window);
        // None of these steps may end the program or open a window. The point (3000, 600) lies
        // above the buttons, which start at 1560, and none of the letters is c, the key of Close,
        // so the open window has no use for them.
        d.click(front.cmdExit);
        d.click(front.cmdHisWindow);
        d.click(front.cmdHerWindow);
        d.click(front, 3000, 600);
        d.closeBox(front);
        for (char letter : {'x', 's', 'r'}) d.accessKey(letter);
        EXPECT_FALSE(d.ended());
        EXPECT_TRUE(d.isLoaded<frmFront>());
        EXPECT_TRUE(window.loaded(d));
        EXPECT_FALSE(other(window).loaded(d));
        EXPECT_EQ(d.focused(), "cmdClose");
        // Once it is closed, the front window's buttons answer again.
        d.click(window.closeButton(d));
        EXPECT_FALSE(window.loaded(d));
        d.click(front.cmdExit);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

// The user moves and resizes the window; the next opening loads it afresh at its layout place.
TEST_P(TrivaneWindow, MovedAndResizedComesBackAtItsLayoutPlace) {
    const Further& window = GetParam();
    runProgram(Trivane::program, [&window](Driver& d) {
        open(d, window);
        d.moveWindow(window.form(d), 3000, 2700);
        d.resize(window.form(d), 7500, 5250);
        // Confirms that the window really left its layout place; otherwise the check after
        // reopening would prove nothing.
        expectPlace(d, window.form(d), {3000, 2700, 7500, 5250});
        d.click(window.closeButton(d));
        ASSERT_FALSE(window.loaded(d));
        open(d, window);
        expectPlace(d, window.form(d), window.layout);
        EXPECT_EQ(d.get(window.closeButton(d).Top), window.closeTop);
        expectPlace(d, d.form<frmFront>(), {1140, 1515, 6690, 4140});
    });
}

INSTANTIATE_TEST_SUITE_P(Trivane, TrivaneWindow, ::testing::Values(His, Her), forms::testing::CaseName{});

// One way of closing a further window. The keyboard ways ignore the second argument, as they need
// no button or form to aim at.
struct Closing {
    const char* name;
    void (*act)(Driver&, const Further&);
};

// Space presses Close because that button has the focus when the window opens.
const Closing Closings[] = {
    {"CloseClicked", [](Driver& d, const Further& w) { d.click(w.closeButton(d)); }},
    {"AltC", [](Driver& d, const Further&) { d.accessKey('c'); }},
    {"SpaceOnTheFocusedClose", [](Driver& d, const Further&) { d.key(Key::Space); }},
    {"CloseBox", [](Driver& d, const Further& w) { d.closeBox(w.form(d)); }},
};

void PrintTo(const Closing& closing, std::ostream* out) { *out << closing.name; }

// Two windows and four ways of closing give eight cases.
class TrivaneClosing : public ::testing::TestWithParam<std::tuple<Further, Closing>> {};

// Closing unloads only the further window; the front window has the focus back where it was and
// answers the keyboard and the mouse again.
TEST_P(TrivaneClosing, UnloadsTheWindowAndGivesInputBackToTheFront) {
    const auto& [window, closing] = GetParam();
    const int status = runProgram(Trivane::program, [&window, &closing](Driver& d) {
        auto& front = d.form<frmFront>();
        open(d, window);
        closing.act(d, window);
        EXPECT_FALSE(window.loaded(d));
        EXPECT_TRUE(d.isLoaded<frmFront>());
        EXPECT_FALSE(d.ended());
        // The click in open left the focus on the button that was pressed; it has to be there
        // again once the modal window is gone.
        EXPECT_EQ(d.focused(), window.opener);
        // The other window is opened by key and this one by mouse, so both kinds of input are seen
        // to reach the front window.
        d.accessKey(other(window).openKey);
        ASSERT_TRUE(other(window).loaded(d));
        d.click(other(window).closeButton(d));
        d.click(window.openButton(front));
        ASSERT_TRUE(window.loaded(d));
        // The further window goes first, since the front window's close box does not answer while
        // it is open.
        d.closeBox(window.form(d));
        d.closeBox(front);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Trivane, TrivaneClosing,
                         ::testing::Combine(::testing::Values(His, Her), ::testing::ValuesIn(Closings)),
                         [](const auto& info) {
                             // Joins the two names, as in HisWindowAltC, because GoogleTest needs
                             // a different name for each case.
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// Each window is closed before the next is opened, since the front window takes no input until
// then; Alt+X at the end relies on this too.
const Ending<frmFront> ExitAfterBothWindows{"ExitAfterBothWindows", [](Driver& d, frmFront&) {
                                                for (const Further* window : {&His, &Her}) {
                                                    open(d, *window);
                                                    d.click(window->closeButton(d));
                                                }
                                                d.accessKey('x');
                                            }};

FORMS_ENDINGS_TEST(Trivane, TrivaneEnds, frmFront,
                   forms::testing::exitEndings(&frmFront::cmdExit, {ExitAfterBothWindows}));

// The front window stays loaded, and at most one of the two further windows is open.
TEST(Trivane, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Trivane::program, {
                                      .endings = {working("cmdExit"), closing("frmFront")},
                                      .invariants = [](Driver& d) -> std::string {
                                          if (!d.isLoaded<frmFront>()) return "the front window is not loaded";
                                          // Both windows are shown modally, so one cannot be
                                          // opened while the other stands; both loaded at once
                                          // would mean that this no longer holds.
                                          return d.isLoaded<frmHisWindow>() && d.isLoaded<frmHerWindow>()
                                                     ? "both further windows are open"
                                                     : "";
                                      },
                                  });
}

} // namespace
