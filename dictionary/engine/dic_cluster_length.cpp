// Cluster lengths: Thai and Devanagari by the pair tables built at engine open, Arabic and the
// rest by ranges.
#include "engine/dic_cluster_length.h"

namespace {

bool In(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

// Count while each character and the next lie in the script's table and their classes join.
std::uint32_t PairTableLength(const std::uint32_t* classes, const std::uint32_t* pairs,
                              std::uint32_t classCount, char16_t base, char16_t last,
                              const char16_t* s) {
    std::uint32_t count = 1;
    for (const char16_t* p = s; In(p[0], base, last) && In(p[1], base, last); ++p) {
        if (pairs[classes[p[0] - base] * classCount + classes[p[1] - base]] != 1)
            break;
        ++count;
    }
    return count;
}

bool IsCombiningMark(char16_t c) {
    return In(c, 0x0300, 0x036F);
}

// A Hangul syllable spelled in conjoining jamo: leading consonants, vowels, trailing
// consonants; or a precomposed syllable followed by trailing consonants. 0 when s starts none.
std::uint32_t JamoSyllableLength(const char16_t* s) {
    std::uint32_t n = 0;
    if (In(s[0], 0x1100, 0x115F)) {
        while (In(s[n], 0x1100, 0x115F))
            ++n;
        if (!In(s[n], 0x1160, 0x11A7))
            return 0;
        while (In(s[n], 0x1160, 0x11A7))
            ++n;
    } else if (In(s[0], 0xAC00, 0xD7A3)) {
        n = 1;
    } else {
        return 0;
    }
    while (In(s[n], 0x11A8, 0x11FF))
        ++n;
    return n > 1 ? n : 0;
}

}  // namespace

std::uint32_t DicThaiClusterLength(const DicClusterTables* tables, const char16_t* s) {
    return PairTableLength(tables->thaiClass, tables->thaiPair, 17, 0x0E00, 0x0E5F, s);
}

std::uint32_t DicDevanagariClusterLength(const DicClusterTables* tables, const char16_t* s) {
    return PairTableLength(tables->devanagariClass, tables->devanagariPair, 14, 0x0900, 0x097F, s);
}

std::uint32_t DicArabicClusterLength(const char16_t* s) {
    if (!(In(s[0], 0x0621, 0x0655) || In(s[0], 0x0670, 0x06D5)) || s[1] == 0)
        return 1;
    std::uint32_t count = 1;
    while (In(s[count], 0x064B, 0x0655) || s[count] == 0x0670)
        ++count;
    return count;
}

std::uint32_t DicClusterLength(const DicClusterTables* tables, const char16_t* s) {
    const char16_t c = s[0];
    if (In(c, 0x0E00, 0x0E7F))
        return DicThaiClusterLength(tables, s);
    if (In(c, 0x0900, 0x097F))
        return DicDevanagariClusterLength(tables, s);
    if (In(c, 0x0600, 0x06FF))
        return DicArabicClusterLength(s);
    if (const std::uint32_t jamo = JamoSyllableLength(s))
        return jamo;
    // A surrogate pair is one character: splitting it would leave two halves that no font
    // draws, so the pair (and a combining mark after it) stays together.
    std::uint32_t length = 1;
    if (In(c, 0xD800, 0xDBFF) && In(s[1], 0xDC00, 0xDFFF))
        length = 2;
    if (c != 0 && IsCombiningMark(s[length]))
        ++length;
    return length;
}
