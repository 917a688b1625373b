/*
 * Runs the Varlume program and checks what its label shows after clicks and access keys. Each
 * driven test passes runProgram a callback; the callback takes the form from the Driver, acts on
 * it, then reads captions or the public variable back. Expected texts depend on every earlier
 * press in the same run, because the buttons' variables keep their values between clicks. Fixed
 * click sequences come from a table behind one parameterized test, and the last test applies an
 * invariant to random use.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::testing::closeBoxEnding;
using forms::testing::Driver;
using forms::testing::runProgram;
using Varlume::Form1;

// Stands in for the button itself, because the table of sequences is built when the tests are
// registered, before a form exists to refer to.
enum class Press { Local, Static, Public };

// A new Press value needs its own case: without one the switch would click nothing and the test
// would compare a stale caption.
void press(Driver& d, Form1& form, Press button) {
    switch (button) {
    case Press::Local:
        d.click(form.cmdLocalVar);
        break;
    case Press::Static:
        d.click(form.cmdStaticVar);
        break;
    case Press::Public:
        d.click(form.cmdPublicVar);
        break;
    }
}

// Clicks from the start, and the caption after each.
struct Sequence {
    const char* name;
    // Order matters: each caption is the result of its own click and of those before it.
    std::vector<std::pair<Press, const char*>> clicks;
};

class VarlumeSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(VarlumeSequences, ShowTheirCaptionsInTurn) {
    runProgram(Varlume::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // An empty label at the start shows that the first caption comes from the first click.
        EXPECT_EQ(d.get(form.lblResult.Caption), "");
        for (const auto& [button, caption] : GetParam().clicks) {
            press(d, form, button);
            EXPECT_EQ(d.get(form.lblResult.Caption), caption);
        }
    });
}

// The expected numbers follow from three rules: Public adds 1 to a variable that starts at 333,
// Local sets that variable to 3, and Static adds 10 to its own count. So Public, Public, Local,
// Public gives 334, 335, 3, 4. GoogleTest needs the case names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Varlume, VarlumeSequences,
    ::testing::Values(
        Sequence{"PublicTwice", {{Press::Public, "gMyPublicVariable= 334"}, {Press::Public, "gMyPublicVariable= 335"}}},
        Sequence{"LocalAlwaysThree",
                 {{Press::Local, "gMyPublicVariable= 3"},
                  {Press::Local, "gMyPublicVariable= 3"},
                  {Press::Local, "gMyPublicVariable= 3"}}},
        Sequence{"LocalThenPublic", {{Press::Local, "gMyPublicVariable= 3"}, {Press::Public, "gMyPublicVariable= 4"}}},
        Sequence{"PublicPublicLocalPublic",
                 {{Press::Public, "gMyPublicVariable= 334"},
                  {Press::Public, "gMyPublicVariable= 335"},
                  {Press::Local, "gMyPublicVariable= 3"},
                  {Press::Public, "gMyPublicVariable= 4"}}},
        Sequence{"StaticThrice",
                 {{Press::Static, "MyStaticVariable= 10"},
                  {Press::Static, "MyStaticVariable= 20"},
                  {Press::Static, "MyStaticVariable= 30"}}},
        Sequence{"StaticPublicStatic",
                 {{Press::Static, "MyStaticVariable= 10"},
                  {Press::Public, "gMyPublicVariable= 334"},
                  {Press::Static, "MyStaticVariable= 20"}}},
        // Static clicks leave the public variable alone, and Local and Public leave the static one.
        Sequence{"Interleaved",
                 {{Press::Static, "MyStaticVariable= 10"},
                  {Press::Static, "MyStaticVariable= 20"},
                  {Press::Public, "gMyPublicVariable= 334"},
                  {Press::Local, "gMyPublicVariable= 3"},
                  {Press::Static, "MyStaticVariable= 30"},
                  {Press::Public, "gMyPublicVariable= 4"}}}),
    forms::testing::CaseName{});

TEST(Varlume, LoadSetsThePublicVariableBeforeTheWindowShowsAndOtherCodeReadsIt) {
    runProgram(Varlume::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // Read before any click, so 333 cannot come from a button.
        EXPECT_EQ(d.read([&form] { return form.gMyPublicVariable; }), forms::Variant(333));
        EXPECT_EQ(d.read([&form] { return form.gMyPublicVariable.type(); }), forms::Variant::Type::Integer);
        EXPECT_EQ(d.focused(), "cmdLocalVar");
        d.click(form.cmdPublicVar);
        // Reads the member itself, so a click that changed only the caption would fail here.
        EXPECT_EQ(d.read([&form] { return form.gMyPublicVariable; }), forms::Variant(334));
    });
}

TEST(Varlume, APublicVariableSetByOtherCodeWidensPast32767) {
    runProgram(Varlume::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // One below the largest 16-bit Integer: the first click reaches 32767 and stays Integer,
        // the second gives 32768 and must become Long.
        d.call([&form] { form.gMyPublicVariable = 32766; });
        d.click(form.cmdPublicVar);
        EXPECT_EQ(d.get(form.lblResult.Caption), "gMyPublicVariable= 32767");
        EXPECT_EQ(d.read([&form] { return form.gMyPublicVariable.type(); }), forms::Variant::Type::Integer);
        d.click(form.cmdPublicVar);
        EXPECT_EQ(d.get(form.lblResult.Caption), "gMyPublicVariable= 32768");
        EXPECT_EQ(d.read([&form] { return form.gMyPublicVariable.type(); }), forms::Variant::Type::Long);
        d.accessKey('p');
        EXPECT_EQ(d.get(form.lblResult.Caption), "gMyPublicVariable= 32769");
    });
}

// The first form is left with the static count at 20 and the public variable at 334. Had either
// survived the reload, the clicks below would show 30 or 335 instead of 10 and 334.
TEST(Varlume, BothVariablesStartAfreshWhenTheFormIsLoadedAgain) {
    runProgram(Varlume::program, [](Driver& d) {
        auto& first = d.form<Form1>();
        d.click(first.cmdStaticVar);
        d.click(first.cmdStaticVar);
        d.click(first.cmdPublicVar);
        EXPECT_EQ(d.get(first.lblResult.Caption), "gMyPublicVariable= 334");
        // Unloaded and loaded again in one step, so that the program never finds itself without a form.
        d.act([&first] {
            forms::unloadForm(first);
            forms::form<Form1>().Show();
        });
        // Fetched anew, because the earlier reference names the form that was unloaded.
        auto& again = d.form<Form1>();
        EXPECT_EQ(d.get(again.lblResult.Caption), "");
        d.click(again.cmdStaticVar);
        EXPECT_EQ(d.get(again.lblResult.Caption), "MyStaticVariable= 10");
        d.click(again.cmdPublicVar);
        EXPECT_EQ(d.get(again.lblResult.Caption), "gMyPublicVariable= 334");
    });
}

// Each key must produce a caption different from the one before it, so a key that did nothing
// would fail.
TEST(Varlume, AccessKeysClickTheThreeButtons) {
    runProgram(Varlume::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        d.accessKey('p');
        EXPECT_EQ(d.get(form.lblResult.Caption), "gMyPublicVariable= 334");
        d.accessKey('s');
        EXPECT_EQ(d.get(form.lblResult.Caption), "MyStaticVariable= 10");
        d.accessKey('l');
        EXPECT_EQ(d.get(form.lblResult.Caption), "gMyPublicVariable= 3");
    });
}

// No Exit button: the window's close box is the one way to end.
TEST(Varlume, TheCloseBoxEndsTheProgram) {
    forms::testing::expectEndsWithStatusZero(Varlume::program, closeBoxEnding<Form1>());
}

// The label shows one of the two variables as its button left it: the public one never below 3,
// the static one a multiple of 10.
TEST(Varlume, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Varlume::program, {
                              .endings = {forms::testing::closing("Form1")},
                              .invariants = [](Driver& d) -> std::string {
                                  auto& form = d.form<Form1>();
                                  const std::string caption = d.get(form.lblResult.Caption);
                                  const forms::Variant value = d.read([&form] { return form.gMyPublicVariable; });
                                  // 3 is the lowest value the buttons can leave: Local sets it and
                                  // Public only counts up.
                                  if (value < 3) return "gMyPublicVariable is " + value.toText();
                                  for (const std::string name : {"gMyPublicVariable=", "MyStaticVariable="}) {
                                      // Matches the name only at the very start of the caption.
                                      if (caption.rfind(name, 0) != 0) continue;
                                      // For "gMyPublicVariable= 334" this reads " 334" as 334;
                                      // text after the number would be ignored here.
                                      const forms::Variant shown = forms::textValue(caption.substr(name.size()));
                                      // A static count of 20 passes, since 20 / 10 is whole; 25
                                      // would give 2, then 20, and fail. The public number must
                                      // equal the variable as it stands now.
                                      const bool fits = name == "MyStaticVariable="
                                                            ? shown >= 10 && forms::wholePart(shown / 10) * 10 == shown
                                                            : shown == value;
                                      // Rebuilding the caption from the number catches what
                                      // textValue skips, such as trailing text or different
                                      // spacing.
                                      return fits && caption == name + forms::numberText(shown).toText()
                                                 ? ""
                                                 : "the label shows \"" + caption + "\"";
                                  }
                                  // Reached when neither name matched, which is right only for the
                                  // empty label before the first click.
                                  return caption.empty() ? "" : "the label shows \"" + caption + "\"";
                              },
                          });
}

} // namespace
