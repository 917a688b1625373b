// The icons as installed into the icon theme: each at every size a menu asks for; at a size the
// icon's own file has, that image untouched (Scrawlo's pencil and Clickrim's mouse as the programs
// carry them); at a multiple of its largest image, that picture with each pixel made a square; and
// the scalable pictures, drawn by a real SVG renderer, showing what the images show.

#include <forms/picture.h>
#include <forms/seam.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct InstalledIcon {
    std::string name; // in the icon theme
    std::string file; // the icon file its images come from; empty for the runtime's own
};

void PrintTo(const InstalledIcon& icon, std::ostream* out) { *out << icon.name; }

std::vector<InstalledIcon> installedIcons() {
    std::vector<InstalledIcon> icons;
    for (const QString& pair : QStringLiteral(ICONS).split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u'=');
        icons.push_back({parts.value(0).toStdString(), parts.value(1).toStdString()});
    }
    return icons;
}

std::vector<int> iconSizes() {
    std::vector<int> sizes;
    for (const QString& size : QStringLiteral(ICON_SIZES).split(u',')) sizes.push_back(size.toInt());
    return sizes;
}

// The images a form with this icon shows, as the runtime reads them.
std::vector<QImage> ownImages(const InstalledIcon& icon) {
    const forms::Picture picture = icon.file.empty() ? forms::Picture() : forms::loadPicture(forms::Variant(icon.file));
    const QIcon shown = forms::seam::formIcon(picture);
    std::vector<QImage> images;
    for (const QSize& size : shown.availableSizes())
        images.push_back(shown.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
    return images;
}

QImage installedImage(const std::string& name, int size) {
    const QString file = QStringLiteral("%1/%2x%2/apps/%3.png")
                             .arg(QStringLiteral(ICON_THEME))
                             .arg(size)
                             .arg(QString::fromStdString(name));
    return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

// Pixels that differ, in colour or in being shown at all.
int differingPixels(const QImage& a, const QImage& b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const bool shownA = qAlpha(p) >= 128, shownB = qAlpha(q) >= 128;
            if (shownA != shownB ||
                (shownA && (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                            std::abs(qBlue(p) - qBlue(q)) > tolerance)))
                ++differing;
        }
    return differing;
}

class InstalledIcons : public ::testing::TestWithParam<InstalledIcon> {};

TEST_P(InstalledIcons, EverySizeIsTheIconsOwnImageOrItsPictureMagnified) {
    const std::vector<QImage> own = ownImages(GetParam());
    ASSERT_FALSE(own.empty());
    int largest = 0;
    for (const QImage& image : own) largest = std::max(largest, image.width());
    for (const int size : iconSizes()) {
        SCOPED_TRACE("at " + std::to_string(size) + " pixels");
        const QImage installed = installedImage(GetParam().name, size);
        ASSERT_EQ(installed.size(), QSize(size, size)) << "no image of that size is installed";
        for (const QImage& image : own) {
            if (image.width() == size) {
                EXPECT_EQ(installed, image) << "the icon's own image is not kept";
            }
        }
        if (size > largest && size % largest == 0) {
            const QImage& source = *std::ranges::find(own, largest, &QImage::width);
            int wrong = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (installed.pixel(x, y) != source.pixel(x * largest / size, y * largest / size)) ++wrong;
            EXPECT_EQ(wrong, 0) << "not the " << largest << "-pixel picture with each pixel a square";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryIcon, InstalledIcons, ::testing::ValuesIn(installedIcons()), [](const auto& info) {
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
});

class ScalableIcons : public ::testing::TestWithParam<std::string> {};

TEST_P(ScalableIcons, DrawnAtThirtyTwoPixelsShowWhatTheImageShows) {
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    ASSERT_FALSE(renderer.isEmpty()) << "rsvg-convert is missing (Debian's librsvg2-bin; the test command installs it)";
    const QString svg =
        QStringLiteral("%1/scalable/apps/%2.svg").arg(QStringLiteral(ICON_THEME), QString::fromStdString(GetParam()));
    QProcess render;
    render.start(renderer, {QStringLiteral("--width=32"), QStringLiteral("--height=32"), svg});
    ASSERT_TRUE(render.waitForFinished(60000)) << "rsvg-convert did not finish";
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage drawn = QImage::fromData(render.readAllStandardOutput()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(32, 32)) << "rsvg-convert drew no picture of " << svg.toStdString();
    const QImage image = installedImage(GetParam(), 32);
    // The renderer smooths the edges of round shapes, which the images set pixel by pixel.
    EXPECT_LE(differingPixels(drawn, image, 64), 32 * 32 / 10);
}

INSTANTIATE_TEST_SUITE_P(OursToo, ScalableIcons, ::testing::Values("forms-suite-program", "forms-suite-gallery"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

} // namespace
