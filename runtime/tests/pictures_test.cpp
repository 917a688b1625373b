// Picture loading: every kind of sound bitmap shows each of its pixels, a picture box with
// AutoSize and an image without Stretch fit any picture, and a stretched image fills its size.
// Picture files within bounds: an icon keeps each size once, and a file that claims more than it
// holds is no picture; the hostile files are made here, a few bytes each.

#include <forms/forms.h>
#include <forms/picture_files.h>
#include <forms/testing.h>

#include <forms/seam.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using forms::testing::BitmapKind;
using forms::testing::Driver;
using forms::testing::runProgram;
using forms::testing::twips;

// Picture boxes and images whose layout sizes have nothing to do with the pictures they get.
// clang-format off
class frmPictures : public forms::Form {
public:
    frmPictures()
        : Form({.Name = "frmPictures", .Caption = "Pictures",
                .Left = 1140, .Top = 1665, .Width = 9000, .Height = 6000, .BackColor = 0x00FFFFFF}) {}

    forms::Image imgPlain{*this, {.Name = "imgPlain", .Left = 0, .Top = 0, .Width = 300, .Height = 300}};
    forms::PictureBox picFitted{*this, {.Name = "picFitted", .Left = 4500, .Top = 0, .Width = 4000, .Height = 150,
                                        .AutoSize = true, .BorderStyle = 1}};
    forms::Image imgStretched{*this, {.Name = "imgStretched", .Left = 0, .Top = 3000, .Width = 1500, .Height = 900,
                                      .Stretch = true}};
};
// clang-format on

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
        EXPECT_EQ(d.get(form.imgPlain.Width), twips<float>(kind.width));
        EXPECT_EQ(d.get(form.imgPlain.Height), twips<float>(kind.height));
        EXPECT_EQ(d.get(form.picFitted.Width), twips<float>(kind.width + 4));
        EXPECT_EQ(d.get(form.picFitted.Height), twips<float>(kind.height + 4));
        EXPECT_EQ(d.get(form.imgStretched.Width), 1500.0f);
        EXPECT_EQ(d.get(form.imgStretched.Height), 900.0f);

        const auto shot = d.render(form);
        int wrong = 0;
        for (int y = 0; y < kind.height; ++y) {
            for (int x = 0; x < kind.width; ++x) {
                const forms::Color want = forms::testing::bitmapColor(kind, x, y);
                if (shot.pixel(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << shot.pixel(x, y) << ", not "
                                  << want;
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
                         forms::testing::CaseName{});

QByteArray le16(int v) {
    QByteArray bytes(2, 0);
    qToLittleEndian<quint16>(static_cast<quint16>(v), bytes.data());
    return bytes;
}

QByteArray le32(qint64 v) {
    QByteArray bytes(4, 0);
    qToLittleEndian<quint32>(static_cast<quint32>(v), bytes.data());
    return bytes;
}

// A bitmap file: header, 256 grey levels for 8 bits a pixel, and as many bytes of rows as given.
QByteArray bitmap(int width, int height, int bitsPerPixel, qint64 rowBytes) {
    const QByteArray palette = bitsPerPixel == 8 ? QByteArray(1024, '\x40') : QByteArray();
    const qint64 pixels = 14 + 40 + palette.size();
    return "BM" + le32(pixels + rowBytes) + le32(0) + le32(pixels) + le32(40) + le32(width) + le32(height) + le16(1) +
           le16(bitsPerPixel) + le32(0) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0) + palette +
           QByteArray(rowBytes, '\x01');
}

// The image of an icon: a 32-bit bitmap and its mask, every pixel this colour.
QByteArray iconBitmap(int size, quint32 colour) {
    QByteArray image = le32(40) + le32(size) + le32(2 * size) + le16(1) + le16(32) + QByteArray(24, 0);
    for (int i = 0; i < size * size; ++i) image += le32(colour);
    return image + QByteArray((size + 31) / 32 * 4 * size, 0);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

QByteArray bytesOf(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A PNG of black rows whose header may claim any size, only so many of them stored.
QByteArray handMadePng(int width, int height, int rowsWritten) {
    return bytesOf(forms::testing::pngOfOneColour(width, height, 0, rowsWritten));
}

struct IconEntry {
    QByteArray image;
    int directorySize;  // what the directory says, which may differ from the image's own
    qint64 offset = -1; // where the directory says the image lies: after the one before unless given
    qint64 length = -1; // the image's own length unless given
};

// An icon file: its directory claims `claimed` images (the entries' count unless given), then the
// images follow one after the other.
QByteArray icon(const std::vector<IconEntry>& entries, int claimed = -1) {
    QByteArray directory = le16(0) + le16(1) + le16(claimed < 0 ? static_cast<int>(entries.size()) : claimed);
    QByteArray images;
    qint64 next = 6 + 16 * static_cast<qint64>(entries.size());
    for (const IconEntry& entry : entries) {
        const char side = static_cast<char>(entry.directorySize & 0xFF);
        directory += QByteArray(2, side) + QByteArray(2, 0) + le16(1) + le16(32) +
                     le32(entry.length < 0 ? entry.image.size() : entry.length) +
                     le32(entry.offset < 0 ? next : entry.offset);
        if (entry.offset < 0) {
            images += entry.image;
            next += entry.image.size();
        }
    }
    return directory + images;
}

class PictureFiles : public ::testing::Test {
protected:
    QString write(const std::string& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

private:
    QTemporaryDir folder_;
};

std::string sizeText(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

// The sizes of a form's window icon once the form takes the picture as its Icon, as "32x32", and
// the top left pixel of the smallest.
struct IconSeen {
    std::vector<std::string> sizes;
    QRgb corner = 0;
};

IconSeen seenAsIcon(const forms::Picture& picture) {
    IconSeen seen;
    runProgram(picturesProgram, [&](Driver& d) {
        auto& form = d.form<frmPictures>();
        d.call([&] {
            form.Icon = picture;
            const QIcon icon = forms::seam::windowOf(form).windowIcon();
            for (const QSize& size : icon.availableSizes()) seen.sizes.push_back(sizeText(size));
            seen.corner = icon.pixmap(QSize(16, 16)).toImage().pixel(0, 0);
        });
    });
    return seen;
}

TEST_F(PictureFiles, AnIconKeepsEachDistinctSizeOnce) {
    std::vector<IconEntry> entries;
    for (quint32 colour = 0; colour < 4; ++colour)
        for (int size : {16, 32, 48}) entries.push_back({iconBitmap(size, 0xFF000000 | colour << 20), size});
    QImage wider(24, 24, QImage::Format_ARGB32);
    wider.fill(Qt::red);
    entries.push_back({png(wider), 16}); // a PNG whose directory entry says 16 is still 24 wide
    entries.push_back({png(wider), 16});
    const forms::Picture picture = forms::loadPicture(write("sizes.ico", icon(entries)).toStdString());
    EXPECT_EQ(sizeText({picture.pixelWidth(), picture.pixelHeight()}), "48x48"); // a picture shows the largest
    const IconSeen seen = seenAsIcon(picture);
    EXPECT_EQ(seen.sizes, (std::vector<std::string>{"16x16", "32x32", "48x48", "24x24"}));
    EXPECT_EQ(seen.corner, 0xFF000000); // the first of each size
}

// A window icon takes the sizes a desktop draws, up to 256 x 256, and none larger is decoded but the
// one a picture shows; an icon of larger sizes only gives its window the largest, made small enough.
TEST_F(PictureFiles, AWindowIconTakesOnlyTheSizesADesktopDraws) {
    struct Case {
        std::string name;
        std::vector<int> sides;
        std::string shown;
        std::vector<std::string> window;
    };
    const std::vector<Case> cases = {
        {"small and large.ico", {16, 400, 32}, "400x400", {"16x16", "32x32"}},
        {"large only.ico", {300, 500}, "500x500", {"256x256"}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::uint8_t>> images;
        for (int side : c.sides) images.push_back(forms::testing::pngOfOneColour(side, side, 0x00336699));
        const std::string path = write(c.name, bytesOf(forms::testing::iconOf(images))).toStdString();
        const forms::Picture picture = forms::loadPicture(path);
        EXPECT_EQ(sizeText({picture.pixelWidth(), picture.pixelHeight()}), c.shown) << c.name;
        const IconSeen seen = seenAsIcon(picture);
        EXPECT_EQ(seen.sizes, c.window) << c.name;
        EXPECT_EQ(seen.corner, qRgb(0x99, 0x66, 0x33)) << c.name;
    }
}

TEST_F(PictureFiles, OrdinaryPicturesLoad) {
    QImage crane(109, 107, QImage::Format_Indexed8);
    crane.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    crane.fill(0);
    QByteArray craneBitmap;
    QBuffer buffer(&craneBitmap);
    buffer.open(QIODevice::WriteOnly);
    crane.save(&buffer, "BMP");
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    struct Case {
        std::string name;
        QByteArray bytes;
        std::string size;
    };
    const std::vector<Case> cases = {
        {"crane.bmp", craneBitmap, "109x107"},
        {"photo.png", png(photo), "640x480"},
        {"pencil.ico", icon({{iconBitmap(32, 0xFF0000FF), 32}, {iconBitmap(16, 0xFF0000FF), 16}}), "32x32"},
        {"large.ico", icon({{png(photo.scaled(256, 256)), 0}}), "256x256"},
    };
    for (const Case& c : cases) {
        const forms::Picture picture = forms::loadPicture(write(c.name, c.bytes).toStdString());
        EXPECT_EQ(sizeText({picture.pixelWidth(), picture.pixelHeight()}), c.size) << c.name;
    }
}

TEST_F(PictureFiles, AFileThatClaimsMoreThanItHoldsIsNoPicture) {
    QImage large(256, 256, QImage::Format_ARGB32);
    large.fill(Qt::red);
    const QByteArray image = iconBitmap(16, 0xFF00FF00);
    const qint64 first = 6 + 16 * 2;
    std::vector<IconEntry> thousandAtOne(1000, {png(large), 0, 6 + 16 * 1000});
    thousandAtOne.front().offset = -1;
    std::vector<IconEntry> tooMany;
    for (int i = 0; i < 65; ++i) tooMany.push_back({iconBitmap(1 + i, 0xFF000000), 1 + i});
    struct Case {
        std::string name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"1000 entries at one image.ico", icon(thousandAtOne)},
        {"65 images.ico", icon(tooMany)},
        {"two entries sharing bytes.ico", icon({{image, 16}, {image, 32, first}})},
        {"overlapping images.ico", icon({{image, 16, -1, image.size() + 8}, {image, 32}})},
        {"directory past the end.ico", icon({{image, 16}, {image, 16}}, 5).left(6 + 16 * 2)},
        {"image past the end.ico", icon({{image, 16, -1, image.size() + 1}})},
        {"image inside the directory.ico", icon({{image, 16, 6}})},
        {"empty directory.ico", icon({}, 0)},
        {"a huge PNG inside.ico", icon({{handMadePng(20000, 20000, 1), 16}})},
        // 49 MB of pixels packed into 36 KB: within Qt's limit, but far beyond what the file holds.
        {"one colour.png", handMadePng(3500, 3500, 3500)},
        {"a huge PNG with one row.png", handMadePng(20000, 20000, 1)},
        {"words.bmp", "This is no picture at all."},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.name, c.bytes).toStdString();
        try {
            forms::loadPicture(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const forms::Error& error) {
            EXPECT_EQ(error.number(), 481) << c.name;
            EXPECT_EQ(std::string(error.what()), "The picture \"" + path + "\" cannot be loaded: not a picture")
                << c.name;
        }
    }
}

// A bitmap that holds every one of its pixels, 4200 x 4200 at 24 bits in 53 MB, unpacks to 70 MB,
// beyond Qt's limit for one image, which the runtime sets.
TEST_F(PictureFiles, NoImageUnpacksBeyondTheAllocationLimit) {
    constexpr int side = 4200;
    const qint64 rowBytes = (side * 24 + 31) / 32 * 4;
    const std::string path = write("large.bmp", bitmap(side, side, 24, rowBytes * side)).toStdString();
    try {
        forms::loadPicture(path);
        ADD_FAILURE() << "the picture loaded";
    } catch (const forms::Error& error) {
        EXPECT_EQ(error.number(), 481);
    }
    EXPECT_GT(side * qint64{side} * 4, qint64{QImageReader::allocationLimit()} << 20);
}

} // namespace
