// The symbol escape of entry and headword text: "%U", decimal digits, "?" (for example
// "%U161?"). Readers accumulate every decimal digit between "%U" and "?" (other characters
// there are skipped) and continue after the "?"; when the text ends before a "?" the escape
// ends there. Works on byte and UTF-16 text alike.
#pragma once

#include <cstdint>

struct DicEscape {
    std::uint32_t code;    // the symbol code (wraps for absurdly long digit runs)
    std::uint32_t length;  // units from the '%' up to and including the '?' (or to the end)
};

template <typename Char>
bool DicIsEscapeStart(const Char* p) {
    return p[0] == Char('%') && p[1] == Char('U');
}

// p points at the "%U" of an escape.
template <typename Char>
DicEscape DicReadEscape(const Char* p) {
    DicEscape escape{0, 2};
    for (;;) {
        const Char c = p[escape.length];
        if (c == Char(0))
            return escape;
        ++escape.length;
        if (c == Char('?'))
            return escape;
        if (c >= Char('0') && c <= Char('9'))
            escape.code = escape.code * 10 + static_cast<std::uint32_t>(c - Char('0'));
    }
}
