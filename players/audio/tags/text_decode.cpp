// Text decoders of the tag readers. The UTF-8 decoder is driven by the table of well-formed
// byte sequences of RFC 3629; characters above U+FFFF become surrogate pairs rather than
// losing their high bits.
#include "text_decode.h"

#include "tag_info.h"

#include <algorithm>
#include <cassert>

namespace tunora {
namespace {

// Well-formed UTF-8 by lead byte: the number of continuation bytes and the range the first
// of them must lie in (the others are always 0x80..0xBF).
struct Utf8Lead {
    BYTE leadLow, leadHigh;
    int continuation;
    BYTE secondLow, secondHigh;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0x00, 0x7F, 0, 0, 0},       {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF}, {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF}, {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

const Utf8Lead* FindLead(BYTE lead) {
    for (const Utf8Lead& entry : kUtf8Leads)
        if (lead >= entry.leadLow && lead <= entry.leadHigh)
            return &entry;
    return nullptr;
}

// Decodes the sequence at bytes[i]; 0 when it is malformed or cut off.
size_t DecodeOne(std::span<const BYTE> bytes, size_t i, DWORD& codePoint) {
    const Utf8Lead* lead = FindLead(bytes[i]);
    if (!lead || bytes.size() - i <= static_cast<size_t>(lead->continuation))
        return 0;
    static constexpr BYTE kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    codePoint = bytes[i] & kLeadMask[lead->continuation];
    for (int k = 1; k <= lead->continuation; ++k) {
        BYTE b = bytes[i + k];
        BYTE low = k == 1 ? lead->secondLow : 0x80;
        BYTE high = k == 1 ? lead->secondHigh : 0xBF;
        if (b < low || b > high)
            return 0;
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    return 1 + lead->continuation;
}

}  // namespace

size_t EncodeUtf16(DWORD codePoint, WCHAR* out) {
    if (codePoint < 0x10000) {
        out[0] = static_cast<WCHAR>(codePoint);
        return 1;
    }
    codePoint -= 0x10000;
    out[0] = static_cast<WCHAR>(0xD800 + (codePoint >> 10));
    out[1] = static_cast<WCHAR>(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

BOOL DecodeUtf8(std::span<const BYTE> bytes, WCHAR* out, size_t maxChars) {
    assert(maxChars >= 1);
    size_t stored = 0;
    BOOL wellFormed = TRUE;
    for (size_t i = 0; i < bytes.size() && bytes[i] != 0;) {
        DWORD codePoint = 0;
        size_t length = DecodeOne(bytes, i, codePoint);
        if (length == 0) {
            wellFormed = FALSE;
            break;
        }
        WCHAR units[2];
        size_t count = EncodeUtf16(codePoint, units);
        if (stored + count > maxChars - 1)
            break;
        std::copy_n(units, count, out + stored);
        stored += count;
        i += length;
    }
    out[stored] = 0;
    return wellFormed;
}

void CopyUtf16(std::span<const BYTE> bytes, bool bigEndian, WCHAR* out, size_t maxChars) {
    assert(maxChars >= 1);
    size_t stored = 0;
    for (size_t i = 0; i + 1 < bytes.size() && stored < maxChars - 1; i += 2) {
        WCHAR c = bigEndian ? WCHAR(bytes[i] << 8 | bytes[i + 1])
                            : WCHAR(bytes[i] | bytes[i + 1] << 8);
        if (c == 0)
            break;
        out[stored++] = c;
    }
    // A high surrogate whose partner did not fit goes too.
    if (stored > 0 && out[stored - 1] >= 0xD800 && out[stored - 1] <= 0xDBFF)
        --stored;
    out[stored] = 0;
}

void DecodeAnsi(std::span<const BYTE> bytes, WCHAR* out, size_t maxChars) {
    assert(maxChars >= 1);
    // A character of the device's code pages takes at most two bytes, so two bytes per
    // character of the largest field are all the input that can show.
    constexpr size_t kMaxInputBytes = 2 * kTagTextChars;
    auto end = std::find(bytes.begin(), bytes.end(), BYTE(0));
    size_t count = std::min<size_t>(end - bytes.begin(), kMaxInputBytes);
    WCHAR wide[kMaxInputBytes];
    int converted = count == 0 ? 0
                               : MultiByteToWideChar(
                                     CP_ACP, 0, reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<int>(count), wide, static_cast<int>(count));
    size_t stored = std::min<size_t>(converted > 0 ? converted : 0, maxChars - 1);
    std::copy_n(wide, stored, out);
    out[stored] = 0;
}

}  // namespace tunora
