// MPO stereo files: two JPEG views one after the other. LoadMPOFile decodes both and puts them
// side by side (left view left) into a picture twice as wide as a view of w x h;
// LoadMPOFile2 decodes the first view alone into w x h. With fit 1 the box is fitted to the
// first view keeping its aspect ratio. Failures trace "LoadMPOFile Error n" (or
// "LoadMPOFile2 Error n") and leave the object empty.
#pragma once

#include "image_object.h"

#include <cstdint>
#include <span>

namespace pictora {

BOOL LoadMPOFile(CPhotoImage* target, const WCHAR* path, UINT w, UINT h, BYTE fit);
BOOL LoadMPOFile2(CPhotoImage* target, const WCHAR* path, UINT w, UINT h, BYTE fit);

// The offset of the second view: the second 4-byte-aligned word FF D8 FF E1 (a JPEG start
// directly followed by an APP1 marker); 0 when the file has fewer than two.
std::size_t FindSecondView(std::span<const std::uint8_t> file);

}  // namespace pictora
