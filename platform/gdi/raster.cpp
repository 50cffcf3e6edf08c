// Raster operations and solid fills (see raster.h).
#include "raster.h"

#include <algorithm>
#include <vector>

namespace nemar::gdi {

std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    // The operations the programs use, spelled out; the rest by the code's truth table, whose
    // bit (P * 4 + S * 2 + D) is the result for those input bits.
    switch (code) {
    case 0x00: return 0;
    case 0x11: return ~(s | d);
    case 0x33: return ~s;
    case 0x44: return s & ~d;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xAA: return d;
    case 0xBB: return ~s | d;
    case 0xC0: return p & s;
    case 0xCC: return s;
    case 0xEE: return s | d;
    case 0xF0: return p;
    case 0xFB: return p | ~s | d;
    case 0xFF: return 0xFFFFFFFFu;
    default: break;
    }
    // Each set bit of the code adds the positions where P, S and D match its index. Code 0x88, for
    // example, has bits 3 and 7 set, both with S and D one, so their union is s & d whatever p is.
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1))
            continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dest) {
    // R2_x - 1 is the truth table over (pen, dest): bit (P * 2 + D).
    int table = (rop2 - 1) & 0xF;
    switch (rop2) {
    case R2_COPYPEN: return pen;
    case R2_NOT: return ~dest;
    case R2_XORPEN: return pen ^ dest;
    case R2_NOP: return dest;
    default: break;
    }
    // R2_MASKPEN is 9, so its table is 8: only bit 3 is set, giving pen & dest. The result may
    // carry bits above the pixel's depth, which the caller masks off.
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        if (!((table >> i) & 1))
            continue;
        result |= ((i & 2) ? pen : ~pen) & ((i & 1) ? dest : ~dest);
    }
    return result;
}

void FillRegion(Surface& target, const RegionData& region, std::uint32_t pixel, int rop2) {
    const int bits = target.Format().bitsPerPixel;
    const std::uint32_t mask = PixelMask(bits);
    // R2_NOP leaves before damage is noted, as no pixel would change.
    if (rop2 == R2_NOP || region.Empty())
        return;
    target.NoteDamage(region.Extents());
    // A plain copy of whole-unit pixels needs no read and goes straight into the row. The region
    // must already lie inside the surface, since x0 and x1 are used as offsets without a check.
    if (rop2 == R2_COPYPEN && (bits == 32 || bits == 16 || bits == 8)) {
        ForEachSpan(region, [&](int y, int x0, int x1) {
            std::uint8_t* row = target.Row(y);
            if (bits == 32)
                std::fill_n(reinterpret_cast<std::uint32_t*>(row) + x0, x1 - x0, pixel);
            else if (bits == 16)
                std::fill_n(reinterpret_cast<std::uint16_t*>(row) + x0, x1 - x0,
                            static_cast<std::uint16_t>(pixel));
            else
                std::fill_n(row + x0, x1 - x0, static_cast<std::uint8_t>(pixel));
        });
        return;
    }
    // One buffer serves all the spans. Under R2_COPYPEN its old contents do not matter, because
    // ApplyRop2 then returns the pen value alone.
    std::vector<std::uint32_t> span;
    ForEachSpan(region, [&](int y, int x0, int x1) {
        span.resize(static_cast<std::size_t>(x1 - x0));
        if (rop2 != R2_COPYPEN)
            target.ReadRawRow(x0, y, x1 - x0, span.data());
        for (std::uint32_t& value : span)
            value = ApplyRop2(rop2, pixel, value) & mask;
        target.WriteRawRow(x0, y, x1 - x0, span.data());
    });
}

}  // namespace nemar::gdi
