// Bitmap files for tests, written field by field.

#include <forms/picture_files.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace forms::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fields of the next header lie this far into the file, so its own size is at 14, the width at 18,
// the height at 22 and the depth at 28.
constexpr std::size_t FileHeaderSize = 14;

// Lowest byte first, as bitmaps and icons store numbers: 40 in four bytes becomes 40, 0, 0, 0. A
// negative number converted to unsigned comes out in two's complement.
void put(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Overwrites in place and doesn't grow the vector, so at + size must not exceed its length.
void set(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// 2 colours for 1 bit, 16 for 4 bits and also for 8, none for direct colour. pixelIndex() divides
// by this count, so it must not be called for depths above 8.
int colourCount(const BitmapKind& kind) { return kind.bits <= 8 ? std::min(1 << kind.bits, 16) : 0; }

// The palette entries and direct colours: channels that differ from pixel to pixel.
Color tableColor(int index) {
    // Red is in the lowest byte, then green, then blue. Index 0 gives 20, 40, 90 and index 1 gives
    // 87, 191, 119.
    return static_cast<Color>((index * 67 + 20) % 256 | (index * 151 + 40) % 256 << 8 | (index * 29 + 90) % 256 << 16);
}

// Three neighbours share an index, which gives putRuns() something to join, and each row starts
// one index further on, so rows swapped or stored upside down show.
int pixelIndex(const BitmapKind& kind, int x, int y) { return (x / 3 + y) % colourCount(kind); }

// A row of indexes in runs: the first three one by one, then runs of equal indexes.
void putRuns(Bytes& bytes, const std::vector<int>& row, int bits) {
    std::size_t x = 0;
    if (row.size() >= 3) {
        // A zero and a count of 3 or more announce pixels given one by one; 0, 1 and 2 after a
        // zero are the format's escapes, so shorter rows skip this. Such pixels must fill an even
        // number of bytes: three 8-bit indexes get a zero added, while 4-bit indexes 1, 2, 3 pack
        // into 0x12 and 0x30, which is even already.
        bytes.insert(bytes.end(), {0, 3});
        if (bits == 8)
            bytes.insert(bytes.end(), {std::uint8_t(row[0]), std::uint8_t(row[1]), std::uint8_t(row[2]), 0});
        else
            bytes.insert(bytes.end(), {std::uint8_t(row[0] << 4 | row[1]), std::uint8_t(row[2] << 4)});
        x = 3;
    }
    while (x < row.size()) {
        std::size_t run = 1;
        while (x + run < row.size() && row[x + run] == row[x] && run < 255) ++run;
        bytes.push_back(static_cast<std::uint8_t>(run));
        // A 4-bit run alternates between the two halves of its byte, so both hold the same index:
        // 5 is written as 0x55. The length is one byte, hence the limit of 255 above.
        bytes.push_back(static_cast<std::uint8_t>(bits == 8 ? row[x] : row[x] << 4 | row[x]));
        x += run;
    }
}

// colorAt is asked for 24 and 32 bits; the indexed depths take pixelIndex() instead, so a drawing
// passed with such a kind would be ignored.
Bytes pixelBytes(const BitmapKind& kind, const std::function<Color(int, int)>& colorAt) {
    Bytes bytes;
    for (int stored = 0; stored < kind.height; ++stored) {
        // Bitmaps store the bottom row first unless they are top down: with a height of 7, stored
        // row 0 is y 6.
        const int y = kind.topDown ? stored : kind.height - 1 - stored;
        if (kind.runs) {
            std::vector<int> row;
            for (int x = 0; x < kind.width; ++x) row.push_back(pixelIndex(kind, x, y));
            putRuns(bytes, row, kind.bits);
            // 0, 0 ends a row and 0, 1 ends the picture, so the last row gets the latter alone.
            // Rows of runs are not padded to four bytes, which is why the rest is skipped.
            bytes.insert(bytes.end(), {0, std::uint8_t(stored == kind.height - 1 ? 1 : 0)});
            continue;
        }
        // Padding is measured from the start of the row: 11 pixels of 24 bits take 33 bytes and
        // are filled up to 36.
        const std::size_t start = bytes.size();
        if (kind.bits <= 8) {
            std::uint32_t bitsHeld = 0;
            int count = 0;
            for (int x = 0; x < kind.width; ++x) {
                // The leftmost pixel ends up in the highest bits. Depths of 1, 4 and 8 divide 8,
                // so count meets 8 exactly.
                bitsHeld = bitsHeld << kind.bits | pixelIndex(kind, x, y);
                count += kind.bits;
                if (count == 8) {
                    bytes.push_back(static_cast<std::uint8_t>(bitsHeld));
                    bitsHeld = 0;
                    count = 0;
                }
            }
            // The last pixels of a row move up to the high end of their byte: a 21 pixel row of 1
            // bit leaves 5 bits, shifted by 3.
            if (count > 0) bytes.push_back(static_cast<std::uint8_t>(bitsHeld << (8 - count)));
        } else {
            for (int x = 0; x < kind.width; ++x) {
                const Color color = colorAt(x, y);
                // The file wants blue, green, red, the reverse of the order in Color; at 32 bits a
                // fourth byte of zero follows.
                bytes.insert(bytes.end(), {std::uint8_t(color >> 16), std::uint8_t(color >> 8), std::uint8_t(color)});
                if (kind.bits == 32) bytes.push_back(0);
            }
        }
        while ((bytes.size() - start) % 4 != 0) bytes.push_back(0);
    }
    return bytes;
}

// Breaks a sound file by setting one of its fields.
Bytes withField(Bytes bytes, std::size_t at, std::uint32_t value, int size = 4) {
    set(bytes, at, value, size);
    return bytes;
}

// A compressed 16 x 8 file whose runs are the given ones.
Bytes withRuns(const Bytes& runs, bool topDown = false) {
    const BitmapKind kind{"Runs8", 16, 8, 8, true, false, topDown};
    Bytes bytes = bitmapBytes(kind);
    // Two bytes of the offset are enough here: 14 + 40 + 16 table entries of 4 bytes make 118.
    // Everything from there on is replaced by the given runs, and the file size at 2 is set to
    // match.
    const std::size_t pixels = bytes[10] | bytes[11] << 8;
    bytes.resize(pixels);
    bytes.insert(bytes.end(), runs.begin(), runs.end());
    set(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    return bytes;
}

} // namespace

// The colour a reader should find at x, y. It shares pixelIndex() and tableColor() with the code
// that writes the file, so a change to either pattern reaches both.
Color bitmapColor(const BitmapKind& kind, int x, int y) {
    if (kind.bits <= 8) return tableColor(pixelIndex(kind, x, y));
    return static_cast<Color>((x * 29 + y * 3) % 256 | (y * 47) % 256 << 8 | (x * 11 + y * 13) % 256 << 16);
}

namespace {
// Builds the table and the header first, because the pixels' offset in the file header depends on
// the length of both.
Bytes assembled(const BitmapKind& kind, const Bytes& pixels) {
    Bytes table;
    for (int i = 0; i < colourCount(kind); ++i) {
        const Color color = tableColor(i);
        table.insert(table.end(), {std::uint8_t(color >> 16), std::uint8_t(color >> 8), std::uint8_t(color)});
        // Entries have three bytes with the old header and four with the newer one.
        if (!kind.oldHeader) table.push_back(0);
    }
    Bytes header;
    if (kind.oldHeader) {
        // The old header is 12 bytes long, with sizes of two bytes and no fields for compression
        // or table length.
        put(header, 12, 4);
        put(header, kind.width, 2);
        put(header, kind.height, 2);
        put(header, 1, 2);
        put(header, kind.bits, 2);
    } else {
        put(header, 40, 4);
        put(header, kind.width, 4);
        // A negative height marks rows stored from the top; pixelBytes() must have written them in
        // that order.
        put(header, static_cast<std::uint32_t>(kind.topDown ? -kind.height : kind.height), 4);
        put(header, 1, 2);
        put(header, kind.bits, 2);
        // 0 is plain pixels, 1 runs of 8-bit indexes, 2 runs of 4-bit ones.
        put(header, kind.runs ? (kind.bits == 8 ? 1 : 2) : 0, 4);
        put(header, static_cast<std::uint32_t>(pixels.size()), 4);
        put(header, 2835, 4); // 72 pixels an inch, as most writers put it
        put(header, 2835, 4);
        // The 8-bit table is shorter than the depth allows, so it says how long it is.
        put(header, kind.bits == 8 ? colourCount(kind) : 0, 4);
        put(header, 0, 4);
    }
    const std::size_t offset = FileHeaderSize + header.size() + table.size();
    Bytes bytes{'B', 'M'};
    put(bytes, static_cast<std::uint32_t>(offset + pixels.size()), 4);
    put(bytes, 0, 4);
    put(bytes, static_cast<std::uint32_t>(offset), 4);
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}
} // namespace

std::vector<std::uint8_t> bitmapBytes(const BitmapKind& kind) {
    return assembled(kind, pixelBytes(kind, [&kind](int x, int y) { return bitmapColor(kind, x, y); }));
}

std::vector<std::uint8_t> bitmapOf(int width, int height, const std::function<Color(int, int)>& colorAt) {
    // 24 bits need no table, so the drawing may use as many colours as it likes.
    const BitmapKind kind{"Drawn", width, height, 24};
    return assembled(kind, pixelBytes(kind, colorAt));
}

// The widths leave rows that don't end on four bytes where the depth allows it: 21 pixels of 1 bit
// take 3 bytes, 13 of 4 bits take 7, 17 of 8 bits take 17. Rows of 32 bits always fit.
std::vector<BitmapKind> soundBitmapKinds() {
    return {
        {"OneBit", 21, 7, 1},
        {"FourBits", 13, 9, 4},
        {"EightBits", 17, 6, 8},
        {"TwentyFourBits", 11, 5, 24},
        {"ThirtyTwoBits", 7, 4, 32},
        {"Runs8", 19, 6, 8, true},
        {"Runs4", 14, 5, 4, true},
        {"OldHeader", 9, 4, 4, false, true},
        {"TopDown", 10, 6, 24, false, false, true},
    };
}

std::vector<BrokenFile> brokenBitmapFiles() {
    // 246 bytes: pixels start at 118 and fill 8 rows of 16. The offsets changed below are 10 for
    // the pixels' start, 14 header size, 18 width, 22 height, 28 depth, 30 compression and 46
    // table length. withField() works on a copy, so this one stays whole for the next case. The
    // height 0x80000000 is the lowest 32-bit number, whose positive counterpart doesn't fit an
    // int.
    const Bytes sound = bitmapBytes({"EightBits", 16, 8, 8});
    // The runs are judged against the 16 x 8 picture of withRuns(): 200 pixels overrun a row of
    // 16, 0, 10 promises ten pixels where three follow, and eight pairs of 0, 0 use up all eight
    // rows before a last run of 4.
    const std::string cutRuns = "its runs end before its last row";
    return {
        {"Empty", {}, ""},
        {"Text", {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'}, ""},
        {"CutInItsFileHeader", Bytes(sound.begin(), sound.begin() + 10), "the file ends inside its header"},
        {"CutInItsHeader", Bytes(sound.begin(), sound.begin() + 30), "the file ends inside its header"},
        {"HeaderOfNoKind", withField(sound, 14, 20), "its header is of no known kind"},
        {"AbsurdSize", withField(withField(sound, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF),
         "the file ends before its pixels do"},
        {"AbsurdHeightTopDown", withField(sound, 22, 0x80000000), "the file ends before its pixels do"},
        {"NoWidth", withField(sound, 18, 0), "it has no pixels"},
        {"SevenBits", withField(sound, 28, 7, 2), "its pixels have 7 bits, a number no bitmap uses"},
        {"RunsOfAnotherDepth", withField(sound, 30, 2), "its compression does not fit its pixels"},
        {"ColourTablePastTheEnd", withField(sound, 46, 256), "its colour table runs past the end of the file"},
        {"ColourTableOfMillions", withField(sound, 46, 0x10000000), "its colour table holds more than 256 colours"},
        {"PixelsPastTheEnd", withField(sound, 10, 0x7FFFFFF0), "its pixels start past the end of the file"},
        {"PixelsInsideTheHeader", withField(sound, 10, 20), "its pixels start inside its header"},
        {"PixelsCutShort", Bytes(sound.begin(), sound.end() - 8), "the file ends before its pixels do"},
        {"RunPastItsRow", withRuns({200, 5, 0, 1}), "a run goes past the end of its row"},
        {"JumpOutOfThePicture", withRuns({0, 2, 250, 250, 0, 1}), "a jump leads out of the picture"},
        {"RunsCutShort", withRuns({16, 1, 0, 0, 16, 2}), cutRuns},
        {"PixelsOneByOneCutShort", withRuns({0, 10, 1, 2, 3}), cutRuns},
        {"RunBelowTheLastRow", withRuns({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1}),
         "a run lies below its last row"},
        {"RunsTopDown", withRuns({16, 1, 0, 1}, true), "its runs are stored top down, which the format does not allow"},
    };
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that can't be opened gives an empty vector, the same as an empty file.
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

namespace {
// The reverse of put(), starting from the highest byte. at() throws when a field lies past the
// end, so a short file can't be read beyond its bytes.
std::uint32_t fieldOf(const Bytes& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(offset + i);
    return value;
}

// Turns blue, green, red into a Color. Table entries and 24-bit pixels share this order, so
// StoredBitmap::color() uses it for both.
Color tableEntry(const Bytes& bytes, std::size_t at) {
    return static_cast<Color>(bytes.at(at + 2) | bytes.at(at + 1) << 8 | bytes.at(at) << 16);
}

// Rounds up to whole groups of 32 bits: 9 pixels of 4 bits are 36 bits, which take 8 bytes.
std::size_t rowBytes(int width, int bits) { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }

std::uint32_t bigEndianField(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes.at(offset) << 24 | bytes.at(offset + 1) << 16 | bytes.at(offset + 2) << 8 |
                                      bytes.at(offset + 3));
}

void putBigEndian(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t crc32(const Bytes& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void putChunk(Bytes& png, const char* type, const QByteArray& data) {
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    const std::size_t typed = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBigEndian(png, crc32(png, typed));
}
} // namespace

// A negative rowsWritten writes all rows. A smaller count than height makes a file with sound
// checksums whose header promises more rows than its data holds.
std::vector<std::uint8_t> pngOfOneColour(int width, int height, Color colour, int rowsWritten) {
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits a channel, RGB, deflate, no filter, no interlace
    // For a width of 2 a row is 7 bytes: the filter, then red, green, blue twice.
    QByteArray row(1 + 3 * qsizetype{width}, 0);  // each row starts with its filter, none
    for (qsizetype x = 0; x < width; ++x) {
        row[1 + 3 * x] = static_cast<char>(colour & 0xFF);
        row[2 + 3 * x] = static_cast<char>(colour >> 8 & 0xFF);
        row[3 + 3 * x] = static_cast<char>(colour >> 16 & 0xFF);
    }
    const QByteArray rows = row.repeated(rowsWritten < 0 ? height : rowsWritten);
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR",
             QByteArray(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size())));
    putChunk(png, "IDAT", qCompress(rows, 9).mid(4)); // zlib's stream, without Qt's length before it
    putChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> iconOf(const std::vector<std::vector<std::uint8_t>>& images) {
    Bytes icon;
    put(icon, 0, 2);
    put(icon, 1, 2); // an icon, not a cursor
    put(icon, static_cast<std::uint32_t>(images.size()), 2);
    // Images follow the whole directory, 6 bytes and 16 for each entry: with two images the first
    // starts at 38.
    std::size_t offset = 6 + 16 * images.size();
    for (const Bytes& image : images) {
        // A PNG has its width at 16, after the signature and the length and type of its first
        // chunk, and its height at 20; more than 24 bytes guarantee both. Anything else is read as
        // a bitmap without file header, whose height counts the colour rows and the mask rows
        // together, hence the half.
        const bool png = image.size() > 24 && image[0] == 0x89;
        const std::uint32_t width = png ? bigEndianField(image, 16) : fieldOf(image, 4, 4);
        const std::uint32_t height = png ? bigEndianField(image, 20) : fieldOf(image, 8, 4) / 2;
        // A side has one byte in the directory, where 0 stands for 256; larger sides become 0 as
        // well.
        for (const std::uint32_t side : {width, height})
            icon.push_back(side < 256 ? static_cast<std::uint8_t>(side) : 0);
        put(icon, 0, 2);
        put(icon, 1, 2);
        put(icon, 32, 2);
        put(icon, static_cast<std::uint32_t>(image.size()), 4);
        put(icon, static_cast<std::uint32_t>(offset), 4);
        offset += image.size();
    }
    for (const Bytes& image : images) icon.insert(icon.end(), image.begin(), image.end());
    return icon;
}

std::uint32_t StoredBitmap::field(std::size_t offset, int size) const { return fieldOf(bytes, offset, size); }
int StoredBitmap::width() const { return static_cast<int>(field(18, 4)); }
int StoredBitmap::height() const { return static_cast<int>(field(22, 4)); }
int StoredBitmap::bits() const { return static_cast<int>(field(28, 2)); }
std::uint32_t StoredBitmap::compression() const { return field(30, 4); }
std::uint32_t StoredBitmap::pixelOffset() const { return field(10, 4); }

// Expects rows stored bottom up. With 4 bits, x 3 begins at bit 12: byte 1, shift 0, the low half;
// x 2 is the high half of the same byte.
int StoredBitmap::index(int x, int y) const {
    const std::size_t row = pixelOffset() + (height() - 1 - y) * rowBytes(width(), bits());
    const std::size_t bit = static_cast<std::size_t>(x) * bits();
    return bytes.at(row + bit / 8) >> (8 - bits() - bit % 8) & ((1 << bits()) - 1);
}

Color StoredBitmap::color(int x, int y) const {
    if (bits() == 24) return tableEntry(bytes, pixelOffset() + (height() - 1 - y) * rowBytes(width(), 24) + 3 * x);
    // The table follows the header, whose length is its own first field, with four bytes an entry.
    return tableEntry(bytes, 14 + field(14, 4) + 4 * index(x, y));
}

// Problems are reported as test failures and whatever was read so far is returned, so callers must
// check the number of images themselves.
StoredIcon readIcon(const std::vector<std::uint8_t>& bytes) {
    StoredIcon icon;
    if (bytes.size() < 6) {
        ADD_FAILURE() << "An icon file of " << bytes.size() << " bytes holds no directory";
        return icon;
    }
    icon.type = static_cast<int>(fieldOf(bytes, 2, 2));
    const int count = static_cast<int>(fieldOf(bytes, 4, 2));
    for (int entry = 0; entry < count; ++entry) {
        const std::size_t at = 6 + 16 * static_cast<std::size_t>(entry);
        if (at + 16 > bytes.size()) {
            ADD_FAILURE() << "The icon's directory runs past the end of the file";
            break;
        }
        StoredIcon::Image image;
        image.bytes = fieldOf(bytes, at + 8, 4);
        const std::size_t offset = fieldOf(bytes, at + 12, 4);
        // 40 bytes is the length of the header read next; a smaller image could not hold it.
        if (offset + image.bytes > bytes.size() || image.bytes < 40) {
            ADD_FAILURE() << "Image " << entry << " of the icon runs past the end of the file";
            break;
        }
        image.width = static_cast<int>(fieldOf(bytes, offset + 4, 4));
        image.headerHeight = static_cast<int>(fieldOf(bytes, offset + 8, 4));
        image.height = image.headerHeight / 2;
        image.bits = static_cast<int>(fieldOf(bytes, offset + 14, 2));
        if (image.bits != 4) {
            ADD_FAILURE() << "Image " << entry << " of the icon has " << image.bits << " bits a pixel; only 4 are read";
            // An image that can't be decoded is still added, with its sizes but without pixels, so
            // those after it keep their place in the directory.
            icon.images.push_back(image);
            continue;
        }
        const std::size_t table = offset + fieldOf(bytes, offset, 4);
        for (int i = 0; i < 16; ++i) image.colours.push_back(tableEntry(bytes, table + 4 * i));
        // Colour rows and mask rows are padded separately: 32 pixels take 16 and 4 bytes, 16
        // pixels take 8 and, rounded up from 2, 4.
        const std::size_t colourRow = rowBytes(image.width, 4);
        const std::size_t maskRow = rowBytes(image.width, 1);
        const std::size_t pixels = table + 16 * 4;
        const std::size_t mask = pixels + colourRow * image.height;
        image.expectedBytes = mask + maskRow * image.height - offset;
        // The directory's size was checked above, but the pixels read below follow from the
        // header's sizes, so their end is checked too before the reads without at().
        if (offset + image.expectedBytes > bytes.size()) {
            ADD_FAILURE() << "Image " << entry << " of the icon is cut short";
            icon.images.push_back(image);
            continue;
        }
        for (int y = 0; y < image.height; ++y) {
            // Rows are stored bottom up; pixels are appended from the top, so x, y lands at y *
            // width + x.
            const std::size_t stored = static_cast<std::size_t>(image.height - 1 - y);
            for (int x = 0; x < image.width; ++x) {
                // Two pixels share a byte, the left one in the high half. In the mask the highest
                // bit is leftmost, and a set bit means transparent.
                const std::uint8_t pair = bytes[pixels + stored * colourRow + x / 2];
                image.indexes.push_back(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
                image.transparent.push_back((bytes[mask + stored * maskRow + x / 8] >> (7 - x % 8) & 1) != 0);
            }
        }
        icon.images.push_back(image);
    }
    return icon;
}

void expectFormIconFile(const std::vector<std::uint8_t>& bytes) {
    // The directory takes 6 + 2 * 16 = 38 bytes, the 32-pixel image 40 + 64 + 512 + 128 = 744 and
    // the 16-pixel one 40 + 64 + 128 + 64 = 296.
    EXPECT_EQ(bytes.size(), 1078u);
    const StoredIcon icon = readIcon(bytes);
    EXPECT_EQ(icon.type, 1) << "an icon, not a cursor";
    ASSERT_EQ(icon.images.size(), 2u);
    std::vector<Color> palette;
    for (int n = 0; n < 16; ++n) palette.push_back(Variant(paletteColor(n)).longNumber());
    for (std::size_t i = 0; i < icon.images.size(); ++i) {
        const StoredIcon::Image& image = icon.images[i];
        const int size = i == 0 ? 32 : 16;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        EXPECT_EQ(image.headerHeight, 2 * size) << "colour pixels and mask";
        EXPECT_EQ(image.bits, 4);
        EXPECT_EQ(image.bytes, image.expectedBytes) << "the directory's size of image " << i;
        EXPECT_EQ(image.colours, palette) << "image " << i;
        const auto clear = std::count(image.transparent.begin(), image.transparent.end(), true);
        EXPECT_GT(clear, 0) << "image " << i << " has nothing transparent";
        // At least an eighth must show: 128 of 1024 pixels, or 32 of 256.
        EXPECT_GE(size * size - clear, size * size / 8) << "image " << i << " shows almost nothing";
        int showing = 0; // colour pixels under the transparent part of the mask
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.clear(x, y) && image.indexes[y * size + x] != 0) ++showing;
        EXPECT_EQ(showing, 0) << "transparent pixels of image " << i << " that are not black";
    }
}

void expectWindowShowsIcon(Driver& d, const Form& form, const StoredIcon& icon) {
    const std::vector<Snapshot> shown = d.iconImages(form);
    // Ends this function on a mismatch, since the loop pairs the two lists by position.
    ASSERT_EQ(shown.size(), icon.images.size());
    // Smallest first on the window, largest first in the file.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // With two images, shown[0] is compared with images[1], the smaller one.
        const StoredIcon::Image& image = icon.images[icon.images.size() - 1 - i];
        ASSERT_EQ(shown[i].width(), image.width);
        ASSERT_EQ(shown[i].height(), image.height);
        // Differences are counted and reported once an image rather than pixel by pixel.
        // Transparent pixels are left out, as the file's colour there is not what shows.
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (!image.clear(x, y) && shown[i].pixel(x, y) != image.color(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels of the " << image.width << "-pixel image that differ from the file";
    }
}

} // namespace forms::testing
