// Plain BMP files for QvEvl.dll and pflpack: reading the 24- and 32-bit files that the artwork
// tool and the tools write, and writing the standard 24-bit form. No window system.
#pragma once

#include "pfl_format.h"

namespace qvevl {

// A BMP file of 24 bits, or of 32 bits whose fourth byte becomes the alpha plane (with
// `premultiplied`, the colours are divided by it again, as the artwork tool writes them).
// Bottom-up and top-down rows; nullopt for anything else or a damaged file.
std::optional<PlainPicture> DecodeBmp(const std::uint8_t* bytes, std::size_t size,
                                      bool premultiplied);
// A standard 24-bit bottom-up BMP file of the picture's colours.
std::vector<std::uint8_t> EncodeBmp(const PlainPicture& picture);

}  // namespace qvevl
