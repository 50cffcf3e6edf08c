// LibRaw behind a header of plain C++ types: LibRaw's own integer types clash with the
// platform's, so no file includes both.
#pragma once

#include <cstddef>

namespace pictora {

// The embedded preview of the raw camera file in `bytes`, as a block from malloc (a JPEG, or a
// binary PPM for an 8-bit bitmap preview) with its length in *size; null otherwise.
void* ExtractRawPreview(const unsigned char* bytes, std::size_t length, std::size_t* size);

}  // namespace pictora
