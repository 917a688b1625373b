#pragma once
// Reading picture files, which are the user's and may claim far more than they hold: what a file
// costs to load is bounded by what it really holds and by what the program shows of it, not by what
// its headers say.

#include "picture_data.h"

#include <memory>

class QIODevice;

namespace forms::detail {

// The most Qt's image readers may allocate for one image, in megabytes: a picture of 16 megapixels
// at 32 bits, a photograph, far beyond what the suite's windows show. It is the bound of the image a
// picture shows, and again of what reading it may take beside that.
inline constexpr int ImageAllocationLimitMB = 64;

// The picture a file holds: the first image of a bitmap, the largest of an icon, ready to draw; and
// the sizes a window icon may take. Null when the file is no picture, claims more than it holds
// (images, or bytes beyond its end), or would unpack beyond its bound, which is known before anything
// is decoded. A bitmap's own rows and runs are checked before, by bitmapFault.
std::shared_ptr<PictureData> readPictureFile(QIODevice& device);

} // namespace forms::detail
