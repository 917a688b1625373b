// Draws a program's icon into an icon theme, at each size a desktop's menus and docks ask for:
//   forms_icons <theme folder> <icon name> <sizes> [<icon file>]
// writes <theme folder>/<size>x<size>/apps/<icon name>.png for each of the sizes (16,22,24,...),
// from the icon file, or from the runtime's own icon without one: the icon a form shows, read the
// way the runtime reads it. A size the icon has is its own image, untouched; a larger one is its
// largest image, each pixel made a square of pixels (so the picture stays as sharp as drawn) and
// then smoothed down to the size; a smaller one is the next larger image smoothed down.

#include <forms/seam.h>

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

QImage imageAt(const std::vector<QImage>& images, int size) {
    for (const QImage& image : images)
        if (image.width() == size && image.height() == size) return image;
    // The smallest image at least as large, or the largest of all.
    const auto larger = std::ranges::find_if(images, [size](const QImage& image) { return image.width() >= size; });
    const QImage& source = larger != images.end() ? *larger : images.back();
    const int factor = (size + source.width() - 1) / source.width();
    const QImage square = source.scaled(source.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: forms_icons <theme folder> <icon name> <sizes, as 16,32> [<icon file>]\n";
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString theme = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    std::vector<int> sizes;
    for (const QString& size : QString::fromLocal8Bit(argv[3]).split(u',')) {
        bool number = false;
        sizes.push_back(size.toInt(&number));
        if (!number || sizes.back() <= 0) {
            std::cerr << "forms_icons: " << size.toStdString() << " is no size\n";
            return 2;
        }
    }

    forms::Picture picture;
    if (argc == 5) {
        try {
            picture = forms::loadPicture(forms::Variant(std::string(argv[4])));
        } catch (const forms::Error& error) {
            std::cerr << "forms_icons: " << error.what() << '\n';
            return 1;
        }
    }
    const QIcon icon = forms::seam::formIcon(picture);
    std::vector<QImage> images;
    for (const QSize& size : icon.availableSizes())
        images.push_back(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
    std::ranges::sort(images, {}, &QImage::width);
    for (const int size : sizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!QDir().mkpath(folder) || !imageAt(images, size).save(file)) {
            std::cerr << "forms_icons: cannot write " << file.toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}
