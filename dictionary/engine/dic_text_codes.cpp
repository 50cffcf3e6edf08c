// Small character conversions: code page 949 byte keys, Roman digits, bracket partners.
#include "engine/dic_text_codes.h"

namespace {

// One double-byte character and the single ASCII byte that replaces it, so each hit makes the key
// one byte shorter than the source: A1 A9 goes in as two bytes and comes out as '-'.
struct Cp949Sign {
    unsigned char lead;
    unsigned char trail;
    char key;
};

// Double-byte punctuation and letter-like signs that the byte key writes as ASCII.
const Cp949Sign kCp949Signs[] = {
    {0xA1, 0xAF, '\''}, {0xA1, 0xA9, '-'}, {0xA1, 0xCC, 'l'},
    {0xA8, 0xCF, 'c'},  {0xA1, 0xCB, 'c'}, {0xA3, 0xC0, 'a'},
};

// The fields are 16 bits wide so that one type serves both the byte lookup and the UTF-16 lookup.
struct BracketPair {
    std::uint16_t open;
    std::uint16_t close;
};

const BracketPair kAsciiBrackets[] = {{'[', ']'}, {'(', ')'}, {'<', '>'}, {'{', '}'}};

const BracketPair kWideBrackets[] = {
    {u'(', u')'},     {u'<', u'>'},     {u'[', u']'},     {u'{', u'}'},
    {0x00AB, 0x00BB}, {0x3008, 0x3009}, {0x300A, 0x300B}, {0x300C, 0x300D},
    {0x300E, 0x300F}, {0x3010, 0x3011}, {0x3014, 0x3015},
};

void Report(std::uint32_t* out, std::uint32_t value) {
    if (out != nullptr)
        *out = value;
}

}  // namespace

// Each step writes at most as many bytes as it reads, so the output cannot outgrow the source.
// With a null src the function returns null and leaves dst unwritten.
char* DicCp949AsciiKey(char* dst, const char* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    char* out = dst;
    while (*src != '\0') {
        const auto lead = static_cast<unsigned char>(src[0]);
        // A double-byte character is handled as a unit because its trail byte can have the value
        // of an ASCII letter. Taken alone, such a trail would be lower-cased below and turn into
        // another character.
        if (lead >= 0x81) {
            const auto trail = static_cast<unsigned char>(src[1]);
            if (trail == 0) {  // a lead byte cut off by the end of the text
                *out++ = src[0];
                // Going on with the two-byte step would carry src past the NUL and the loop would
                // read beyond the text.
                break;
            }
            bool replaced = false;
            for (const Cp949Sign& sign : kCp949Signs) {
                if (sign.lead == lead && sign.trail == trail) {
                    *out++ = sign.key;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                *out++ = src[0];
                *out++ = src[1];
            }
            src += 2;
            continue;
        }
        char c = src[0];
        if (c == '$')
            c = 's';
        else if (c == '@')
            c = 'a';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
        *out++ = c;
        ++src;
    }
    *out = '\0';
    return dst;
}

void DicRomanDigit(char16_t* dst, std::uint16_t c) {
    if (dst == nullptr)
        return;
    // U+2169 (Roman ten) gives ':', the unit after '9'; callers rely on this mapping.
    if (c >= 0x2160 && c <= 0x2169) {
        // The offset puts U+2160 on the digit one: 0x2160 - 0x212F = 0x31, which is '1'. dst needs
        // room for two units.
        dst[0] = static_cast<char16_t>(c - 0x212F);
        dst[1] = 0;
    } else {
        dst[0] = 0;
    }
}

int DicBracketPartnerCp949(const char* p, char* partner, std::uint32_t* length,
                           std::uint32_t* opening) {
    if (p == nullptr)
        return 0;
    // p must stand on the first byte of a character, since A1 can also occur as a trail byte and
    // would be taken for a lead here.
    const auto first = static_cast<unsigned char>(p[0]);
    for (const BracketPair& pair : kAsciiBrackets) {
        if (first == pair.open || first == pair.close) {
            const bool opens = first == pair.open;
            if (partner != nullptr) {
                partner[0] = static_cast<char>(opens ? pair.close : pair.open);
                partner[1] = '\0';
            }
            Report(length, 1);
            Report(opening, opens ? 1 : 0);
            return 1;
        }
    }
    // p[1] is read only after a lead of A1, so an empty text is not read past its NUL. An A1 cut
    // off by the NUL gives trail 0 and fails the range test. For A1 B4 the trail is even, so it
    // opens and its partner is A1 B5.
    const auto trail = static_cast<unsigned char>(first == 0xA1 ? p[1] : 0);
    if (trail < 0xB2 || trail > 0xB9)
        return 0;
    // Openers at even trail bytes B2, B4, B6, B8; their closers follow them.
    const bool opens = (trail % 2) == 0;
    if (partner != nullptr) {
        partner[0] = static_cast<char>(0xA1);
        partner[1] = static_cast<char>(opens ? trail + 1 : trail - 1);
        partner[2] = '\0';
    }
    Report(length, 2);
    Report(opening, opens ? 1 : 0);
    return 1;
}

// Unlike the byte form, this writes a single unit with no terminator and reports no length.
int DicBracketPartnerW(std::uint16_t c, std::uint16_t* partner, std::uint32_t* opening) {
    for (const BracketPair& pair : kWideBrackets) {
        if (c == pair.open || c == pair.close) {
            const bool opens = c == pair.open;
            if (partner != nullptr)
                *partner = opens ? pair.close : pair.open;
            Report(opening, opens ? 1 : 0);
            return 1;
        }
    }
    return 0;
}

int DicIsLabelSymbolCode(std::uint32_t n) {
    return ((n >= 176 && n <= 204) || n == 389) ? 1 : 0;
}
