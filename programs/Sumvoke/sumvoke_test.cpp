/*
 * Drives the Sumvoke program as a user would and checks its label, its arithmetic and its end. The
 * click test and the random run share one expected caption, so a change to the form's sentence
 * needs just one edit here. AddNumbers is also called directly with values the button test does
 * not show, since the caption covers a single sum.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

namespace {

using forms::testing::closeBoxEnding;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::runProgram;
using Sumvoke::Form1;

constexpr const char* Calculation = "  A= 10  B= 20  C=A+B= 30";

TEST(Sumvoke, EveryClickShowsTheSameCalculation) {
    runProgram(Sumvoke::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.Caption), "Form1");
        EXPECT_EQ(d.focused(), "cmdExecuteFunction");
        EXPECT_EQ(d.get(form.lblResult.Caption), "");
        d.click(form.cmdExecuteFunction);
        EXPECT_EQ(d.get(form.lblResult.Caption), Calculation);
        // Counts blanks that are hard to see in the source: 7 characters for A, 7 for B and 11 for
        // the sum.
        EXPECT_EQ(std::string(Calculation).size(), 25u);
        // By its access key and by Space while it has the focus.
        d.accessKey('e');
        // Equality after a second and third run also shows that the handler replaces the caption;
        // appending would give 50 characters here.
        EXPECT_EQ(d.get(form.lblResult.Caption), Calculation);
        d.key(Key::Space);
        EXPECT_EQ(d.get(form.lblResult.Caption), Calculation);
        EXPECT_EQ(d.get(form.lblResult.Alignment), forms::Center);
    });
}

TEST(Sumvoke, AddNumbersIsAPublicFunctionThatAddsItsCopiesInVariantArithmetic) {
    runProgram(Sumvoke::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const forms::Variant sum = d.read([&form] { return form.AddNumbers(32767, 1); });
        // 32767 is the largest 16-bit integer, so adding 1 has to widen the result to Long instead
        // of overflowing.
        EXPECT_EQ(sum, forms::Variant(32768));
        EXPECT_EQ(sum.type(), forms::Variant::Type::Long);
        // Two strings are joined, not added: "2" and "3" give "23", not 5.
        EXPECT_EQ(d.read([&form] { return form.AddNumbers("2", "3"); }), forms::Variant("23"));
        // Showing nothing and changing nothing.
        EXPECT_EQ(d.get(form.lblResult.Caption), "");
    });
}

// No Exit button: the window's close box is the one way to end.
TEST(Sumvoke, TheCloseBoxEndsTheProgram) {
    forms::testing::expectEndsWithStatusZero(Sumvoke::program, closeBoxEnding<Form1>());
}

// The label is empty or shows the one calculation.
TEST(Sumvoke, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(Sumvoke::program, {
                                                      .endings = {forms::testing::closing("Form1")},
                                                      .invariants = [](Driver& d) -> std::string {
                                                          const std::string caption =
                                                              d.get(d.form<Form1>().lblResult.Caption);
                                                          // An empty return means the rule holds; other text
                                                          // describes the fault.
                                                          return caption.empty() || caption == Calculation
                                                                     ? ""
                                                                     : "the label shows \"" + caption + "\"";
                                                      },
                                                  });
}

} // namespace
