// The codec descriptions GetInstalledDecoders and GetInstalledEncoders hand out: one
// CoTaskMemAlloc block of ImageCodecInfo records followed by their strings.
#pragma once

#include <imagingapi.h>

namespace nemar::imaging {

HRESULT InstalledDecoders(UINT* count, ImageCodecInfo** decoders) noexcept;
HRESULT InstalledEncoders(UINT* count, ImageCodecInfo** encoders) noexcept;

}  // namespace nemar::imaging
