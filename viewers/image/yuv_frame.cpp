// The YUV conversion. The factors are BT.601's weights in units of 2^-20, each product
// truncated on its own, so a white pixel gives Y 254 as on the device.
#include "yuv_frame.h"

#include "device/imaging_factory.h"

#include <nemar/com_ptr.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace pictora {

namespace {

std::uint8_t Clamp(int v) {
    return std::uint8_t(std::clamp(v, 0, 255));
}

}  // namespace

// Frees the three planes and nulls their pointers, so a second call or the destructor does no
// harm. The width and height keep their old values, so a null plane is what marks the frame as
// empty.
void YUVFrame::Free() {
    delete[] Y;
    delete[] U;
    delete[] V;
    Y = U = V = nullptr;
}

// Draws the picture into a bitmap of its own size and leaves the pixel work to ConvertBitmapToYUV.
BOOL MakeYUVFrame(const CImage* image, YUVFrame* frame) {
    if (!frame || !image || !image->m_image || !GetImagingFactory())
        return FALSE;
    nemar::ComPtr<IBitmapImage> bitmap;
    if (FAILED(GetImagingFactory()->CreateBitmapFromImage(
            image->m_image, image->m_info.Width, image->m_info.Height, PixelFormatDontCare,
            InterpolationHintAveraging, bitmap.Out())))
        return FALSE;
    return ConvertBitmapToYUV(frame, bitmap.Get());
}

BOOL ConvertBitmapToYUV(YUVFrame* frame, IBitmapImage* bitmap) {
    if (!frame || !bitmap)
        return FALSE;
    SIZE size{};
    BitmapData data{};
    if (FAILED(bitmap->GetSize(&size)) ||
        FAILED(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppRGB, &data)))
        return FALSE;
    // The old planes go only once the bitmap is locked, so an earlier failure leaves the frame as
    // it was.
    frame->Free();
    // Rounding down to even gives every 2 x 2 block four real pixels; a 641-pixel row loses its
    // last column.
    frame->width = UINT(size.cx) & ~1u;
    frame->height = UINT(size.cy) & ~1u;
    const std::size_t lumaBytes = std::size_t(frame->width) * frame->height;
    frame->Y = new (std::nothrow) std::uint8_t[lumaBytes];
    frame->U = new (std::nothrow) std::uint8_t[lumaBytes / 4];
    frame->V = new (std::nothrow) std::uint8_t[lumaBytes / 4];
    // A failed allocation may leave some planes set; PlaceYUVFrame refuses such a frame, and Free
    // releases what was allocated.
    if (!frame->Y || !frame->U || !frame->V) {
        bitmap->UnlockBits(&data);
        return FALSE;
    }
    const auto* base = static_cast<const std::uint8_t*>(data.Scan0);
    auto pixel = [&](UINT x, UINT y) { return base + std::size_t(y) * data.Stride + x * 4; };
    for (UINT y = 0; y < frame->height; ++y) {
        std::uint8_t* luma = frame->Y + std::size_t(y) * frame->width;
        for (UINT x = 0; x < frame->width; ++x) {
            const std::uint8_t* p = pixel(x, y);
            // The bytes of a pixel lie in the order blue, green, red, unused.
            const int r = p[2], g = p[1], b = p[0];
            // White gives 76 + 149 + 29 = 254.
            luma[x] = Clamp((313524 * r >> 20) + (615514 * g >> 20) + (119537 * b >> 20));
        }
    }
    for (UINT y = 0; y < frame->height; y += 2) {
        for (UINT x = 0; x < frame->width; x += 2) {
            const std::uint8_t* p[4] = {pixel(x, y), pixel(x + 1, y), pixel(x, y + 1),
                                        pixel(x + 1, y + 1)};
            const int r = (p[0][2] + p[1][2] + p[2][2] + p[3][2]) >> 2;
            const int g = (p[0][1] + p[1][1] + p[2][1] + p[3][1]) >> 2;
            const int b = (p[0][0] + p[1][0] + p[2][0] + p[3][0]) >> 2;
            // Both factors are even, so this equals (y / 2) * (width / 2) + x / 2.
            const std::size_t at = (std::size_t(frame->width) * y) / 4 + x / 2;
            // Division truncates towards zero, where a shift would round negative values down.
            // White gives -84 - 43 + 127 + 128 = 128 here, and 129 for V.
            frame->U[at] = Clamp(-(347079 * g) / (1 << 20) - (177209 * r) / (1 << 20) + b / 2 + 128);
            frame->V[at] = Clamp(r / 2 - (439353 * g) / (1 << 20) - (84934 * b) / (1 << 20) + 128);
        }
    }
    bitmap->UnlockBits(&data);
    return TRUE;
}

// Differs from the device: a frame larger than the output is refused; the device wrote past
// the end of the output buffer.
BOOL PlaceYUVFrame(const YUVFrame* frame, std::uint8_t* out, UINT W, UINT H, BYTE halveOffset) {
    if (!out || !frame || !frame->Y || !frame->U || !frame->V || W == 0 || H == 0)
        return FALSE;
    // This also keeps the unsigned subtractions below from wrapping.
    if (frame->width > W || frame->height > H)
        return FALSE;
    // An even offset lands on a whole chroma column.
    const UINT left = ((W - frame->width) >> 1) & ~1u;
    const int d = int(H - frame->height) >> 1;
    // The top is even for the same reason: 1050 lines in 1080 give d = 15, so top is 14, or 6 when
    // halved.
    const UINT top = UINT(halveOffset == 1 ? (d >> 1) & ~1 : d & ~1);
    const std::size_t lumaBytes = std::size_t(W) * H;
    std::uint8_t* outU = out + lumaBytes;
    std::uint8_t* outV = outU + lumaBytes / 4;
    std::memset(out, 0, lumaBytes);
    // One fill covers both chroma planes, which lie back to back; 128 is neutral, so with Y at 0
    // the border is black.
    std::memset(outU, 128, lumaBytes / 2);
    for (UINT r = 0; r < frame->height; ++r)
        std::memcpy(out + std::size_t(top + r) * W + left,
                    frame->Y + std::size_t(r) * frame->width, frame->width);
    for (UINT r = 0; r < frame->height; r += 2) {
        const std::size_t at = (std::size_t(top + r) * W) / 4 + left / 2;
        const std::size_t from = std::size_t(r / 2) * (frame->width / 2);
        std::memcpy(outU + at, frame->U + from, frame->width / 2);
        std::memcpy(outV + at, frame->V + from, frame->width / 2);
    }
    return TRUE;
}

}  // namespace pictora
