/*
 * Runs the whole program under a test driver and checks the picture box's size and pixels, its
 * answer to clicks, the message box, the Tab order and the endings. Tests hand runProgram a
 * callback, in which the driver finds the form, sends input and reads back properties or rendered
 * snapshots. Layout values are in twips and snapshots in pixels, at 15 twips to a pixel.
 */
#include "frmPlumora.h"
#include "program.h"

#include <forms/picture_files.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using forms::testing::BoxIcon;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::twips;
using Plumora::frmPlumora;

forms::testing::StoredBitmap crane() { return {forms::testing::readFile(CRANE_BMP)}; }

// Picture1 stands at (64, 32) pixels; the crane starts inside its two-pixel border.
constexpr int BoxLeft = 64;
constexpr int BoxTop = 32;

// The loops run over a's size alone, so b must be at least as large; here both are renders of one
// form that is not resized between them.
int pixelsThatDiffer(const Snapshot& a, const Snapshot& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
    return differing;
}

// Needs an open message box and dismisses it, so a boxOpen check afterwards tells whether a second
// one came up.
void expectTheMessage(Driver& d) {
    auto box = d.box();
    EXPECT_EQ(box.text, "You double clicked the bird");
    EXPECT_EQ(box.title, "Plumora");
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(box.icon, BoxIcon::None);
    box.press("OK");
}

TEST(Plumora, TheBoxTakesTheCranesSizePlusItsBorderAndShowsItUnscaled) {
    runProgram(Plumora::program, [](Driver& d) {
        auto& form = d.form<frmPlumora>();
        const auto bitmap = crane();
        // Fatal, because the sizes and positions below are worked out from 109 x 107; it returns
        // from the lambda only.
        ASSERT_EQ(bitmap.width(), 109);
        ASSERT_EQ(bitmap.height(), 107);
        EXPECT_EQ(d.get(form.Picture1.Width), twips(113.0f));
        EXPECT_EQ(d.get(form.Picture1.Height), twips(111.0f));
        EXPECT_TRUE(d.get(form.Picture1.AutoSize));
        const auto area = d.area(form.Picture1);
        EXPECT_EQ(area.left, BoxLeft);
        EXPECT_EQ(area.top, BoxTop);
        EXPECT_EQ(area.width, 113);
        EXPECT_EQ(area.height, 111);

        const auto shot = d.render(form);
        int differing = 0;
        // Bitmap pixel (0, 0) belongs at (66, 34) and the last, (108, 106), at (174, 140).
        // Counting the misses gives one failure instead of up to 11663.
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (shot.pixel(BoxLeft + 2 + x, BoxTop + 2 + y) != bitmap.color(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(shot.pixel(BoxLeft, BoxTop), 0x00808080);         // the border's outer edge
        EXPECT_EQ(shot.pixel(BoxLeft + 1, BoxTop + 1), 0x00000000); // and its inner edge
        // The box covers columns 64 to 176 and rows 32 to 142, so (177, 143) is the first pixel
        // diagonally past it and shows the form's white.
        EXPECT_EQ(shot.pixel(BoxLeft + 113, BoxTop + 111), 0x00FFFFFF);
        EXPECT_EQ(shot.pixel(20, 20), 0x00FFFFFF);
    });
}

TEST(Plumora, ASingleClickShowsNothingADoubleClickOneBoxAfterWhichTheWindowIsAsBefore) {
    runProgram(Plumora::program, [](Driver& d) {
        auto& form = d.form<frmPlumora>();
        d.click(form.Picture1);
        EXPECT_FALSE(d.boxOpen());
        // The click gave the box the focus; that stays so.
        EXPECT_EQ(d.focused(), "Picture1");
        // Taken after the single click, so that the picture box has the focus in both renders
        // compared.
        const Snapshot before = d.render(form);

        d.doubleClick(form.Picture1);
        expectTheMessage(d);
        EXPECT_FALSE(d.boxOpen()) << "a second box after the first";
        EXPECT_EQ(pixelsThatDiffer(before, d.render(form)), 0);
        EXPECT_EQ(d.focused(), "Picture1");

        // And the next double-click shows it again.
        d.doubleClick(form.Picture1);
        expectTheMessage(d);
        EXPECT_FALSE(d.boxOpen());
        EXPECT_FALSE(d.ended());
    });
}

TEST(Plumora, ADoubleClickBesideTheBoxDoesNothing) {
    runProgram(Plumora::program, [](Driver& d) {
        auto& form = d.form<frmPlumora>();
        // Left of the box, right of it, just below its bottom edge, and between it and Exit.
        for (auto [x, y] : {std::pair{300.0f, 300.0f}, std::pair{3000.0f, 1000.0f}, std::pair{1500.0f, 2160.0f},
                            std::pair{3400.0f, 2700.0f}}) {
            // The points are in twips from the form's corner. The box ends at 480 + 1665 = 2145,
            // so the third point, at 2160, is one pixel below it.
            d.doubleClick(form, x, y);
            EXPECT_FALSE(d.boxOpen()) << "after a double-click at " << x << ", " << y;
        }
        EXPECT_FALSE(d.ended());
    });
}

TEST(Plumora, WhileTheMessageIsOpenTheWindowTakesNoInput) {
    const int status = runProgram(Plumora::program, [](Driver& d) {
        auto& form = d.form<frmPlumora>();
        d.doubleClick(form.Picture1);
        auto box = d.box();
        d.click(form.cmdExit);
        d.doubleClick(form.Picture1);
        EXPECT_FALSE(d.ended());
        box.press("OK");
        // No box now means that the double-click made while the message was open was dropped, not
        // kept for later.
        EXPECT_FALSE(d.boxOpen());
        d.click(form.cmdExit);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

TEST(Plumora, TabMovesBetweenExitAndThePictureBox) {
    runProgram(Plumora::program, [](Driver& d) {
        EXPECT_EQ(d.focused(), "cmdExit");
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "Picture1");
        // Exit and the picture box are the only two stops, so a second Tab wraps round to the
        // first.
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdExit");
        d.key(Key::BackTab);
        EXPECT_EQ(d.focused(), "Picture1");
        // Space on the picture box is no click and no double-click.
        d.key(Key::Space);
        EXPECT_FALSE(d.boxOpen());
    });
}

FORMS_ENDINGS_TEST(Plumora, PlumoraEnds, frmPlumora, forms::testing::exitEndings(&frmPlumora::cmdExit));

// The picture box keeps the crane's size, and the only box that opens is the program's own.
TEST(Plumora, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Plumora::program, {
                                      .endings = {working("cmdExit"), closing("frmPlumora")},
                                      .invariants = [](Driver& d) -> std::string {
                                          auto& form = d.form<frmPlumora>();
                                          // In twips, 113 pixels are 1695 and 111 are 1665.
                                          const bool fitted =
                                              d.get(form.Picture1.Width) == 1695 && d.get(form.Picture1.Height) == 1665;
                                          return fitted ? "" : "the picture box left the size of its picture";
                                      },
                                  });
}

} // namespace
