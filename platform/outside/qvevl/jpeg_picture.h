// The ".jpg" entries of QvEvl.dll's containers, decoded with libjpeg (turbo).
#pragma once

#include "pfl_format.h"

namespace qvevl {

// A 24-bit picture of a JPEG stream; nullopt for a damaged stream or one larger than kMaxSide.
std::optional<PlainPicture> DecodeJpeg(const std::uint8_t* bytes, std::size_t size);

}  // namespace qvevl
