/*
 * Runs the Fetchly program under a driver and compares rendered pixels, control values and error
 * boxes with what is expected. Picture tests write a four-coloured bitmap to BMP/Pole.BMP below a
 * folder of their own, point the program there before the first click, and check the window
 * against the same Quarters object that made the file. The program's timer changes the image's
 * size while a test runs, so tests that need a known size stop it first and then fire ticks by
 * hand. Failing loads come from a table of cases and must end in a report box and a non-zero
 * status.
 */
#include "Form1.h"
#include "program.h"

#include <forms/picture_files.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Fetchly::Form1;
using forms::testing::Black;
using forms::testing::BoxIcon;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::TestFolder;
using forms::testing::White;

// A test picture of four coloured quarters, wider than the picture box's inside and lower than it.
struct Quarters {
    int width;
    int height;
    forms::Color topLeft, topRight, bottomLeft, bottomRight;

    // The seams belong to the right and lower quarters: in a 200 x 100 picture (99, 49) is still
    // topLeft, while (100, 50) is bottomRight. Coordinates outside the picture are not refused, so
    // expectPictureBoxShows tests them against the size first.
    forms::Color at(int x, int y) const {
        if (y < height / 2) return x < width / 2 ? topLeft : topRight;
        return x < width / 2 ? bottomLeft : bottomRight;
    }
    // The file's pixels come from at(), which expectPictureBoxShows uses too, so file and
    // expectation cannot drift apart.
    std::vector<std::uint8_t> bytes() const {
        return forms::testing::bitmapOf(width, height, [this](int x, int y) { return at(x, y); });
    }
};

// The eight colours of First and Second differ from each other and from black and white, so a
// wrong quarter, the wrong picture or a bare background shows up as a wrong colour.
const Quarters First{200, 100, 0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF};
// Smaller than the box's inside both ways: loaded after First, it must leave black from column 60
// and from row 40 on, so remains of First would be found.
const Quarters Second{60, 40, 0x00FFFF00, 0x00FF00FF, 0x00808080, 0x00004080};

// Picture1's inside: the box stands at (40, 48) pixels and is 169 x 161 with its border.
constexpr PixelArea PictureInside{42, 50, 165, 157};

fs::path picturePath(const fs::path& programFolder) { return programFolder / "BMP" / "Pole.BMP"; }

// An existing BMP folder is no error here, so a test can call this twice to put another picture
// under the same name.
void putPicture(const fs::path& programFolder, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(programFolder / "BMP");
    forms::testing::writeFile(picturePath(programFolder), bytes);
}

// The growth steps come from the tests themselves where they count them. Gives the steps the timer
// took before it stopped, which a busy machine may make more than none.
int stopTheTimer(Driver& d, Form1& form) {
    // The timer is turned off before the height is read, so no tick can slip in after the count. A
    // height of 1755 gives 3 steps. The result is a place in the cycle, not a total of ticks,
    // because the height falls back to 1455 after step 15.
    return d.read([&form] {
        form.Timer1.Enabled = false;
        return static_cast<int>(std::lround((form.Image1.Height.get() - 1455.0f) / 100.0f));
    });
}

// Fires the timer until the cycle stands at the step.
void stepTo(Driver& d, Form1& form, int& steps, int step) {
    // Ticks only move forward, so a step already passed is reached by going round: from 9 to 7
    // takes 14 ticks. The step must lie in 0 to 15, or the loop never ends. The caller's count is
    // updated, so a second call goes on where the first left off.
    while (steps % 16 != step) {
        d.fireTimer(form.Timer1);
        ++steps;
    }
}

