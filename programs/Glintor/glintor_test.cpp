/*
 * Runs the Glintor program under a driver and checks that the framed picture answers clicks, that
 * the message box blocks the window, and that the crane is drawn pixel for pixel. The bitmap file
 * behind CRANE_BMP is the reference: one test checks the file's own layout, another compares the
 * rendered window with its colours. The window takes no input while the box is open, so a test
 * that wants to go on with it must press OK first.
 */
#include "frmGlintor.h"
#include "program.h"

#include <forms/picture_files.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using forms::testing::BoxIcon;
using forms::testing::Driver;
using forms::testing::runProgram;
using Glintor::frmGlintor;

forms::testing::StoredBitmap crane() { return {forms::testing::readFile(CRANE_BMP)}; }

TEST(Glintor, CraneBitmapIsStoredAsTheFormatDemands) {
    const auto bitmap = crane();
    // The size follows from the layout: 54 bytes of headers, 256 palette entries of 4 bytes, and
    // 107 rows of 109 pixels, each padded to 112 bytes, make 54 + 1024 + 11984 = 13062. A wrong
    // size stops the test here, before the fields are read from the bytes.
    ASSERT_EQ(bitmap.bytes.size(), 13062u);
    EXPECT_EQ(bitmap.width(), 109);
    EXPECT_EQ(bitmap.height(), 107);
    EXPECT_EQ(bitmap.bits(), 8);
    EXPECT_EQ(bitmap.compression(), 0u);
    EXPECT_EQ(bitmap.pixelOffset(), 54u + 256 * 4);
    std::set<int> used;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) used.insert(bitmap.index(x, y));
    EXPECT_EQ(used.size(), 5u);
}

TEST(Glintor, ClickOnThePictureShowsTheMessageEveryTime) {
    runProgram(Glintor::program, [](Driver& d) {
        auto& form = d.form<frmGlintor>();
        for (int time = 0; time < 2; ++time) {
            d.click(form.Image1);
            auto box = d.box();
            EXPECT_EQ(box.text, "You clicked the bird");
            EXPECT_EQ(box.title, "Glintor");
            EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
            EXPECT_EQ(box.icon, BoxIcon::None);
            box.press("OK");
            EXPECT_FALSE(d.boxOpen());
        }
        EXPECT_FALSE(d.ended());
    });
}

TEST(Glintor, ClicksAtTheFramesCornersCountAsThePicture) {
    runProgram(Glintor::program, [](Driver& d) {
        auto& form = d.form<frmGlintor>();
        // The top left and bottom right pixels of the control, border included.
        for (auto [x, y] : {std::pair{0.0f, 0.0f}, std::pair{1680.0f, 1650.0f}}) {
            // The offsets count from the image's own corner at 15 units to a pixel: 1680 and 1650
            // are column 112 and row 110, the last of 113 x 111.
            d.click(form.Image1, x, y);
            auto box = d.box();
            EXPECT_EQ(box.text, "You clicked the bird") << "after a click at " << x << ", " << y;
            box.press("OK");
            EXPECT_FALSE(d.boxOpen());
        }
    });
}

TEST(Glintor, WhileTheMessageIsOpenTheWindowTakesNoInput) {
    const int status = runProgram(Glintor::program, [](Driver& d) {
        auto& form = d.form<frmGlintor>();
        d.click(form.Image1);
        auto box = d.box();
        d.click(form.cmdExit);
        EXPECT_FALSE(d.ended());
        box.press("OK");
        // Checked again after OK, so that an Exit click merely held back while the box was open,
        // and delivered now, would be noticed.
        EXPECT_FALSE(d.ended());
        d.click(form.cmdExit);
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

TEST(Glintor, ClickBesideThePictureShowsNothing) {
    runProgram(Glintor::program, [](Driver& d) {
        auto& form = d.form<frmGlintor>();
        // These points count from the form's corner. The last is the closest miss: 945 is one
        // pixel left of the image's edge at 960, level with its top row. 2700 lies three pixels
        // past the right edge at 2655.
        for (auto [x, y] : {std::pair{300.0f, 300.0f}, std::pair{2700.0f, 1000.0f}, std::pair{945.0f, 480.0f}}) {
            d.click(form, x, y);
            EXPECT_FALSE(d.boxOpen()) << "after a click at " << x << ", " << y;
        }
        EXPECT_FALSE(d.ended());
    });
}

FORMS_ENDINGS_TEST(Glintor, GlintorEnds, frmGlintor, forms::testing::exitEndings(&frmGlintor::cmdExit));

TEST(Glintor, WindowShowsTheCraneUnscaledInsideItsBorder) {
    runProgram(Glintor::program, [](Driver& d) {
        auto& form = d.form<frmGlintor>();
        EXPECT_EQ(d.get(form.ScaleWidth), 3765);
        EXPECT_EQ(d.get(form.ScaleHeight), 3105);
        EXPECT_EQ(d.get(form.Image1.Width), 1695);
        EXPECT_EQ(d.get(form.Image1.Height), 1665);
        const auto shot = d.render(form);
        const auto bitmap = crane();
        // Image1 stands at (64, 32) pixels; the crane starts inside the two-pixel border.
        int differing = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (shot.pixel(66 + x, 34 + y) != bitmap.color(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(shot.pixel(64, 32), 0x00808080); // the border's outer edge
        EXPECT_EQ(shot.pixel(65, 33), 0x00000000); // and its inner edge
        // The control's last pixel, at the border's lower right corner, is white like the form
        // around it.
        EXPECT_EQ(shot.pixel(64 + 112, 32 + 110), 0x00FFFFFF);
        EXPECT_EQ(shot.pixel(20, 20), 0x00FFFFFF); // the white form
    });
}

// The form stays as its layout made it, whatever the user does.
TEST(Glintor, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Glintor::program, {
                                      .endings = {working("cmdExit"), closing("frmGlintor")},
                                      .invariants = [](Driver& d) -> std::string {
                                          auto& form = d.form<frmGlintor>();
                                          // The size is the bitmap plus two border pixels on each
                                          // side, at 15 units to a pixel: 113 x 15 = 1695 and 111
                                          // x 15 = 1665.
                                          const bool framed =
                                              d.get(form.Image1.Width) == 1695 && d.get(form.Image1.Height) == 1665;
                                          return framed ? "" : "the framed picture changed its size";
                                      },
                                  });
}

} // namespace
