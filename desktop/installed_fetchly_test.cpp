// Fetchly as installed: its program folder is the folder the install put it in, and a click on
// Load Picture finds the picture the install put there.

#include "Form1.h"
#include "program.h"

#include <forms/picture_files.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using forms::testing::Driver;
using forms::testing::runProgram;

TEST(InstalledFetchly, FindsItsPictureInItsProgramFolder) {
    const fs::path folder = INSTALLED_PROGRAM_FOLDER;
    ASSERT_TRUE(fs::is_regular_file(folder / "Fetchly")) << "Fetchly is not installed in " << folder;
    const fs::path picture = folder / "BMP" / "Pole.BMP";
    ASSERT_TRUE(fs::is_regular_file(picture)) << "no picture at " << picture;
    const forms::testing::StoredBitmap pole{forms::testing::readFile(picture)};

    runProgram(Fetchly::program, [&](Driver& d) {
        d.setProgramFolder(folder);
        auto& form = d.form<Fetchly::Form1>();
        d.call([&form] { form.Timer1.Enabled = false; });
        d.click(form.cmdLoadIntoPicture);
        // The picture from the box's top left corner, as far as the box's inside shows it.
        const forms::testing::PixelArea box = d.area(form.Picture1);
        const forms::testing::Snapshot shot = d.render(form);
        int wrong = 0;
        const int inside = 2; // the box's border
        for (int y = 0; y < std::min(pole.height(), box.height - 2 * inside); ++y)
            for (int x = 0; x < std::min(pole.width(), box.width - 2 * inside); ++x)
                if (shot.pixel(box.left + inside + x, box.top + inside + y) != pole.color(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0);
    });
}

} // namespace