// The picture at its own size from the box's top left corner, cut off at the box's edges, black
// around it.
void expectPictureBoxShows(const Snapshot& shot, const Quarters& picture) {
    // Counts the wrong pixels but describes only the first three, which keeps a wholly wrong
    // picture from filling the log with 25905 messages.
    int wrong = 0;
    for (int y = 0; y < PictureInside.height; ++y) {
        for (int x = 0; x < PictureInside.width; ++x) {
            const forms::Color want = x < picture.width && y < picture.height ? picture.at(x, y) : Black;
            if (shot.pixel(PictureInside.left + x, PictureInside.top + y) != want && ++wrong <= 3)
                ADD_FAILURE() << "picture box pixel (" << x << ", " << y << ") is " << std::hex
                              << shot.pixel(PictureInside.left + x, PictureInside.top + y) << ", not " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The picture stretched over the image's area, as far as the window shows it; white beyond.
void expectImageShows(const Snapshot& shot, const PixelArea& image, const Quarters& picture) {
    const auto sample = [&](double fx, double fy, forms::Color want) {
        const int x = image.left + static_cast<int>(fx * image.width);
        const int y = image.top + static_cast<int>(fy * image.height);
        if (x >= shot.width() || y >= shot.height()) return; // beyond the window's edge
        EXPECT_EQ(shot.pixel(x, y), want)
            << "at (" << x << ", " << y << ") of an image of " << image.width << " x " << image.height;
    };
    sample(0, 0, picture.topLeft);
    // The quarter points lie well away from the colour seams in the middle, so rounding in the
    // stretch cannot change what they should show.
    sample(0.25, 0.25, picture.topLeft);
    sample(0.75, 0.25, picture.topRight);
    sample(0.25, 0.75, picture.bottomLeft);
    sample(0.75, 0.75, picture.bottomRight);
    sample((image.width - 1.0) / image.width, (image.height - 1.0) / image.height, picture.bottomRight);
    // A fraction of 1 lands on the first pixel past the edge, so this and the next sample find a
    // picture that spills over its area.
    sample(1, 0.5, White);
    sample(0.5, 1, White);
}

TEST(Fetchly, StartsWithABlackPictureBoxAndAnUnseenImage) {
    runProgram(Fetchly::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(d.get(form.Timer1.Interval), 50);
        EXPECT_TRUE(d.get(form.Timer1.Enabled));
        stopTheTimer(d, form);
        const Snapshot shot = d.render(form);
        EXPECT_EQ(shot.count(Black, PictureInside.left, PictureInside.top, PictureInside.width, PictureInside.height),
                  PictureInside.width * PictureInside.height);
        const PixelArea image = d.area(form.Image1);
        EXPECT_EQ(shot.count(White, image.left, image.top, image.width, image.height), image.width * image.height);
        EXPECT_EQ(d.focused(), "cmdExit");
    });
}

// A user who starts Fetchly from the gallery finds the build's own picture beside it.
TEST(Fetchly, TheBuildPutsAPictureBesideTheProgram) {
    runProgram(Fetchly::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        stopTheTimer(d, form);
        d.click(form.cmdLoadIntoPicture);
        const forms::testing::StoredBitmap pole{forms::testing::readFile(POLE_BMP)};
        const Snapshot shot = d.render(form);
        int wrong = 0;
        // Compares only the part that the file and the box's inside have in common, since the
        // picture's size is whatever the file says.
        for (int y = 0; y < std::min(pole.height(), PictureInside.height); ++y)
            for (int x = 0; x < std::min(pole.width(), PictureInside.width); ++x)
                if (shot.pixel(PictureInside.left + x, PictureInside.top + y) != pole.color(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0);
    });
}

struct ProgramFolder {
    const char* name;
    std::string below; // below the test's own folder, as the program folder is given
};

class FetchlyFolders : public ::testing::TestWithParam<ProgramFolder> {};

// The path is the program folder, one separator, BMP, one separator, Pole.BMP.
TEST_P(FetchlyFolders, BothButtonsLoadFromTheFolderBesideTheProgram) {
    const TestFolder test;
    // Joined as plain text, so that the program gets the folder as the case spells it, trailing
    // separator included; the test's own files go by the normalized form.
    const std::string given = test.path().string() + "/" + GetParam().below;
    const fs::path folder = fs::path(given).lexically_normal();
    putPicture(folder, First.bytes());
    runProgram(Fetchly::program, [&](Driver& d) {
        d.setProgramFolder(given);
        auto& form = d.form<Form1>();
        stopTheTimer(d, form);
        d.click(form.cmdLoadIntoPicture);
        d.click(form.cmdLoadImage);
        const Snapshot shot = d.render(form);
        expectPictureBoxShows(shot, First);
        expectImageShows(shot, d.area(form.Image1), First);
    });
}

TEST_P(FetchlyFolders, AMissingPictureIsReportedWithThePathTried) {
    const TestFolder test;
    const std::string given = test.path().string() + "/" + GetParam().below;
    // For the case "Fetchly/" the text must still read Fetchly/BMP/Pole.BMP: a separator added
    // without a look at the folder's end would be doubled.
    const std::string tried = (fs::path(given).lexically_normal() / "BMP").string() + "/Pole.BMP";
    // The BMP folder is made so that only the file is missing; without it the reason would also
    // name the absent folder.
    fs::create_directories(fs::path(given) / "BMP");
    const int status = runProgram(Fetchly::program, [&](Driver& d) {
        d.setProgramFolder(given);
        d.click(d.form<Form1>().cmdLoadImage);
        auto box = d.box();
        EXPECT_EQ(box.text, "Error 53: The picture \"" + tried + "\" cannot be loaded: no such file");
        box.press("OK");
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_NE(status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fetchly, FetchlyFolders,
    ::testing::Values(ProgramFolder{"Ordinary", "Fetchly"}, ProgramFolder{"EndingInTheSeparator", "Fetchly/"},
                      ProgramFolder{"SpacesAndLettersBeyondAscii", "Bilder für Fetchly/Ærø og Æbelø"}),
    forms::testing::CaseName{});

// At the file system's root the program folder ends in the separator already: no second one.
TEST(Fetchly, AtTheRootThePathHasOneSeparator) {
    // The expected text says that there is no folder /BMP, so it holds only where that is true.
    if (fs::exists("/BMP")) GTEST_SKIP() << "this machine has a folder /BMP";
    const int status = runProgram(Fetchly::program, [](Driver& d) {
        d.setProgramFolder("/");
        d.click(d.form<Form1>().cmdLoadIntoPicture);
        auto box = d.box();
        EXPECT_EQ(box.text,
                  "Error 53: The picture \"/BMP/Pole.BMP\" cannot be loaded: no such file (there is no folder /BMP)");
        box.press("OK");
    });
    EXPECT_NE(status, 0);
}

// One way for a load to fail: how to set up the folder, and the error number and reason expected.
// The reason is a function because it may contain the folder's path, which is known only once the
// running test has made its folder, after this table is built.
struct Failure {
    std::string name;
    std::function<void(const fs::path& programFolder)> prepare;
    int number;
    std::function<std::string(const fs::path& programFolder)> reason;
    bool intoImage = false;
};

std::vector<Failure> failures() {
    const auto always = [](std::string reason) { return [reason](const fs::path&) { return reason; }; };
    std::vector<Failure> cases{
        {"NoFile", [](const fs::path& folder) { fs::create_directories(folder / "BMP"); }, 53, always("no such file")},
        {"NoFolder", [](const fs::path&) {}, 53,
         [](const fs::path& folder) { return "no such file (there is no folder " + (folder / "BMP").string() + ")"; }},
        // The file system tells the cases apart, and so does the program.
        {"NameInOtherCase",
         [](const fs::path& folder) {
             // The file holds a good picture, so its name alone can make the load fail.
             fs::create_directories(folder / "BMP");
             forms::testing::writeFile(folder / "BMP" / "pole.bmp", First.bytes());
         },
         53, always("no such file")},
        {"AFolderOfThatName", [](const fs::path& folder) { fs::create_directories(picturePath(folder)); }, 75,
         always("not a file")},
    };
    for (const auto& broken : forms::testing::brokenBitmapFiles()) {
        // The bytes are copied into the lambda, which runs long after the loop variable is gone.
        cases.push_back({broken.name, [bytes = broken.bytes](const fs::path& folder) { putPicture(folder, bytes); },
                         481,
                         always(broken.reason.empty() ? "not a picture" : "not a picture (" + broken.reason + ")")});
    }
    // Half of the cases load into the image, the other half into the picture box.
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].intoImage = i % 2 == 1;
    return cases;
}

class FetchlyFails : public ::testing::TestWithParam<Failure> {};

// No handler traps the error: the runtime reports it, naming the path and the reason, in a box and
// on standard error, and the program ends.
TEST_P(FetchlyFails, WithAReportThatNamesThePathAndWhy) {
    const Failure& failure = GetParam();
    const TestFolder test;
    const fs::path folder = test.path() / "Fetchly";
    failure.prepare(folder);
    const std::string expected = "Error " + std::to_string(failure.number) + ": The picture \"" +
                                 picturePath(folder).string() + "\" cannot be loaded: " + failure.reason(folder);

    ::testing::internal::CaptureStderr();
    const int status = runProgram(Fetchly::program, [&](Driver& d) {
        d.setProgramFolder(folder);
        auto& form = d.form<Form1>();
        d.click(failure.intoImage ? form.cmdLoadImage : form.cmdLoadIntoPicture);
        auto box = d.box();
        EXPECT_EQ(box.title, "Fetchly");
        EXPECT_EQ(box.text, expected);
        EXPECT_EQ(box.icon, BoxIcon::Stop);
        box.press("OK");
        EXPECT_TRUE(d.waitForEnd());
    });
    // Taken back only after runProgram has returned, so that the output of the whole run is in it.
    const std::string standardError = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(standardError.find("Fetchly: " + expected), std::string::npos) << standardError;
}

INSTANTIATE_TEST_SUITE_P(Fetchly, FetchlyFails, ::testing::ValuesIn(failures()),
                         [](const auto& info) { return info.param.name; });

struct Order {
    const char* name;
    bool pictureFirst;
};

class FetchlyOrders : public ::testing::TestWithParam<Order> {};

TEST_P(FetchlyOrders, EitherButtonLoadsOnlyItsOwnControl) {
    const TestFolder test;
    putPicture(test.path(), First.bytes());
    runProgram(Fetchly::program, [&](Driver& d) {
        d.setProgramFolder(test.path());
        auto& form = d.form<Form1>();
        stopTheTimer(d, form);
        const auto& first = GetParam().pictureFirst ? form.cmdLoadIntoPicture : form.cmdLoadImage;
        const auto& second = GetParam().pictureFirst ? form.cmdLoadImage : form.cmdLoadIntoPicture;
        d.click(first);
        Snapshot shot = d.render(form);
        // One reading of the area serves both halves of the test, because the stopped timer leaves
        // the image at its size.
        const PixelArea image = d.area(form.Image1);
        if (GetParam().pictureFirst) {
            expectPictureBoxShows(shot, First);
            EXPECT_EQ(shot.count(White, image.left, image.top, image.width, image.height), image.width * image.height);
        } else {
            expectImageShows(shot, image, First);
            EXPECT_EQ(
                shot.count(Black, PictureInside.left, PictureInside.top, PictureInside.width, PictureInside.height),
                PictureInside.width * PictureInside.height);
        }
        d.click(second);
        shot = d.render(form);
        expectPictureBoxShows(shot, First);
        expectImageShows(shot, image, First);
    });
}

INSTANTIATE_TEST_SUITE_P(Fetchly, FetchlyOrders,
                         ::testing::Values(Order{"PictureFirst", true}, Order{"ImageFirst", false}),
                         forms::testing::CaseName{});

// The file is read again at every click.
TEST(Fetchly, AFileReplacedBetweenTwoClicksShowsItsNewPicture) {
    const TestFolder test;
    putPicture(test.path(), First.bytes());
    runProgram(Fetchly::program, [&](Driver& d) {
        d.setProgramFolder(test.path());
        auto& form = d.form<Form1>();
        stopTheTimer(d, form);
        d.click(form.cmdLoadIntoPicture);
        d.click(form.cmdLoadImage);
        putPicture(test.path(), Second.bytes());
        d.accessKey('p');
        Snapshot shot = d.render(form);
        expectPictureBoxShows(shot, Second);
        // The file holds Second by now, but the image's button has not been pressed since, so the
        // image must still show First.
        expectImageShows(shot, d.area(form.Image1), First);
        d.accessKey('i');
        shot = d.render(form);
        expectImageShows(shot, d.area(form.Image1), Second);
    });
}

// The size expected a number of steps after the layout size: step 15 gives 3435 x 2955, step 16 is
// back at 1935 x 1455. These are whole numbers that a float holds exactly, so the tests can
// compare them with EXPECT_EQ.
float grownWidth(int steps) { return 1935.0f + 100.0f * static_cast<float>(steps % 16); }
float grownHeight(int steps) { return 1455.0f + 100.0f * static_cast<float>(steps % 16); }

TEST(Fetchly, TheImageGrowsAStepATickAndSpringsBackAt3000) {
    runProgram(Fetchly::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // The steps already taken only shift the expected sizes. The 33 ticks below make two full
        // cycles and one tick more, so the spring back is met at least twice from whatever step
        // the timer stopped at.
        const int taken = stopTheTimer(d, form);
        // Fifteen steps reach 2955; the sixteenth goes to 3055 and straight back to the layout size.
        for (int tick = 1; tick <= 33; ++tick) {
            d.fireTimer(form.Timer1);
            EXPECT_EQ(d.get(form.Image1.Width), grownWidth(taken + tick)) << "after " << tick << " ticks";
            EXPECT_EQ(d.get(form.Image1.Height), grownHeight(taken + tick)) << "after " << tick << " ticks";
            EXPECT_EQ(d.get(form.Image1.Left), 4200.0f);
            EXPECT_EQ(d.get(form.Image1.Top), 720.0f);
        }
        // A click on the image, unseen as it is, is one more step.
        d.click(form.Image1);
        EXPECT_EQ(d.get(form.Image1.Height), grownHeight(taken + 34));
    });
}

TEST(Fetchly, TheTimerGrowsTheImageFromTheStart) {
    runProgram(Fetchly::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_TRUE(d.waitUntil([&form] { return form.Image1.Height != 1455.0f; }));
        // Both sizes come from one read, so that no tick falls between them. 1935 - 1455 is 480,
        // and a step adds 100 to each, so the difference holds however many ticks have passed.
        EXPECT_EQ(d.read([&form] { return form.Image1.Width - form.Image1.Height; }), forms::Variant(480.0f));
    });
}

// Loaded in the middle of the cycle, the picture fills the size reached; at the largest size the
// window's edge cuts it off.
TEST(Fetchly, TheFirstPictureShowsAtTheSizeTheCycleHasReached) {
    const TestFolder test;
    putPicture(test.path(), First.bytes());
    runProgram(Fetchly::program, [&](Driver& d) {
        d.setProgramFolder(test.path());
        auto& form = d.form<Form1>();
        int steps = stopTheTimer(d, form);
        stepTo(d, form, steps, 7);
        d.click(form.cmdLoadImage);
        EXPECT_EQ(d.get(form.Image1.Width), grownWidth(7));
        EXPECT_EQ(d.get(form.Image1.Height), grownHeight(7));
        PixelArea image = d.area(form.Image1);
        // A pixel is 15 layout units: 2635 / 15 is 175.7 and 2155 / 15 is 143.7, each rounded to
        // the nearest pixel.
        EXPECT_EQ(image.width, 176);
        EXPECT_EQ(image.height, 144);
        expectImageShows(d.render(form), image, First);

        stepTo(d, form, steps, 15);
        image = d.area(form.Image1);
        EXPECT_EQ(image.width, 229);
        EXPECT_EQ(image.height, 197);
        const Snapshot shot = d.render(form);
        EXPECT_EQ(shot.width(), 446);
        expectImageShows(shot, image, First);
        // The image starts at column 280 and would end at 509, so expectImageShows skips its
        // samples in the right half as beyond the window. Column 445 is 165 pixels into a width of
        // 229, past the middle, and therefore shows topRight.
        EXPECT_EQ(shot.pixel(445, image.top + 10), First.topRight) << "the picture reaches the window's edge";
    });
}

TEST(Fetchly, TabFollowsTheTabIndexes) {
    runProgram(Fetchly::program, [](Driver& d) {
        // The last name repeats the first: Tab from cmdLoadImage must come round to cmdExit.
        for (const char* name : {"cmdExit", "Picture1", "cmdLoadIntoPicture", "cmdLoadImage", "cmdExit"}) {
            EXPECT_EQ(d.focused(), name);
            d.key(Key::Tab);
        }
    });
}

FORMS_ENDINGS_TEST(Fetchly, FetchlyEnds, Form1, forms::testing::exitEndings(&Form1::cmdExit));

// Whatever the user does, the image stays where it stands and its size on the cycle of growth
// steps, and the picture box keeps its size; the build's own picture loads at every press.
TEST(Fetchly, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Fetchly::program,
                {
                    .endings = {working("cmdExit"), closing("Form1")},
                    .invariants = [](Driver& d) -> std::string {
                        auto& form = d.form<Form1>();
                        // An empty string means that all is well. The values are taken in one
                        // read, since the timer keeps running here and a tick between two reads
                        // would mix the sizes of two steps.
                        return d.read([&form]() -> std::string {
                            const float height = form.Image1.Height.get();
                            const float steps = (height - 1455.0f) / 100.0f;
                            // A height of 2955 gives step 15 and passes; 3055 would give 16, a
                            // size the spring back must not leave standing.
                            if (steps != std::floor(steps) || steps < 0 || steps > 15)
                                return "the image is " + std::to_string(height) + " high";
                            if (form.Image1.Width.get() - height != 480.0f) return "the image lost its proportions";
                            if (form.Image1.Left.get() != 4200.0f || form.Image1.Top.get() != 720.0f)
                                return "the image moved";
                            if (form.Picture1.Width.get() != 2535.0f || form.Picture1.Height.get() != 2415.0f)
                                return "the picture box changed its size";
                            return "";
                        });
                    },
                });
}

} // namespace
