// EncodeJpeg: a 32-bit top-down picture written as a JPEG file through the imaging component's
// encoder for "image/jpeg", pushed whole or a band of rows at a time.
#pragma once

#include <windows.h>

#include <functional>

namespace cinora {

// The rows pushed at a time by EncodeJpegInBands: one row of the encoder's 16 x 16 blocks, small
// enough that a band of a 1280-pixel frame stays in the cache between filling and compressing.
inline constexpr int kJpegBandRows = 16;

// Fills rowCount rows of the picture from row `top` on into `rows`: 4 x width bytes a row
// (blue, green, red, unused), top-down.
using FillJpegRows = std::function<void(int top, int rowCount, BYTE* rows)>;

// True only when the encoder wrote the whole file: a missing encoder, any refused step or a
// short write is false (a partial file is then removed, so no caller names it).
bool EncodeJpeg(const BYTE* pixels, const WCHAR* path, int width, int height);

// The same file from a picture made a band at a time: `fill` is called for each band of
// kJpegBandRows rows (fewer at the bottom), top to bottom, and the band is pushed before the
// next is made, so the picture is never held whole.
bool EncodeJpegInBands(const FillJpegRows& fill, const WCHAR* path, int width, int height);

}  // namespace cinora
