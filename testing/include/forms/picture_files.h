#pragma once
// Picture files for tests, byte by byte and without the runtime: bitmaps written, sound ones of each
// kind the format knows, whose every pixel a test can predict, and broken ones, each with the reason
// a loader should give; and bitmaps and icons read as stored, to compare the screen with them.

#include <forms/forms.h>
#include <forms/testing.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace forms::testing {

struct BitmapKind {
    const char* name;
    int width;
    int height;
    int bits;               // 1, 4, 8, 24 or 32
    bool runs = false;      // compressed in runs: 8 bits (RLE8) or 4 bits (RLE4)
    bool oldHeader = false; // the 12-byte header with three-byte colours
    bool topDown = false;   // rows stored from the top, by a negative height
};

// A sound file of the kind. Indexed pixels come in runs of three along each row, so that runs
// compress them; the first three pixels of each compressed row are stored one by one.
std::vector<std::uint8_t> bitmapBytes(const BitmapKind& kind);
// The colour the file gives the pixel (x, y), counted from the top left.
Color bitmapColor(const BitmapKind& kind, int x, int y);

// A 24-bit file whose pixels the function gives, counted from the top left.
std::vector<std::uint8_t> bitmapOf(int width, int height, const std::function<Color(int x, int y)>& colorAt);

// Every kind the tests read: each depth, both kinds of runs, the old header, rows top down.
std::vector<BitmapKind> soundBitmapKinds();

struct BrokenFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string reason; // what the report says after "not a picture"
};

// Broken and hostile files: a cut header, absurd sizes, a colour table or pixels past the end,
// runs that leave the picture, and files that are no bitmap at all.
std::vector<BrokenFile> brokenBitmapFiles();

// A PNG of 8-bit RGB rows of one colour, written here rather than by Qt: its header may claim any
// size, and its rows pack as tightly as deflate can (near 1000 to 1). Only the first rowsWritten
// rows are stored (all of them unless given), so that a few bytes may claim a huge picture.
std::vector<std::uint8_t> pngOfOneColour(int width, int height, Color colour, int rowsWritten = -1);

// An icon file holding the images (PNGs, or bitmaps with their masks) one after the other behind
// its directory, whose entries give each image's size as the image itself gives it.
std::vector<std::uint8_t> iconOf(const std::vector<std::vector<std::uint8_t>>& images);

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

// An uncompressed bitmap of up to 8 bits a pixel, or of 24, as stored: rows bottom up, padded to
// four bytes.
struct StoredBitmap {
    std::vector<std::uint8_t> bytes;

    std::uint32_t field(std::size_t offset, int size) const;
    int width() const;
    int height() const;
    int bits() const;
    std::uint32_t compression() const;
    std::uint32_t pixelOffset() const;
    int index(int x, int y) const; // the colour table entry of (x, y), counted from the top left
    Color color(int x, int y) const;
};

// An icon file as stored: its directory, and each image with its own header, colour table, colour
// pixels and transparency mask.
struct StoredIcon {
    struct Image {
        int width = 0;
        int height = 0;
        int bits = 0;
        int headerHeight = 0;          // colour pixels and mask stacked: twice the height
        std::size_t bytes = 0;         // as the directory gives it
        std::size_t expectedBytes = 0; // header, table, pixels and mask of that size and depth
        std::vector<Color> colours;    // the colour table
        std::vector<int> indexes;      // from the top left, row by row
        std::vector<bool> transparent; // the mask, likewise
        Color color(int x, int y) const { return colours.at(static_cast<std::size_t>(indexes.at(y * width + x))); }
        bool clear(int x, int y) const { return transparent.at(static_cast<std::size_t>(y * width + x)); }
    };
    int type = 0; // 1 for an icon
    std::vector<Image> images;
};

// Reads an icon of 4-bit images; fails the test where the file is shorter than its directory says.
StoredIcon readIcon(const std::vector<std::uint8_t>& bytes);

// What every form icon of the suite is: 1078 bytes, an icon of two 4-bit images, 32 x 32 and
// 16 x 16, each with the sixteen palette colours as its colour table and a mask that leaves some of
// it transparent and clears the colour pixels there.
void expectFormIconFile(const std::vector<std::uint8_t>& bytes);

// The form's window shows the icon's two images: the file's colours wherever its mask is opaque.
void expectWindowShowsIcon(Driver& d, const Form& form, const StoredIcon& icon);

} // namespace forms::testing
