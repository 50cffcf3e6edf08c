// The embedded preview of a raw camera file (also DNG), through LibRaw: a JPEG as the camera
// stored it, or a bitmap preview as a binary PPM (P6, or P5 for grey) of 8-bit samples.
#pragma once

#include <windef.h>

namespace pictora {

// A block from malloc with the encoded preview, its length in *size; null when the file cannot
// be read, has no preview, or stores it as raw samples (which no decoder here reads). The
// caller frees it with free.
void* GetRawPreview(const WCHAR* path, UINT* size);

}  // namespace pictora
