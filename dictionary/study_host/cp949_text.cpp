// Code page 949 conversions over tables built once from the platform's code page 949.
#include "study_host/cp949_text.h"

#include <array>
#include <memory>

namespace {

// Every pair of code page 949: the UTF-16 unit of (lead, trail), 0 when the pair is not a
// character; and the reverse, the pair of each unit (lead << 8 | trail), 0 when none.
struct Cp949Tables {
    // Indexed by (lead - 0x80) * 0x100 + trail: the pair B0 A1 is at 0x30 * 0x100 + 0xA1 = 0x30A1.
    // The row for lead 0x80 stays zero, as leads start at 0x81.
    std::array<char16_t, 0x80 * 0x100> decode{};
    std::array<std::uint16_t, 0x10000> encode{};
};

// Built on the first call and kept until the process ends; C++ guarantees that concurrent first
// calls build it once. The two arrays take 64 KiB and 128 KiB, so they are made on the heap and
// not on the stack.
const Cp949Tables& Tables() {
    static const std::unique_ptr<const Cp949Tables> tables = [] {
        auto built = std::make_unique<Cp949Tables>();
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x41; trail <= 0xFE; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                WCHAR unit = 0;
                // MB_ERR_INVALID_CHARS makes an undefined pair fail instead of yielding a
                // substitute character, so its slot stays 0.
                if (MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) != 1)
                    continue;
                built->decode[(lead - 0x80) * 0x100 + trail] = unit;
                // When several pairs decode to the same unit, the first in lead, then trail order
                // is the one used for encoding.
                if (built->encode[unit] == 0)
                    built->encode[unit] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
        }
        return built;
    }();
    return *tables;
}

char16_t DecodePair(unsigned char lead, unsigned char trail) {
    // Guards the index: a lead below 0x80 would make it negative. Any trail value is fine, the
    // highest index being 0x7EFF in a table of 0x8000.
    if (lead < 0x81 || lead > 0xFE)
        return 0;
    return Tables().decode[(lead - 0x80) * 0x100 + trail];
}

// A negative length means the text ends at its first zero. A length of zero or more is taken as
// given, so zeros inside the text are then converted like other characters.
std::size_t LengthOf(const char* text, int length) {
    if (length >= 0)
        return static_cast<std::size_t>(length);
    std::size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

std::size_t LengthOf(const WCHAR* text, int length) {
    if (length >= 0)
        return static_cast<std::size_t>(length);
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

bool In(WCHAR c, WCHAR first, WCHAR last) {
    return c >= first && c <= last;
}

struct DecidingRange {
    WCHAR first;
    WCHAR last;
    int codePage;
};

// Tested in this order for each character; the first character in any range decides.
const DecidingRange kDecidingRanges[] = {
    {0x1100, 0x11FF, 949}, {0x3130, 0x318F, 949}, {0xAC00, 0xD7AF, 949}, {0x2E80, 0x2EFF, 936},
    {0x3100, 0x312F, 936}, {0x31A0, 0x31BF, 936}, {0x3400, 0x4DBF, 936}, {0x4E00, 0x9FAF, 936},
    {0xF900, 0xFAFF, 936}, {0xF000, 0xF01F, 936}, {0xF897, 0xF8C6, 936}, {0xF8C8, 0xF8ED, 936},
    {0xF8F0, 0xF8F1, 936}, {0xF8F4, 0xF8FF, 936}, {0x3040, 0x309F, 932}, {0x30A0, 0x30FF, 932},
    {u'A', u'Z', 0},       {u'a', u'z', 0},       {0x00C0, 0x00F6, 0},   {0x00F8, 0x00FF, 0},
};

}  // namespace

// Here capacity leaves out the terminator, unlike in WideToMbcs: up to capacity units are written
// and then a zero, so out needs room for capacity + 1. Null text gives an empty string and 0.
int MbcsToWide(const char* text, int length, WCHAR* out, int capacity) {
    if (out == nullptr || capacity < 0)
        return 0;
    int written = 0;
    if (text != nullptr) {
        const std::size_t end = LengthOf(text, length);
        for (std::size_t i = 0; i < end && written < capacity;) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const auto trail = static_cast<unsigned char>(i + 1 < end ? text[i + 1] : 0);
            // A lead byte at the very end, or one that forms no character with its successor, is
            // widened alone and only that byte is consumed, so the next one gets its own chance.
            // The bytes 41 B0 A1 give two units, 0x0041 and 0xAC00.
            const char16_t pair = lead >= 0x80 && i + 1 < end ? DecodePair(lead, trail) : 0;
            if (pair != 0) {
                out[written++] = pair;
                i += 2;
            } else {
                out[written++] = lead;
                i += 1;
            }
        }
    }
    out[written] = 0;
    return written;
}

// Here capacity counts bytes including the terminator, and the result is the number of bytes
// before it.
int WideToMbcs(const WCHAR* text, int length, char* out, int capacity, UINT codePage) {
    if (out == nullptr || capacity < 1)
        return 0;
    int written = 0;
    if (text != nullptr) {
        const std::size_t end = LengthOf(text, length);
        for (std::size_t i = 0; i < end; ++i) {
            const WCHAR c = text[i];
            // The table serves code page 949 only; with any other code page each unit from 0x80 up
            // becomes two question marks.
            const std::uint16_t pair = (codePage == 949 && c >= 0x80) ? Tables().encode[c] : 0;
            const int bytes = c < 0x80 ? 1 : 2;
            // The extra 1 keeps room for the terminator, and testing the whole character first
            // means a pair is never cut in half. With capacity 4, "A" and one Korean syllable fit
            // (1 + 2 + 1 = 4); a further character stops the loop and 3 is returned.
            if (written + bytes + 1 > capacity)
                break;
            if (c < 0x80) {
                out[written++] = static_cast<char>(c);
            } else if (pair != 0) {
                out[written++] = static_cast<char>(pair >> 8);
                out[written++] = static_cast<char>(pair & 0xFF);
            } else {
                out[written++] = '?';
                out[written++] = '?';
            }
        }
    }
    out[written] = '\0';
    return written;
}

// Returns the code page of the first deciding character, 0 for Latin text, or -1 when nothing
// tells. position is cleared first, so it stays null unless a character in a range decided.
int DetectCodePage(const WCHAR* text, int length, const WCHAR** position) {
    if (position != nullptr)
        *position = nullptr;
    if (text == nullptr)
        return -1;
    const std::size_t end = LengthOf(text, length);
    bool sawAscii = false;
    for (std::size_t i = 0; i < end; ++i) {
        const WCHAR c = text[i];
        for (const DecidingRange& range : kDecidingRanges) {
            if (In(c, range.first, range.last)) {
                if (position != nullptr)
                    *position = text + i;
                // The first match ends the scan, whatever follows: "12" followed by a Hangul
                // syllable gives 949 with position at index 2, while "a" before the same syllable
                // gives 0 with position at the "a".
                return range.codePage;
            }
        }
        // The range starts at 0x21, so spaces alone do not count: "12 3" ends as 0, a string of
        // blanks as -1.
        sawAscii = sawAscii || In(c, 0x21, 0x7E);
    }
    // Digits and punctuation count as Latin text.
    return sawAscii ? 0 : -1;
}
