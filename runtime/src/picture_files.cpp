#include "picture_files.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace forms::detail {

namespace {

constexpr qint64 AllocationLimit = qint64{ImageAllocationLimitMB} << 20;

// A picture may unpack to 1024 bytes of pixels for each byte of its file (deflate, the best packer
// among the formats Qt reads here, stops near 1032 to 1), a small file to 1 MB: no file of a few KB
// costs more than a few MB.
constexpr qint64 UnpackedPerFileByte = 1024;
constexpr qint64 UnpackedAtLeast = qint64{1} << 20;

// More images than any real icon holds; the format would allow 65535.
constexpr int MostIconImages = 64;

// Little- and big-endian numbers at a place that the caller has checked lies within the bytes.
quint16 le16(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.data() + at); }
quint32 le32(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); }
quint32 be32(QByteArrayView bytes, qsizetype at) { return qFromBigEndian<quint32>(bytes.data() + at); }

// Whether an image of this size, in lines of whole 32-bit words, would take more than the budget.
// Compared by division: the product of the sizes a file may claim overflows 64 bits.
bool exceeds(QSize size, QImage::Format format, qint64 budget) {
    const qint64 bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 line = (qint64{size.width()} * bits + 31) / 32 * 4;
    return line > 0 && size.height() > budget / line;
}

// The size an image inside an icon gives itself, which Qt decodes to whatever the directory says:
// a PNG's in its header chunk, a bitmap's in its own header (whose height counts the mask too).
std::optional<QSize> ownSize(QByteArrayView image) {
    qint64 width = 0, height = 0;
    if (image.startsWith("\x89PNG\r\n\x1a\n")) {
        if (image.size() < 24) return std::nullopt;
        width = be32(image, 16);
        height = be32(image, 20);
    } else {
        if (image.size() < 12) return std::nullopt;
        width = static_cast<std::int32_t>(le32(image, 4));
        height = static_cast<std::int32_t>(le32(image, 8)) / 2;
    }
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

struct IconImage {
    int index;
    qint64 offset;
    qint64 length;
    QSize size;
};

// The images an icon's directory lists, or none when it claims more than the file holds: more
// images than any icon has, a directory or an image past the file's end, or images that share
// their bytes.
std::optional<std::vector<IconImage>> iconDirectory(QByteArrayView file) {
    if (file.size() < 6) return std::nullopt;
    const int count = le16(file, 4);
    const qint64 directoryEnd = 6 + 16 * qint64{count};
    if (count < 1 || count > MostIconImages || directoryEnd > file.size()) return std::nullopt;
    std::vector<IconImage> images;
    for (int index = 0; index < count; ++index) {
        const qint64 entry = 6 + 16 * qint64{index};
        const qint64 length = le32(file, entry + 8);
        const qint64 offset = le32(file, entry + 12);
        if (offset < directoryEnd || offset > file.size() || length > file.size() - offset) return std::nullopt;
        const std::optional<QSize> size = ownSize(file.sliced(offset, length));
        if (!size) return std::nullopt;
        images.push_back({index, offset, length, *size});
    }
    std::vector<IconImage> inFileOrder = images;
    std::sort(inFileOrder.begin(), inFileOrder.end(),
              [](const IconImage& a, const IconImage& b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < inFileOrder.size(); ++i)
        if (inFileOrder[i - 1].offset + inFileOrder[i - 1].length > inFileOrder[i].offset) return std::nullopt;
    return images;
}

} // namespace

std::vector<QImage> readPictureFile(QIODevice& device) {
    QImageReader::setAllocationLimit(ImageAllocationLimitMB); // process-wide; in force before any picture is read

    // A file larger than the limit cannot unpack within it.
    QBuffer file;
    file.setData(device.read(AllocationLimit + 1));
    if (file.size() > AllocationLimit) return {};
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file);
    qint64 budget = std::max(UnpackedAtLeast, UnpackedPerFileByte * file.size());
    std::vector<QImage> images;
    // Each image is weighed before Qt decodes it, by the size it claims, and after, by its own.
    const auto take = [&](QSize claimed, QImage::Format format) {
        if (claimed.isValid() && exceeds(claimed, format, budget)) return false;
        QImage image = reader.read();
        if (image.isNull() || image.sizeInBytes() > budget) return false;
        budget -= image.sizeInBytes();
        images.push_back(std::move(image));
        return true;
    };

    const QByteArray format = reader.format();
    if (format != "ico" && format != "cur") {
        // The first image only: the frames of an animation are no sizes of one picture.
        if (!take(reader.size(), reader.imageFormat())) return {};
        return images;
    }
    const std::optional<std::vector<IconImage>> directory = iconDirectory(file.data());
    if (!directory) return {};
    std::vector<QSize> kept;
    for (const IconImage& image : *directory) {
        if (std::find(kept.begin(), kept.end(), image.size) != kept.end()) continue;
        kept.push_back(image.size);
        if (!reader.jumpToImage(image.index) || !take(image.size, QImage::Format_ARGB32)) return {};
    }
    return images;
}

} // namespace forms::detail
