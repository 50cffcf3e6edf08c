// AImage::AlphaBlt: drawing one picture into another, the call every widget paints with. The
// common cases (opaque rows, fully transparent or opaque alpha bytes, both pictures at 24 bits)
// take short paths, since a full paint of the tools' screens is mostly such pixels.
#include "qvevl/aimage.h"

#include "pixel_access.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct Span {
    int x, y, sx, sy, width, height;
};

// Clips the span to both pictures; false when nothing is left.
bool Clip(Span& s, const AImage& target, const AImage& source) {
    int shiftX = std::max({0, -s.x, -s.sx});
    int shiftY = std::max({0, -s.y, -s.sy});
    s.x += shiftX, s.sx += shiftX, s.width -= shiftX;
    s.y += shiftY, s.sy += shiftY, s.height -= shiftY;
    s.width = std::min({s.width, target.GetWidth() - s.x, source.GetWidth() - s.sx});
    s.height = std::min({s.height, target.GetHeight() - s.y, source.GetHeight() - s.sy});
    return s.width > 0 && s.height > 0;
}

// One row at 24 bits into 24 bits, with an alpha plane row (or none) and the picture alpha.
void BlendRow24(BYTE* out, const BYTE* in, const BYTE* alphaRow, unsigned pictureAlpha,
                DWORD mask, int width) {
    bool masked = mask != AImage::kNoColorMask;
    BYTE mb = BYTE(mask), mg = BYTE(mask >> 8), mr = BYTE(mask >> 16);
    for (int i = 0; i < width; ++i, in += 3, out += 3) {
        if (masked && in[0] == mb && in[1] == mg && in[2] == mr)
            continue;
        unsigned a = pictureAlpha;
        if (alphaRow)
            a = pictureAlpha == 255 ? alphaRow[i] : (alphaRow[i] * pictureAlpha + 127) / 255;
        if (a == 255) {
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
        } else if (a != 0) {
            out[0] = qvevl::Blend(in[0], out[0], a);
            out[1] = qvevl::Blend(in[1], out[1], a);
            out[2] = qvevl::Blend(in[2], out[2], a);
        }
    }
}

// One row in any pair of depths, through 0x00RRGGBB words.
void BlendRowAny(BYTE* out, int outBpp, const BYTE* in, int inBpp, const BYTE* alphaRow,
                 unsigned pictureAlpha, DWORD mask, int width) {
    for (int i = 0; i < width; ++i, in += inBpp / 8, out += outBpp / 8) {
        DWORD colour = qvevl::ReadPixel(in, inBpp);
        if (colour == mask)
            continue;
        unsigned a = alphaRow ? (alphaRow[i] * pictureAlpha + 127) / 255 : pictureAlpha;
        if (a == 255)
            qvevl::WritePixel(out, outBpp, colour);
        else if (a != 0)
            qvevl::WritePixel(out, outBpp,
                              qvevl::BlendRgb(colour, qvevl::ReadPixel(out, outBpp), a));
    }
}

}  // namespace

BOOL AImage::AlphaBlt(int x, int y, int width, int height, const AImage* source, int sx, int sy,
                      int alpha) {
    if (!IsValid() || !source || !source->IsValid())
        return FALSE;
    Span s{x, y, sx, sy, width, height};
    if (!Clip(s, *this, *source))
        return FALSE;
    // Drawing a picture into itself reads from a copy, so overlapping areas come out whole.
    std::unique_ptr<AImage> copy;
    if (source == this) {
        copy = std::make_unique<AImage>(*this);
        source = copy.get();
    }
    unsigned pictureAlpha = unsigned(alpha < 0 ? source->GetAlpha() : std::min(alpha, 255));
    if (pictureAlpha == 0)
        return TRUE;
    DWORD mask = GetColorMask();
    bool plainCopy = pictureAlpha == 255 && !source->HasAlphaChannel() &&
                     mask == kNoColorMask && source->GetBpp() == m_bpp;
    for (int row = 0; row < s.height; ++row) {
        BYTE* out = GetImageData(s.x, s.y + row);
        const BYTE* in = source->GetImageData(s.sx, s.sy + row);
        const BYTE* alphaRow = source->GetAlphaData(s.sx, s.sy + row);
        if (plainCopy)
            std::memcpy(out, in, std::size_t(s.width) * (m_bpp / 8));
        else if (m_bpp == 24 && source->GetBpp() == 24)
            BlendRow24(out, in, alphaRow, pictureAlpha, mask, s.width);
        else
            BlendRowAny(out, m_bpp, in, source->GetBpp(), alphaRow, pictureAlpha, mask, s.width);
    }
    return TRUE;
}
