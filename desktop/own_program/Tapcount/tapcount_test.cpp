#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

namespace {

using forms::testing::Driver;
using forms::testing::runProgram;

TEST(Tapcount, CountsTenTapsThenTheButtonGoesGrey) {
    runProgram(Tapcount::program, [](Driver& d) {
        auto& form = d.form<Tapcount::Form1>();
        d.click(form.cmdTap);
        EXPECT_EQ(d.get(form.lblCount.Caption), "Taps: 1");
        for (int tap = 2; tap <= 10; ++tap) d.click(form.cmdTap);
        EXPECT_EQ(d.get(form.lblCount.Caption), "Taps: 10");
        EXPECT_FALSE(d.get(form.cmdTap.Enabled));
    });
}

TEST(Tapcount, AltXEndsTheProgram) {
    const int status = runProgram(Tapcount::program, [](Driver& d) {
        d.accessKey('x');
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

// Every program's test lets the seeded random user loose on it, with its ways to end and what
// must hold after every event (forms/testing.h tells the rest).
TEST(Tapcount, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Tapcount::program, {
        .endings = {working("cmdExit"), closing("Form1")},
        .invariants = [](Driver& d) -> std::string {
            const std::string count = d.get(d.form<Tapcount::Form1>().lblCount.Caption);
            return count.empty() || count.rfind("Taps: ", 0) == 0 ? "" : "the label shows \"" + count + "\"";
        },
    });
}

} // namespace
