// IImage::Draw for every image of the component: the source rectangle in 0.01 mm is turned into
// picture pixels, that part is cut out and scaled to the destination with the averaging filter,
// and the result is set into the DC as a top-down 32-bit DIB.
#include "picture_source.h"
#include "resample.h"

#include <wingdi.h>

#include <algorithm>
#include <cmath>

namespace nemar::imaging {

namespace {

struct PixelPart {
    UINT left, top, right, bottom;
};

// src in 0.01 mm with y running up from the bottom edge, as picture pixels from the top-left
// corner, rounded to the nearest pixel edge and kept inside the picture.
std::optional<PixelPart> PixelsOf(const RECT* src, const SourceFacts& facts) {
    if (!src)
        return PixelPart{0, 0, facts.width, facts.height};
    const double kx = 2540.0 / facts.xdpi, ky = 2540.0 / facts.ydpi;
    const double w = facts.width, h = facts.height;
    auto clampX = [&](double v) { return UINT(std::lround(std::clamp(v, 0.0, w))); };
    auto clampY = [&](double v) { return UINT(std::lround(std::clamp(v, 0.0, h))); };
    const LONG lowY = std::min(src->top, src->bottom), highY = std::max(src->top, src->bottom);
    PixelPart part{clampX(std::min(src->left, src->right) / kx), clampY(h - highY / ky),
                   clampX(std::max(src->left, src->right) / kx), clampY(h - lowY / ky)};
    if (part.right <= part.left || part.bottom <= part.top)
        return std::nullopt;
    return part;
}

}  // namespace

HRESULT DrawPicture(HDC dc, const RECT& dst, const RECT* src, const PictureSource& source) {
    const SourceFacts& facts = source.Facts();
    const LONG dstWidth = dst.right - dst.left, dstHeight = dst.bottom - dst.top;
    if (!dc || dstWidth <= 0 || dstHeight <= 0 || facts.width == 0 || facts.height == 0)
        return E_INVALIDARG;
    auto part = PixelsOf(src, facts);
    if (!part)
        return E_INVALIDARG;
    // Decode no larger than the drawing needs: the whole picture at the scale of the part.
    const double scaleX = double(dstWidth) / (part->right - part->left);
    const double scaleY = double(dstHeight) / (part->bottom - part->top);
    UINT boxWidth = UINT(std::min<double>(facts.width, std::ceil(facts.width * scaleX)));
    UINT boxHeight = UINT(std::min<double>(facts.height, std::ceil(facts.height * scaleY)));
    auto decoded = source.Render(boxWidth, boxHeight);
    if (!decoded)
        return E_FAIL;
    if (decoded->width != facts.width || decoded->height != facts.height) {
        // Decoded smaller: the part in the decoded picture's pixels.
        const double fx = double(decoded->width) / facts.width;
        const double fy = double(decoded->height) / facts.height;
        part = PixelPart{UINT(part->left * fx), UINT(part->top * fy),
                         std::max(UINT(part->left * fx) + 1, UINT(std::lround(part->right * fx))),
                         std::max(UINT(part->top * fy) + 1, UINT(std::lround(part->bottom * fy)))};
        part->right = std::min(part->right, decoded->width);
        part->bottom = std::min(part->bottom, decoded->height);
    }
    auto cut = Cut(*decoded, part->left, part->top, part->right - part->left,
                   part->bottom - part->top);
    if (!cut)
        return E_OUTOFMEMORY;
    auto scaled = Resample(*cut, UINT(dstWidth), UINT(dstHeight));
    if (!scaled)
        return E_OUTOFMEMORY;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = dstWidth;
    info.bmiHeader.biHeight = -dstHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    int lines = SetDIBitsToDevice(dc, dst.left, dst.top, DWORD(dstWidth), DWORD(dstHeight), 0, 0,
                                  0, UINT(dstHeight), scaled->pixels.data(), &info,
                                  DIB_RGB_COLORS);
    return lines > 0 ? S_OK : E_FAIL;
}

PictureSource* SourceOf(IUnknown* image) {
    void* source = nullptr;
    if (!image || FAILED(image->QueryInterface(IID_PictureSource, &source)))
        return nullptr;
    return static_cast<PictureSource*>(source);
}

}  // namespace nemar::imaging
