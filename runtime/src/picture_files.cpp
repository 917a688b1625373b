#include "picture_files.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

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

// The largest size a desktop draws a window icon at, and the largest an icon's directory names.
constexpr QSize LargestWindowIcon(256, 256);

// Little- and big-endian numbers at a place that the caller has checked lies within the bytes.
quint16 le16(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.data() + at); }
quint32 le32(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); }
quint32 be32(QByteArrayView bytes, qsizetype at) { return qFromBigEndian<quint32>(bytes.data() + at); }

// The format of a picture file by its first bytes, so that Qt need not load each of its image
// plugins to ask whether the file is theirs. Empty for a rarer kind, which Qt then recognises itself.
QByteArray formatOf(QByteArrayView head) {
    struct Signature {
        QByteArrayView start;
        const char* format;
    };
    static const Signature signatures[] = {
        {"BM", "bmp"},
        {"\x89PNG\r\n\x1a\n", "png"},
        {QByteArrayView("\0\0\1\0", 4), "ico"},
        {QByteArrayView("\0\0\2\0", 4), "cur"},
        {"GIF8", "gif"},
        {"\xFF\xD8\xFF", "jpeg"},
    };
    for (const Signature& signature : signatures)
        if (head.startsWith(signature.start)) return signature.format;
    return {};
}

// The bits a pixel of an image in this format takes once it is ready to draw: 32, or its own when
// more, since a deeper image keeps its depth.
qint64 drawnBits(QImage::Format format) {
    const qint64 bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return std::max<qint64>(bits, 32);
}

// An image's size and the bits a pixel of it takes ready to draw, as its file claims them or as it
// decoded; an invalid size when the file tells it only by decoding.
struct Claim {
    QSize size;
    qint64 bits = 32;
};

// Takes what the image costs from the bytes left, unless it would cost more than they or the limit
// of one image. Compared by division: the product of the sizes a file may claim overflows 64 bits.
bool takeFrom(qint64& left, const Claim& claim) {
    const qint64 line = (qint64{claim.size.width()} * claim.bits + 31) / 32 * 4;
    if (line <= 0 || claim.size.height() > std::min(left, AllocationLimit) / line) return false;
    left -= line * claim.size.height();
    return true;
}

// The size and depth an image inside an icon gives itself, which Qt decodes to whatever the
// directory says: a PNG's in its header chunk (16-bit channels decode to 64-bit pixels), a
// bitmap's in its own header (whose height counts the mask too), decoded to 32 bits.
std::optional<Claim> ownClaim(QByteArrayView image) {
    qint64 width = 0, height = 0, bits = 32;
    if (image.startsWith("\x89PNG\r\n\x1a\n")) {
        if (image.size() < 25) return std::nullopt;
        width = be32(image, 16);
        height = be32(image, 20);
        if (image[24] == 16) bits = 64;
    } else {
        if (image.size() < 12) return std::nullopt;
        width = static_cast<std::int32_t>(le32(image, 4));
        height = static_cast<std::int32_t>(le32(image, 8)) / 2;
    }
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return Claim{QSize(static_cast<int>(width), static_cast<int>(height)), bits};
}

struct IconImage {
    int index;
    qint64 offset;
    qint64 length;
    Claim claim;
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
        const std::optional<Claim> claim = ownClaim(file.sliced(offset, length));
        if (!claim) return std::nullopt;
        images.push_back({index, offset, length, *claim});
    }
    std::vector<IconImage> inFileOrder = images;
    std::sort(inFileOrder.begin(), inFileOrder.end(),
              [](const IconImage& a, const IconImage& b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < inFileOrder.size(); ++i)
        if (inFileOrder[i - 1].offset + inFileOrder[i - 1].length > inFileOrder[i].offset) return std::nullopt;
    return images;
}

bool fitsWindowIcon(QSize size) {
    return size.width() <= LargestWindowIcon.width() && size.height() <= LargestWindowIcon.height();
}

// An image of the file that is decoded: the one controls show, and those a window icon shows.
struct Wanted {
    int index; // in an icon's directory; -1 for the only image of another file
    Claim claim;
    bool shown;
    bool forWindow;
};

// The images of an icon that are decoded: its largest, which controls show, and the first of each
// distinct size that a window icon may take. The others are never needed; the small ones are read
// now, whether or not a form takes the picture for its icon, so that a broken one is found at load.
std::vector<Wanted> wantedOfIcon(const std::vector<IconImage>& directory) {
    std::vector<IconImage> distinct;
    for (const IconImage& image : directory)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const IconImage& kept) { return kept.claim.size == image.claim.size; }))
            distinct.push_back(image);
    const auto area = [](const IconImage& image) {
        return qint64{image.claim.size.width()} * image.claim.size.height();
    };
    const auto largest = std::max_element(distinct.begin(), distinct.end(),
                                          [&](const IconImage& a, const IconImage& b) { return area(a) < area(b); });
    std::vector<Wanted> wanted;
    for (auto image = distinct.begin(); image != distinct.end(); ++image) {
        const bool forWindow = fitsWindowIcon(image->claim.size);
        if (image == largest || forWindow) wanted.push_back({image->index, image->claim, image == largest, forWindow});
    }
    return wanted;
}

// Converted once to a format the window draws as it is, so that no paint converts it again: opaque
// pixels unchanged, translucent ones premultiplied as drawing would premultiply them.
void makeDrawable(QImage& image) {
    if (image.depth() <= 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

std::shared_ptr<PictureData> readPictureFile(QIODevice& device) {
    QImageReader::setAllocationLimit(ImageAllocationLimitMB); // process-wide; in force before any picture is read

    // A file larger than the limit cannot unpack within it.
    QBuffer file;
    file.setData(device.read(AllocationLimit + 1));
    if (file.size() > AllocationLimit) return nullptr;
    file.open(QIODevice::ReadOnly);
    const QByteArray known = formatOf(file.data());
    QImageReader reader(&file, known);
    reader.setAutoDetectImageFormat(known.isEmpty());
    const QByteArray format = known.isEmpty() ? reader.format() : known;

    std::vector<Wanted> wanted;
    if (format == "ico" || format == "cur") {
        const std::optional<std::vector<IconImage>> directory = iconDirectory(file.data());
        if (!directory) return nullptr;
        wanted = wantedOfIcon(*directory);
    } else {
        // The first image only: the frames of an animation are no sizes of one picture.
        wanted.push_back({-1, {reader.size(), drawnBits(reader.imageFormat())}, true, false});
    }

    // Each image is weighed before anything is decoded, by what it claims, and again once decoded.
    const qint64 budget = std::max(UnpackedAtLeast, UnpackedPerFileByte * file.size());
    qint64 left = budget;
    for (const Wanted& image : wanted)
        if (image.claim.size.isValid() && !takeFrom(left, image.claim)) return nullptr;
    left = budget;
    auto data = std::make_shared<PictureData>();
    for (const Wanted& image : wanted) {
        if (image.index >= 0 && !reader.jumpToImage(image.index)) return nullptr;
        QImage decoded = reader.read();
        if (decoded.isNull() || !takeFrom(left, {decoded.size(), drawnBits(decoded.format())})) return nullptr;
        if (image.shown) {
            makeDrawable(decoded);
            data->image = decoded;
        }
        if (image.forWindow) data->sizes.push_back(decoded);
    }
    if (data->sizes.empty())
        data->sizes.push_back(
            fitsWindowIcon(data->image.size())
                ? data->image
                : data->image.scaled(LargestWindowIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return data;
}

} // namespace forms::detail
