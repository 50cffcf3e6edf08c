// YUV 4:2:0 frames for the photo output: a picture converted in BT.601 20-bit fixed point, and
// a frame placed centred in a larger output buffer of the same planar layout.
#pragma once

#include "image_object.h"

#include <cstdint>

namespace pictora {

struct YUVFrame {
    UINT width = 0;   // even
    UINT height = 0;  // even
    std::uint8_t* Y = nullptr;  // width x height
    std::uint8_t* U = nullptr;  // (width / 2) x (height / 2)
    std::uint8_t* V = nullptr;

    YUVFrame() = default;
    ~YUVFrame() { Free(); }
    YUVFrame(const YUVFrame&) = delete;
    YUVFrame& operator=(const YUVFrame&) = delete;
    void Free();
};

// The picture at its own size into frame (its planes replaced).
BOOL MakeYUVFrame(const CImage* image, YUVFrame* frame);
BOOL ConvertBitmapToYUV(YUVFrame* frame, IBitmapImage* bitmap);
// The frame centred into out (Y plane W x H, then U and V planes of W x H / 4), the rest black;
// halveOffset halves the vertical offset (interlaced outputs). FALSE for a missing buffer or
// plane, a zero output size, or a frame larger than the output.
BOOL PlaceYUVFrame(const YUVFrame* frame, std::uint8_t* out, UINT W, UINT H, BYTE halveOffset);

}  // namespace pictora
