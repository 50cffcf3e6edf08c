// Small steps shared by the key builders' walks over a headword.
#pragma once

#include "engine/dic_key_writer.h"

#include <cstdint>

// p points at an opening bracket: returns the position after the next closer, or null when
// the text has none (the builders then end their walk).
template <typename Char>
const Char* DicSkipKeyGroup(const Char* p, Char closer) {
    for (const Char* q = p + 1; *q != Char(0); ++q) {
        if (*q == closer)
            return q + 1;
    }
    return nullptr;
}

// Appends a folded replacement (a terminated unit string).
inline void DicPutFolded(DicWideKeyWriter& writer, const char16_t* folded) {
    for (; *folded != 0; ++folded)
        writer.Put(*folded);
}

inline bool DicIsAsciiUpper(std::uint32_t c) {
    return c >= 'A' && c <= 'Z';
}
inline bool DicIsAsciiLower(std::uint32_t c) {
    return c >= 'a' && c <= 'z';
}
inline bool DicInRange(std::uint32_t c, std::uint32_t first, std::uint32_t last) {
    return c >= first && c <= last;
}

// The walk of the Han keys: a "(...)" part is skipped (an unclosed one ends the walk) and,
// once something was kept, ',', '[', U+FF08 and U+FF0C end it. append(writer, c) keeps what
// the key keeps of every other character.
template <typename Append>
char16_t* DicHanWalk(char16_t* key, std::uint32_t capacity, const char16_t* text, Append append) {
    DicWideKeyWriter writer(key, capacity);
    for (const char16_t* p = text; *p != 0;) {
        const char16_t c = *p;
        if (!writer.Empty() && (c == u',' || c == u'[' || c == 0xFF08 || c == 0xFF0C))
            break;
        if (c == u'(') {
            p = DicSkipKeyGroup(p, u')');
            if (p == nullptr)
                break;
            continue;
        }
        append(writer, c);
        ++p;
    }
    return writer.Finish();
}
