// EncodeJpeg: a 32-bit top-down picture written as a JPEG file through the imaging component's
// encoder for "image/jpeg".
#pragma once

#include <windows.h>

namespace cinora {

// True only when the encoder wrote the whole file: a missing encoder, any refused step or a
// short write is false (a partial file is then removed, so no caller names it).
bool EncodeJpeg(const BYTE* pixels, const WCHAR* path, int width, int height);

}  // namespace cinora
