// Pictures: read from files or carried by the program, and the icons of forms.

#include "bitmap_file.h"
#include "convert.h"
#include "picture_data.h"
#include "picture_files.h"
#include "state.h"

#include <forms/picture.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace forms::detail {

// Turns a file on disk or a resource built into the program into a Picture, and gives its images
// to the code that draws or sets window icons. Both loaders go through readWholePicture, which
// throws instead of returning null, so neither hands back a picture without data. An empty Picture
// has no data, and each function here that reads one tests for that first. The pointer imageOf
// returns is to the image inside that data, not to a copy, so it must not outlive it.
const QImage* imageOf(const Picture& picture) { return picture.isEmpty() ? nullptr : &Access::data(picture)->image; }

namespace {

// The runtime's own icon, for forms whose layout gives none: a small window with its caption bar.
QIcon drawnIcon() {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // For size 16 this is x 0, y 2, 15 wide, 11 high; drawRect's one-pixel pen adds a column
        // and a row, so the outline covers 16 by 12 pixels.
        const QRect frame(0, size / 8, size - 1, size - 1 - size / 4);
        painter.fillRect(frame, QColor(0xF0, 0xF0, 0xF0));
        painter.fillRect(QRect(frame.left(), frame.top(), frame.width() + 1, size / 4), QColor(0x00, 0x00, 0x80));
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawRect(frame);
        painter.fillRect(QRect(size / 4, size / 2, size / 2, size / 6), QColor(0xC0, 0xC0, 0xC0));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon iconOf(const Picture& picture) {
    // Built on the first call, since a QPixmap needs the application object to exist.
    static const QIcon runtimeIcon = drawnIcon();
    if (picture.isEmpty()) return runtimeIcon;
    QIcon icon;
    for (const QImage& image : Access::data(picture)->sizes) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace forms::detail

namespace forms {

using namespace detail;

int Picture::pixelWidth() const { return data_ ? data_->image.width() : 0; }
int Picture::pixelHeight() const { return data_ ? data_->image.height() : 0; }

namespace {

// A broken bitmap is no picture, although Qt's reader would fill in what it lacks.
std::shared_ptr<PictureData> readWholePicture(QIODevice& device, const std::string& path) {
    // readPictureFile reads from the device's current position, so bitmapFault has to leave it at
    // the start.
    if (auto fault = bitmapFault(device)) throw Error::invalidPicture(path, "not a picture (" + *fault + ")");
    auto data = readPictureFile(device);
    if (!data) throw Error::invalidPicture(path, "not a picture");
    return data;
}

} // namespace

Picture loadPicture(const Variant& path) {
    const std::string name = path.toText();
    QFile file(toQString(name));
    const QFileInfo info(file);
    // Tested before opening, so that a missing file, a folder and an unreadable file each get
    // their own error.
    if (!info.exists()) {
        const QString folder = info.absolutePath();
        throw Error::pictureNotFound(name, QFileInfo(folder).isDir()
                                               ? "no such file"
                                               : "no such file (there is no folder " +
                                                     fromQString(QDir::toNativeSeparators(folder)) + ")");
    }
    if (!info.isFile()) throw Error::pictureUnreadable(name, "not a file");
    if (!file.open(QIODevice::ReadOnly))
        throw Error::pictureUnreadable(name, "the file cannot be read (" + fromQString(file.errorString()) + ")");
    return Access::picture(readWholePicture(file, name));
}

Picture embeddedPicture(const std::string& name) {
    QFile resource(":/pictures/" + toQString(name));
    if (!resource.open(QIODevice::ReadOnly))
        throw Error::pictureNotFound(name, "the program carries no picture of that name");
    return Access::picture(readWholePicture(resource, name));
}

} // namespace forms
