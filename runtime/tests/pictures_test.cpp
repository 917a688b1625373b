// Picture loading: every kind of sound bitmap shows each of its pixels, a picture box with
// AutoSize and an image without Stretch fit any picture, and a stretched image fills its size.

#include <forms/picture_files.h>
#include <forms/forms.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using forms::testing::BitmapKind;
using forms::testing::Driver;
using forms::testing::runProgram;

// Picture boxes and images whose layout sizes have nothing to do with the pictures they get.
class frmPictures : public forms::Form {
public:
    frmPictures() : Form({.Name = "frmPictures", .Caption = "Pictures", .Left = 1140, .Top = 1665, .Width = 9000, .Height = 6000,
                          .BackColor = 0x00FFFFFF}) {}

    forms::Image imgPlain{*this, {.Name = "imgPlain", .Left = 0, .Top = 0, .Width = 300, .Height = 300}};
    forms::PictureBox picFitted{*this, {.Name = "picFitted", .Left = 4500, .Top = 0, .Width = 4000, .Height = 150,
                                        .AutoSize = true, .BorderStyle = 1}};
    forms::Image imgStretched{*this, {.Name = "imgStretched", .Left = 0, .Top = 3000, .Width = 1500, .Height = 900, .Stretch = true}};
};

const forms::Program picturesProgram{.Title = "Pictures", .StartUpForm = forms::startUpForm<frmPictures>};

std::filesystem::path written(const BitmapKind& kind) {
    const auto path = std::filesystem::path(::testing::TempDir()) / (std::string(kind.name) + ".bmp");
    forms::testing::writeFile(path, forms::testing::bitmapBytes(kind));
    return path;
}

class SoundBitmaps : public ::testing::TestWithParam<BitmapKind> {};

TEST_P(SoundBitmaps, ShowEveryPixelAndSizeWhatFitsThem) {
    const BitmapKind kind = GetParam();
    const std::string path = written(kind).string();
    runProgram(picturesProgram, [&](Driver& d) {
        auto& form = d.form<frmPictures>();
        d.call([&] {
            const forms::Picture picture = forms::loadPicture(path);
            form.imgPlain.Picture = picture;
            form.picFitted.Picture = picture;
            form.imgStretched.Picture = picture;
        });
        // An image without Stretch and a picture box with AutoSize take the picture's size,
        // the box's border included, whatever their layouts said.
        EXPECT_EQ(d.get(form.imgPlain.Width), 15.0f * kind.width);
        EXPECT_EQ(d.get(form.imgPlain.Height), 15.0f * kind.height);
        EXPECT_EQ(d.get(form.picFitted.Width), 15.0f * (kind.width + 4));
        EXPECT_EQ(d.get(form.picFitted.Height), 15.0f * (kind.height + 4));
        EXPECT_EQ(d.get(form.imgStretched.Width), 1500.0f);
        EXPECT_EQ(d.get(form.imgStretched.Height), 900.0f);

        const auto shot = d.render(form);
        int wrong = 0;
        for (int y = 0; y < kind.height; ++y) {
            for (int x = 0; x < kind.width; ++x) {
                const forms::Color want = forms::testing::bitmapColor(kind, x, y);
                if (shot.pixel(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << shot.pixel(x, y) << ", not " << want;
                // Inside the box's two-pixel border.
                if (shot.pixel(300 + 2 + x, 2 + y) != want) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        // The stretched picture fills the image's 100 x 60 pixels: its corners show the picture's.
        EXPECT_EQ(shot.pixel(0, 200), forms::testing::bitmapColor(kind, 0, 0));
        EXPECT_EQ(shot.pixel(99, 259), forms::testing::bitmapColor(kind, kind.width - 1, kind.height - 1));
        EXPECT_EQ(shot.pixel(100, 260), 0x00FFFFFF);
    });
}

INSTANTIATE_TEST_SUITE_P(Pictures, SoundBitmaps, ::testing::ValuesIn(forms::testing::soundBitmapKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
