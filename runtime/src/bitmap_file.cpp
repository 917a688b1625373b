// What a BMP file must hold before its pixels are decoded: a whole header, a colour table and
// pixels inside the file, and runs that stay inside their picture.

#include "bitmap_file.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

namespace forms::detail {

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr int CoreHeaderSize = 12; // the oldest header: 16-bit sizes, three-byte colours
constexpr int InfoHeaderSize = 40;

enum Compression : std::uint32_t { Uncompressed = 0, Runs8 = 1, Runs4 = 2, BitFields = 3 };

std::uint32_t field(const QByteArray& bytes, int at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Walks the runs of a compressed picture without decoding them: every run and jump must stay in the
// picture, and the runs must reach its end. Each step reads at least two bytes, so the walk ends.
std::optional<std::string> runsFault(QIODevice& file, qint64 start, qint64 width, qint64 height, int bits) {
    if (!file.seek(start)) return "its pixels start past the end of the file";
    const auto next = [&file](int count) {
        const QByteArray bytes = file.read(count);
        return bytes.size() == count ? std::optional<QByteArray>(bytes) : std::nullopt;
    };
    const std::string truncated = "its runs end before its last row";
    qint64 x = 0;
    qint64 y = 0;
    for (;;) {
        const auto code = next(2);
        if (!code) return y >= height ? std::nullopt : std::optional<std::string>(truncated);
        const int count = static_cast<unsigned char>((*code)[0]);
        const int value = static_cast<unsigned char>((*code)[1]);
        if (count > 0 || value > 2) {
            // A run of one colour, or (after a zero) value pixels given one by one, padded to an even length.
            const qint64 pixels = count > 0 ? count : value;
            if (y >= height) return "a run lies below its last row";
            if (x + pixels > width) return "a run goes past the end of its row";
            x += pixels;
            if (count == 0) {
                const qint64 bytes = bits == 8 ? pixels : (pixels + 1) / 2;
                if (file.skip(bytes + bytes % 2) != bytes + bytes % 2) return truncated;
            }
        } else if (value == 0) { // the end of a row
            x = 0;
            ++y;
        } else if (value == 1) { // the end of the picture
            return std::nullopt;
        } else { // a jump to the right and down
            const auto jump = next(2);
            if (!jump) return truncated;
            x += static_cast<unsigned char>((*jump)[0]);
            y += static_cast<unsigned char>((*jump)[1]);
            if (x > width || y > height) return "a jump leads out of the picture";
        }
    }
}

std::optional<std::string> fault(QIODevice& file) {
    const qint64 size = file.size();
    const QByteArray head = file.read(FileHeaderSize + InfoHeaderSize);
    if (!head.startsWith("BM")) return std::nullopt;
    if (head.size() < FileHeaderSize + 4) return "the file ends inside its header";
    const qint64 headerSize = field(head, 14, 4);
    if (headerSize != CoreHeaderSize && headerSize < InfoHeaderSize) return "its header is of no known kind";
    // From here on the bytes read hold the whole header, or its first 40 bytes.
    if (FileHeaderSize + headerSize > size) return "the file ends inside its header";

    const bool core = headerSize == CoreHeaderSize;
    // The newer headers' sizes are signed: a negative height stores the rows top down.
    const qint64 width = core ? qint64(field(head, 18, 2)) : qint64(static_cast<std::int32_t>(field(head, 18, 4)));
    const qint64 height = core ? qint64(field(head, 20, 2)) : qint64(static_cast<std::int32_t>(field(head, 22, 4)));
    const int bits = static_cast<int>(field(head, core ? 24 : 28, 2));
    const std::uint32_t compression = core ? Uncompressed : field(head, 30, 4);
    const std::uint32_t coloursUsed = core ? 0 : field(head, 46, 4);
    if (width <= 0 || height == 0) return "it has no pixels";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "its pixels have " + std::to_string(bits) + " bits, a number no bitmap uses";
    const bool runs = compression == Runs8 || compression == Runs4;
    if (!(compression == Uncompressed || (compression == Runs8 && bits == 8) || (compression == Runs4 && bits == 4) ||
          (compression == BitFields && (bits == 16 || bits == 32))))
        return "its compression does not fit its pixels";
    if (runs && height < 0) return "its runs are stored top down, which the format does not allow";

    // The colour table follows the header (and, in the older layout, the masks of bit fields).
    const qint64 tableStart =
        FileHeaderSize + headerSize + (compression == BitFields && headerSize == InfoHeaderSize ? 12 : 0);
    qint64 tableEnd = tableStart;
    if (bits <= 8) {
        const qint64 colours = coloursUsed ? coloursUsed : qint64(1) << bits;
        if (colours > 256) return "its colour table holds more than 256 colours";
        tableEnd += colours * (core ? 3 : 4);
    }
    if (tableEnd > size) return "its colour table runs past the end of the file";
    const qint64 offset = field(head, 10, 4);
    const qint64 pixels = offset == 0 ? tableEnd : offset;
    if (pixels < tableStart) return "its pixels start inside its header";
    if (pixels > size) return "its pixels start past the end of the file";

    const qint64 rows = height < 0 ? -height : height;
    if (runs) return runsFault(file, pixels, width, rows, bits);
    // Rows are padded to four bytes; compared by division, since the product of absurd sizes overflows.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    if (rows > (size - pixels) / stride) return "the file ends before its pixels do";
    return std::nullopt;
}

} // namespace

std::optional<std::string> bitmapFault(QIODevice& file) {
    file.seek(0);
    auto found = fault(file);
    file.seek(0);
    return found;
}

} // namespace forms::detail
