#pragma once
// Bitmap files written byte by byte for tests: sound ones of each kind the format knows, whose
// every pixel a test can predict, and broken ones, each with the reason a loader should give.

#include <forms/forms.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace forms::testing {

struct BitmapKind {
    const char* name;
    int width;
    int height;
    int bits;             // 1, 4, 8, 24 or 32
    bool runs = false;    // compressed in runs: 8 bits (RLE8) or 4 bits (RLE4)
    bool oldHeader = false; // the 12-byte header with three-byte colours
    bool topDown = false;   // rows stored from the top, by a negative height
};

// A sound file of the kind. Indexed pixels come in runs of three along each row, so that runs
// compress them; the first three pixels of each compressed row are stored one by one.
std::vector<std::uint8_t> bitmapBytes(const BitmapKind& kind);
// The colour the file gives the pixel (x, y), counted from the top left.
Color bitmapColor(const BitmapKind& kind, int x, int y);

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

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace forms::testing
