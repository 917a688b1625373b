#pragma once
// Reading picture files, which are the user's and may claim far more than they hold: what a file
// costs to load is bounded by what it really holds, not by what its headers say.

#include <QImage>

#include <vector>

class QIODevice;

namespace forms::detail {

// The most Qt's image readers may allocate for one image, in megabytes: a picture of 16 megapixels
// at 32 bits, a photograph, far beyond what the suite's windows show.
inline constexpr int ImageAllocationLimitMB = 64;

// The images of a picture file: the first image of a bitmap, each distinct size of an icon once
// (the first its directory lists). Empty when the file is no picture, claims more than it holds
// (images, or bytes beyond its end), or would unpack beyond its bound. A bitmap's own rows and runs
// are checked before, by bitmapFault.
std::vector<QImage> readPictureFile(QIODevice& device);

} // namespace forms::detail
