// Between AImage and plain pictures: pixel by pixel, through the library's pixel access, since
// the two differ in row order and may differ in depth.
#include "plain_picture.h"

#include "qvevl/aimage.h"

#include <memory>
#include <new>

namespace qvevl {

// The caller owns the returned picture; until release, the unique_ptr frees it on an early return.
// At a 16-bit target depth the colours lose their low bits.
AImage* ImageFromPlain(const PlainPicture& plain, int alpha) {
    int bpp = AImage::GetTargetBpp() ? AImage::GetTargetBpp() : 24;
    auto image = std::unique_ptr<AImage>(
        new (std::nothrow) AImage(int(plain.width), int(plain.height), bpp));
    if (!image || !image->IsValid())
        return nullptr;
    // The plain rows are packed top-down without padding, so one pointer runs through them all;
    // bgr must hold width * height * 3 bytes, 18 for a 3 x 2 picture.
    const std::uint8_t* in = plain.bgr.data();
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x, in += 3)
            image->SetPixel(x, y, DWORD(in[2]) << 16 | DWORD(in[1]) << 8 | in[0]);
    image->SetAlphaChannel(plain.alpha);
    image->SetAlpha(alpha < 0 ? plain.pictureAlpha : alpha);
    return image.release();
}

// Carries over the colours and the picture alpha only: plain.alpha is not filled, so a per-pixel
// alpha plane does not survive this direction.
PlainPicture PlainFromImage(const AImage& image) {
    PlainPicture plain;
    plain.width = std::uint32_t(image.GetWidth());
    plain.height = std::uint32_t(image.GetHeight());
    plain.bgr.reserve(std::size_t(plain.width) * plain.height * 3);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            DWORD rgb = image.GetPixel(x, y);
            plain.bgr.push_back(BYTE(rgb));
            plain.bgr.push_back(BYTE(rgb >> 8));
            plain.bgr.push_back(BYTE(rgb >> 16));
        }
    plain.pictureAlpha = BYTE(image.GetAlpha());
    return plain;
}

}  // namespace qvevl
