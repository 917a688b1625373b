#pragma once
// What a BMP file must hold before its pixels are decoded. Qt's reader takes a file whose pixels
// run past its end, or whose runs leave their rows, and fills in what is missing; a user who picked
// a broken file should hear that it is broken instead.

#include <optional>
#include <string>

class QIODevice;

namespace forms::detail {

// Why the BMP file on the device cannot be a picture, or nothing when it is sound or no BMP file at
// all. Reads from the start of the device and leaves it there; allocates nothing that grows with
// the sizes the file claims.
std::optional<std::string> bitmapFault(QIODevice& file);

} // namespace forms::detail
