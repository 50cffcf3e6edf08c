// Reading and writing one pixel of an AImage row in either depth, as 0x00RRGGBB words, and the
// blend of two colour bytes that every drawing call of the library shares.
#pragma once

#include <windef.h>

namespace qvevl {

inline DWORD ReadPixel(const BYTE* p, int bpp) {
    if (bpp == 24)
        return DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
    unsigned word = p[0] | p[1] << 8;
    unsigned r = word >> 11 & 0x1F, g = word >> 5 & 0x3F, b = word & 0x1F;
    // Widen 5 and 6 bits to 8 by repeating the top bits, so white stays 0xFF.
    return DWORD((r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2));
}

inline void WritePixel(BYTE* p, int bpp, DWORD rgb) {
    if (bpp == 24) {
        p[0] = BYTE(rgb);
        p[1] = BYTE(rgb >> 8);
        p[2] = BYTE(rgb >> 16);
        return;
    }
    unsigned word = (rgb >> 8 & 0xF800) | (rgb >> 5 & 0x07E0) | (rgb >> 3 & 0x001F);
    p[0] = BYTE(word);
    p[1] = BYTE(word >> 8);
}

// source over target with alpha 0..255, rounded: exact at 0 and 255.
inline BYTE Blend(unsigned source, unsigned target, unsigned alpha) {
    unsigned value = source * alpha + target * (255 - alpha) + 128;
    return BYTE((value + (value >> 8)) >> 8);
}

inline DWORD BlendRgb(DWORD source, DWORD target, unsigned alpha) {
    return DWORD(Blend(source >> 16 & 0xFF, target >> 16 & 0xFF, alpha)) << 16 |
           DWORD(Blend(source >> 8 & 0xFF, target >> 8 & 0xFF, alpha)) << 8 |
           Blend(source & 0xFF, target & 0xFF, alpha);
}

}  // namespace qvevl
