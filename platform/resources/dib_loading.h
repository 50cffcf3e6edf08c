// Bitmaps from packed DIBs (a BITMAPINFO with its colour table, then the bits), as bitmap
// resources and .bmp files hold them: checked against the bytes available, then made into a
// DDB in the display layout or a DIB section of the picture's own layout.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>

namespace nemar::resources {

// `bits` may lie apart from the header (a .bmp's bfOffBits); null means right after the colour
// table. NULL with ERROR_INVALID_DATA when the bytes do not hold the whole picture.
HBITMAP BitmapFromDib(const std::uint8_t* info, std::size_t infoBytes, const std::uint8_t* bits,
                      std::size_t bitsBytes, bool dibSection);

// The same for a packed DIB whose bits follow its header.
HBITMAP BitmapFromPackedDib(const std::uint8_t* data, std::size_t size, bool dibSection);

// A .bmp file's bytes (BITMAPFILEHEADER first).
HBITMAP BitmapFromBmpFile(const std::uint8_t* data, std::size_t size, bool dibSection);

}  // namespace nemar::resources
