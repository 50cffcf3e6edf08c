// The ".mmo" memo form of QvEvl.dll: a PNG stream of a picture's colours (libpng's simplified
// interface, which reports damaged streams as errors rather than by long jumps).
#pragma once

#include "pfl_format.h"

namespace qvevl {

// A 24-bit picture of a PNG stream; nullopt for a damaged stream or one larger than kMaxSide.
std::optional<PlainPicture> DecodePng(const std::uint8_t* bytes, std::size_t size);
// The PNG stream of the picture's colours (8-bit RGB); empty on failure.
std::vector<std::uint8_t> EncodePng(const PlainPicture& picture);

}  // namespace qvevl
