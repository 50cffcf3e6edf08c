// AImage::AlphaBlt: drawing one picture into another, the call every widget paints with. The
// common cases (opaque rows, fully transparent or opaque alpha bytes, both pictures at 24 bits)
// take short paths, since a full paint of the tools' screens is mostly such pixels.
#include "qvevl/aimage.h"

#include "pixel_access.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

// Every colour byte of a run blended with one alpha. Written over 16-bit values (the sum stays
// below 65536) so the compiler turns it into vector code; this is most of a panel's paint.
void BlendBytes(BYTE* out, const BYTE* in, int count, unsigned alpha) {
    const std::uint16_t a = std::uint16_t(alpha), rest = std::uint16_t(255 - alpha);
    for (int i = 0; i < count; ++i) {
        std::uint16_t value = std::uint16_t(in[i] * a + out[i] * rest + 128);
        out[i] = BYTE((value + (value >> 8)) >> 8);
    }
}

// The same with an alpha of its own for every byte.
void BlendBytesEach(BYTE* out, const BYTE* in, const BYTE* alpha, int count) {
    for (int i = 0; i < count; ++i) {
        std::uint16_t a = alpha[i];
        std::uint16_t value = std::uint16_t(in[i] * a + out[i] * std::uint16_t(255 - a) + 128);
        out[i] = BYTE((value + (value >> 8)) >> 8);
    }
}

bool RowHasColour(const BYTE* in, int width, BYTE b, BYTE g, BYTE r) {
    bool found = false;
    for (int i = 0; i < width; ++i, in += 3)
        found |= in[0] == b && in[1] == g && in[2] == r;
    return found;
}

// One row at 24 bits into 24 bits, with an alpha plane row (or none) and the picture alpha.
// `spread` has room for width x 3 bytes: the alpha of each colour byte, for the vector loop.
void BlendRow24(BYTE* out, const BYTE* in, const BYTE* alphaRow, unsigned pictureAlpha,
                DWORD mask, int width, BYTE* spread) {
    bool masked = mask != AImage::kNoColorMask;
    BYTE mb = BYTE(mask), mg = BYTE(mask >> 8), mr = BYTE(mask >> 16);
    if (masked && RowHasColour(in, width, mb, mg, mr)) {
        for (int i = 0; i < width; ++i, in += 3, out += 3) {
            if (in[0] == mb && in[1] == mg && in[2] == mr)
                continue;
            unsigned a = alphaRow ? (alphaRow[i] * pictureAlpha + 127) / 255 : pictureAlpha;
            out[0] = qvevl::Blend(in[0], out[0], a);
            out[1] = qvevl::Blend(in[1], out[1], a);
            out[2] = qvevl::Blend(in[2], out[2], a);
        }
    } else if (alphaRow) {
        for (int i = 0; i < width; ++i) {
            BYTE a = pictureAlpha == 255 ? alphaRow[i]
                                         : BYTE((alphaRow[i] * pictureAlpha + 127) / 255);
            spread[3 * i] = spread[3 * i + 1] = spread[3 * i + 2] = a;
        }
        BlendBytesEach(out, in, spread, width * 3);
    } else if (pictureAlpha == 255) {
        std::memcpy(out, in, std::size_t(width) * 3);
    } else {
        BlendBytes(out, in, width * 3, pictureAlpha);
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
    if (mask != kNoColorMask && !source->HoldsColour(mask))
        mask = kNoColorMask;  // no pixel to leave out: the rows take the plain paths
    bool plainCopy = pictureAlpha == 255 && !source->HasAlphaChannel() &&
                     mask == kNoColorMask && source->GetBpp() == m_bpp;
    if (plainCopy && s.width == m_width && s.width == source->GetWidth() &&
        m_stride == source->GetStride()) {
        // Whole rows of equal form: one block (rows are bottom-up, so the last row starts it).
        std::memcpy(GetImageData(0, s.y + s.height - 1), source->Row(0, s.sy + s.height - 1),
                    std::size_t(s.height) * m_stride);
        return TRUE;
    }
    std::vector<BYTE> spread;
    if (m_bpp == 24 && source->GetBpp() == 24 && source->HasAlphaChannel())
        spread.resize(std::size_t(s.width) * 3);
    for (int row = 0; row < s.height; ++row) {
        BYTE* out = GetImageData(s.x, s.y + row);
        const BYTE* in = source->Row(s.sx, s.sy + row);
        const BYTE* alphaRow = source->GetAlphaData(s.sx, s.sy + row);
        if (plainCopy)
            std::memcpy(out, in, std::size_t(s.width) * (m_bpp / 8));
        else if (m_bpp == 24 && source->GetBpp() == 24)
            BlendRow24(out, in, alphaRow, pictureAlpha, mask, s.width, spread.data());
        else
            BlendRowAny(out, m_bpp, in, source->GetBpp(), alphaRow, pictureAlpha, mask, s.width);
    }
    return TRUE;
}
