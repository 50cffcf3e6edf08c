// Symbol code texts, superscript/subscript digit escapes, escape stripping and small-capital
// folding.
#include "engine/dic_symbols.h"

#include "engine/dic_char_class.h"
#include "engine/dic_escape.h"
#include "engine/dic_text_codes.h"

#include <algorithm>
#include <iterator>

namespace {

// Plain texts (the same in both encodings, ASCII). A counting range gives its first code the
// text's character and each following code the next character ("0" to "9", "A" to "Z").
struct PlainText {
    // Both ends of the range are inclusive. Rows must stay in ascending order without overlap,
    // because FindPlain searches them by halving and looks at one candidate row only.
    std::uint16_t first;
    std::uint16_t last;
    const char* text;
    // A counting row needs a text of one character, since WritePlain advances only the first one.
    bool counting;
};

// clang-format off
const PlainText kPlainTexts[] = {
    {0, 6, "A", false},     {7, 7, "AE", false},    {8, 24, "a", false},    {25, 27, "ae", false},
    {28, 34, "a", false},   {35, 35, "B", false},   {36, 37, "C", false},   {38, 38, "c", false},
    {39, 41, "C", false},   {42, 42, "c", false},   {43, 43, "d", false},   {44, 48, "E", false},
    {49, 59, "e", false},   {60, 61, "sh", false},  {62, 64, "g", false},   {65, 65, "H", false},
    {66, 68, "h", false},   {69, 74, "I", false},   {75, 82, "i", false},   {83, 83, "j", false},
    {84, 84, "L", false},   {85, 85, "l", false},   {86, 86, "m", false},   {87, 87, "N", false},
    {88, 90, "n", false},   {91, 96, "O", false},   {97, 115, "o", false},  {116, 117, "th", false},
    {118, 118, "g", false}, {119, 119, "R", false}, {120, 121, "r", false}, {122, 122, "S", false},
    {123, 123, "s", false}, {124, 128, "U", false}, {129, 138, "u", false}, {139, 140, "v", false},
    {141, 142, "W", false}, {143, 143, "w", false}, {144, 145, "Y", false}, {146, 147, "y", false},
    {148, 148, "Z", false}, {149, 150, "z", false},
    {161, 170, "0", true},  {171, 171, "16", false}, {172, 172, "17", false},
    {173, 173, "18", false}, {174, 174, "19", false}, {175, 175, "20", false},
    {239, 239, "a", false}, {240, 240, "e", false}, {241, 241, "r", false}, {242, 242, "h", false},
    {243, 243, "emphasis", false}, {244, 244, "****", false}, {245, 245, "*****", false},
    {246, 246, "d", false}, {247, 247, "h", false}, {248, 248, "s", false}, {249, 249, "t", false},
    {250, 250, "z", false}, {251, 251, "c", false}, {252, 252, "|", false}, {253, 253, "u", false},
    {254, 254, "2", false}, {255, 255, "a", false}, {256, 256, "0", false}, {257, 257, "1", false},
    {258, 264, "3", true},  {265, 265, "n", false}, {266, 266, "s", false}, {267, 267, "H", false},
    {268, 269, "-", false}, {275, 275, "#", false}, {276, 276, "v", false}, {279, 279, "[", false},
    {280, 280, "]", false}, {286, 286, "x", false}, {287, 287, "a", false}, {288, 288, "e", false},
    {289, 289, "o", false}, {290, 290, "t", false}, {291, 291, ",", false}, {292, 317, "A", true},
    {318, 318, "E", false}, {319, 319, "/", false}, {320, 320, "+", false}, {323, 323, "R", false},
    {325, 325, "n", false}, {328, 328, "y", false}, {341, 342, "e", false}, {343, 343, "i", false},
    {344, 344, "u", false}, {346, 346, "oe", false}, {348, 348, "s", false},
    {365, 365, "3/8", false}, {367, 367, "ae", false}, {368, 368, "E", false},
    {369, 369, "1/2", false}, {370, 370, "O", false}, {371, 371, "+", false},
    {372, 372, "1/3", false}, {373, 373, "a", false}, {374, 374, "b", false},
    {375, 375, "c", false}, {385, 385, "A", false}, {386, 386, "b", false}, {387, 387, "#", false},
    {407, 408, "\"", false}, {409, 410, "'", false}, {421, 421, "<->", false},
    {424, 424, "TM", false}, {430, 430, "5/8", false}, {431, 431, "7/8", false},
    {432, 432, "1/16", false}, {433, 433, "7/6", false}, {434, 434, "[HELP]", false},
    {435, 435, "[IDM]", false}, {436, 436, "[OPP]", false}, {437, 437, "[ORIGN]", false},
    {438, 438, "[PHRV]", false}, {439, 439, "[SYN]", false}, {440, 440, "[NOTE]", false},
    {441, 441, "[i]", false}, {446, 446, "a", false}, {447, 447, "c", false},
    {448, 450, "e", false}, {451, 451, "g", false}, {452, 452, "h", false}, {453, 453, "j", false},
    {454, 454, "o", false}, {455, 458, "s", false}, {459, 459, "U", false}, {461, 464, "z", false},
    {466, 466, "g", false}, {467, 467, "t", false}, {468, 468, "a", false}, {469, 469, "e", false},
    {470, 470, "E", false}, {471, 471, "P", false}, {472, 472, "o", false}, {474, 474, "y", false},
    {476, 476, "H", false}, {477, 477, "h", false}, {478, 478, "I", false}, {479, 479, "m", false},
    {480, 482, "n", false}, {483, 483, "R", false}, {484, 484, "r", false}, {485, 486, "S", false},
    {487, 487, "T", false}, {488, 489, "Z", false}, {490, 490, "a", false}, {491, 491, "i", false},
    {492, 492, "l", false}, {901, 901, "i", false}, {902, 902, "L", false}, {903, 903, "l", false},
    {904, 904, "KH", false}, {905, 905, "kh", false}, {906, 906, "GH", false},
    {907, 907, "gh", false}, {908, 908, "D", false}, {909, 909, "d", false}, {910, 910, "M", false},
    {911, 911, "m", false}, {912, 912, "Kh", false}, {913, 913, "Gh", false},
};

// Texts of the extended variant: Greek letters and the part-of-speech labels, in UTF-16 and in
// code page 949.
struct ExtendedText {
    // One row serves both encodings, so wide and bytes must spell the same text; DicSymbolText
    // picks one of them by eightBit.
    std::uint16_t code;
    const char16_t* wide;
    const char* bytes;
};

// These codes fall into gaps of kPlainTexts, so no code has a text in both tables. Row order is
// free here because FindExtended scans from the start. A new text must fit kDicSymbolTextCapacity
// with its terminator; the longest one, code 202, takes 10 bytes plus the NUL.
const ExtendedText kExtendedTexts[] = {
    {151, u"α", "\xA5\xE1"},
    {152, u"β", "\xA5\xE2"},
    {153, u"γ", "\xA5\xE3"},
    {154, u"θ", "\xA5\xE8"},
    {155, u"μ", "\xA5\xEC"},
    {156, u"π", "\xA5\xF0"},
    {157, u"Σ", "\xA5\xD2"},
    {158, u"λ", "\xA5\xEB"},
    {159, u"σ", "\xA5\xF2"},
    {160, u"ψ", "\xA5\xF7"},
    {176, u"[감]", "[\xB0\xA8]"},
    {177, u"[관]", "[\xB0\xFC]"},
    {178, u"[대]", "[\xB4\xEB]"},
    {179, u"[동]", "[\xB5\xBF]"},
    {180, u"(자)", "(\xC0\xDA)"},
    {181, u"(타)", "(\xC5\xB8)"},
    {182, u"[명]", "[\xB8\xED]"},
    {183, u"[부]", "[\xBA\xCE]"},
    {184, u"[전]", "[\xC0\xFC]"},
    {185, u"[접]", "[\xC1\xA2]"},
    {186, u"[형]", "[\xC7\xFC]"},
    {187, u"[조]", "[\xC1\xB6]"},
    {188, u"[접두]", "[\xC1\xA2\xB5\xCE]"},
    {189, u"[접미]", "[\xC1\xA2\xB9\xCC]"},
    {190, u"[연결]", "[\xBF\xAC\xB0\xE1]"},
    {191, u"(기)", "(\xB1\xE2)"},
    {192, u"(약)", "(\xBE\xE0)"},
    {193, u"(반)", "(\xB9\xDD)"},
    {194, u"(참)", "(\xC2\xFC)"},
    {195, u"(여)", "(\xBF\xA9)"},
    {196, u"(복)", "(\xBA\xB9)"},
    {197, u"(단)", "(\xB4\xDC)"},
    {198, u"[C]", "[C]"},
    {199, u"[U]", "[U]"},
    {200, u"[참고]", "[\xC2\xFC\xB0\xED]"},
    {201, u"[주의]", "[\xC1\xD6\xC0\xC7]"},
    {202, u"[부정관사]", "[\xBA\xCE\xC1\xA4\xB0\xFC\xBB\xE7]"},
    {203, u"[유의어]", "[\xC0\xAF\xC0\xC7\xBE\xEE]"},
    {204, u"[USAGE]", "[USAGE]"},
    {389, u"정관사", "\xC1\xA4\xB0\xFC\xBB\xE7"},
};
// clang-format on

struct SmallCapital {
    // A single UTF-16 unit, which CapitalOf compares directly with the units of the text.
    std::uint16_t letter;
    char16_t capital;
};

// Phonetic small capitals and the private-use ones of the dictionary fonts.
const SmallCapital kSmallCapitals[] = {
    {0x1D00, u'A'}, {0x0299, u'B'}, {0x1D04, u'C'}, {0x1D05, u'D'}, {0x1D07, u'E'}, {0xE0BE, u'F'},
    {0x0262, u'G'}, {0x029C, u'H'}, {0x026A, u'I'}, {0x1D0A, u'J'}, {0x1D0B, u'K'}, {0x029F, u'L'},
    {0x1D0D, u'M'}, {0x0274, u'N'}, {0x1D0F, u'O'}, {0x1D18, u'P'}, {0xE0BF, u'Q'}, {0x0280, u'R'},
    {0xE0C0, u'S'}, {0x1D1B, u'T'}, {0x1D1C, u'U'}, {0x1D20, u'V'}, {0x1D21, u'W'}, {0xE0C1, u'X'},
    {0x028F, u'Y'}, {0x1D22, u'Z'},
};

// Superscript digits 0 to 9 are codes 161 to 170; subscript digits 0 to 9 are codes 256, 257,
// 254, 258 to 264 (subscript 2 is 254).
const std::uint16_t kSubscriptCodes[10] = {256, 257, 254, 258, 259, 260, 261, 262, 263, 264};

// Finds the first row that starts after code, then steps back to the one row that could contain
// it. Code 12 stops at the row starting at 25 and steps back to 8 to 24, a hit. Code 155 steps
// back to 149 to 150, whose last is too low, so the result is null.
const PlainText* FindPlain(std::uint32_t code) {
    auto it = std::upper_bound(std::begin(kPlainTexts), std::end(kPlainTexts), code,
                               [](std::uint32_t c, const PlainText& t) { return c < t.first; });
    // Stepping back from the first row would leave the table, so this case must be settled before
    // the decrement.
    if (it == std::begin(kPlainTexts))
        return nullptr;
    --it;
    return code <= it->last ? &*it : nullptr;
}

// A null result means that the code has no extended text, whatever the labels switch says;
// DicSymbolText tests that switch afterwards.
const ExtendedText* FindExtended(std::uint32_t code) {
    for (const ExtendedText& entry : kExtendedTexts) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Widens each ASCII byte to Char, so one table serves both encodings, and returns the length
// without the terminator.
template <typename Char>
std::uint32_t WritePlain(Char* out, const PlainText& entry, std::uint32_t code) {
    std::uint32_t length = 0;
    for (const char* p = entry.text; *p != '\0'; ++p)
        out[length++] = static_cast<Char>(static_cast<unsigned char>(*p));
    // The offset within the range is added to the first character: code 260 in the row 258 to 264
    // gives "3" plus 2, so "5".
    if (entry.counting)
        out[0] = static_cast<Char>(out[0] + (code - entry.first));
    out[length] = 0;
    return length;
}

// Char must match the encoding of text, as units are copied unchanged. The length counts units, so
// a Korean syllable adds 1 in UTF-16 and 2 in code page 949.
template <typename Char>
std::uint32_t WriteText(Char* out, const Char* text) {
    std::uint32_t length = 0;
    while (text[length] != 0) {
        out[length] = text[length];
        ++length;
    }
    out[length] = 0;
    return length;
}

// The Unicode digit of a superscript or subscript code, or 0.
char16_t DigitOfCode(std::uint32_t code, bool latin1) {
    if (code >= 161 && code <= 170) {
        // Latin-1 has its own superscript 1, 2 and 3, and they are not in sequence, hence a case
        // for each. Code 163 gives U+00B2 with latin1 and U+2072 without; 0 and 4 to 9 come from
        // the 0x2070 run either way.
        if (latin1 && code == 162)
            return 0x00B9;
        if (latin1 && code == 163)
            return 0x00B2;
        if (latin1 && code == 164)
            return 0x00B3;
        return static_cast<char16_t>(0x2070 + (code - 161));
    }
    // The position in kSubscriptCodes is the digit, which covers the out-of-sequence 254: it sits
    // at index 2 and gives U+2082, while 259 at index 4 gives U+2084.
    for (std::uint32_t digit = 0; digit < 10; ++digit) {
        if (kSubscriptCodes[digit] == code)
            return static_cast<char16_t>(0x2080 + digit);
    }
    return 0;
}

// The escape code of a superscript or subscript digit character, or 0.
std::uint32_t CodeOfDigit(std::uint16_t c) {
    // Both forms of the superscripts 1, 2 and 3 lead to the same code: U+00B2 here and U+2072 by
    // the range below both give 163. The way back therefore doesn't depend on the latin1 choice
    // made in DigitOfCode.
    switch (c) {
        case 0x00B9:
            return 162;
        case 0x00B2:
            return 163;
        case 0x00B3:
            return 164;
        default:
            break;
    }
    if (c >= 0x2070 && c <= 0x2079)
        return 161 + (c - 0x2070);
    if (c >= 0x2080 && c <= 0x2089)
        return kSubscriptCodes[c - 0x2080];
    return 0;
}

// Returns 0 for a character that is not in the table. No row has 0 as its capital, so callers can
// use the result as the test too.
char16_t CapitalOf(std::uint16_t c) {
    for (const SmallCapital& entry : kSmallCapitals) {
        if (entry.letter == c)
            return entry.capital;
    }
    return 0;
}

}  // namespace

std::uint32_t DicSymbolText(std::uint32_t code, void* output, int eightBit, int labels,
                            int extended) {
    if (output == nullptr)
        return 0;
    // Two views of the same buffer; eightBit decides which one is written, and the other stays
    // unused for the whole call.
    auto* bytes = static_cast<char*>(output);
    auto* wide = static_cast<char16_t*>(output);
    std::uint32_t length = 0;
    // Terminating first means that a code without a text, or a label that is switched off, leaves
    // an empty string and not old buffer contents.
    if (eightBit)
        bytes[0] = '\0';
    else
        wide[0] = 0;
    if (const PlainText* plain = FindPlain(code)) {
        length = eightBit ? WritePlain(bytes, *plain, code) : WritePlain(wide, *plain, code);
    }
    const ExtendedText* ext = extended ? FindExtended(code) : nullptr;
    // A label needs both switches, a Greek letter only extended. With extended set and labels 0,
    // code 151 still gives alpha, while 182 leaves the output empty and returns 0.
    if (ext != nullptr && (labels || !DicIsLabelSymbolCode(code)))
        length = eightBit ? WriteText(bytes, ext->bytes) : WriteText(wide, ext->wide);
    return length;
}

// A null output turns the call into a test of whether c has an escape, which lets a caller ask
// before making room.
int DicEscapeFromChar(char16_t* output, std::uint16_t c) {
    const std::uint32_t code = CodeOfDigit(c);
    if (code == 0)
        return 0;
    if (output != nullptr) {
        // The codes from CodeOfDigit run from 161 to 264, so three decimal digits always suffice
        // and no leading zero arises. U+2089 has code 264 and becomes "%U264?", six units and the
        // terminator.
        char16_t* out = output;
        *out++ = u'%';
        *out++ = u'U';
        *out++ = static_cast<char16_t>(u'0' + code / 100);
        *out++ = static_cast<char16_t>(u'0' + (code / 10) % 10);
        *out++ = static_cast<char16_t>(u'0' + code % 10);
        *out++ = u'?';
        *out = 0;
    }
    return 1;
}

void DicCharFromEscapeCode(char16_t* output, std::uint32_t code, int latin1) {
    if (output == nullptr)
        return;
    const char16_t digit = DigitOfCode(code, latin1 != 0);
    // When the code is not a digit, the first unit keeps what the caller had there, so it must be
    // set beforehand if it is going to be read. Two units of room are needed in either case.
    if (digit != 0)
        output[0] = digit;
    output[1] = 0;
}

// The latin1 choice changes which character results but not whether there is one, so false serves
// for both.
int DicIsDigitSymbolCode(std::uint32_t code) {
    return DigitOfCode(code, false) != 0 ? 1 : 0;
}

char* DicStripEscapes8(char* output, const char* input, int dbcs) {
    if (output == nullptr || input == nullptr)
        return output;
    char* out = output;
    const char* p = input;
    // What is written per round is never longer than what is read, which is why output needs no
    // more room than input.
    while (*p != '\0') {
        const auto lead = static_cast<unsigned char>(*p);
        // The double-byte test comes before the escape test, so a trail byte is taken with its
        // lead byte and can't be mistaken for the start of an escape.
        if (dbcs && lead > 128) {
            if (p[1] == '\0')  // a lead byte cut off by the end of the text
                break;
            if (DicClassifyCp949(lead, static_cast<unsigned char>(p[1])) != kDicClassSymbol) {
                *out++ = p[0];
                *out++ = p[1];
            }
            // Both bytes are passed over even when the symbol was dropped; otherwise its trail
            // byte would be read as a character of its own.
            p += 2;
        } else if (DicIsEscapeStart(p)) {
            const DicEscape escape = DicReadEscape(p);
            if (DicIsDigitSymbolCode(escape.code)) {
                // The escape is copied byte for byte, so a digit stays readable as an escape
                // later, whereas DicStripEscapes16 puts the Unicode digit in its place.
                for (std::uint32_t i = 0; i < escape.length; ++i)
                    *out++ = p[i];
            }
            // Progress depends on the length from DicReadEscape being at least 1, for kept and
            // dropped escapes alike.
            p += escape.length;
        } else {
            *out++ = *p++;
        }
    }
    *out = '\0';
    return output;
}

char16_t* DicStripEscapes16(char16_t* output, const char16_t* input, int latin1) {
    if (output == nullptr || input == nullptr)
        return output;
    char16_t* out = output;
    const char16_t* p = input;
    while (*p != 0) {
        if (DicIsEscapeStart(p)) {
            const DicEscape escape = DicReadEscape(p);
            // A result of 0 covers every escape that is not a digit, so one lookup both decides
            // and converts. With latin1, "a%U162?b" becomes "a", U+00B9, "b"; "a%U8?b" becomes
            // "ab".
            const char16_t digit = DigitOfCode(escape.code, latin1 != 0);
            if (digit != 0)
                *out++ = digit;
            p += escape.length;
        } else {
            // The middle dot, the bullet operator and the bullet go; only unescaped characters
            // reach this test.
            if (*p != 0x00B7 && *p != 0x2219 && *p != 0x2022)
                *out++ = *p;
            ++p;
        }
    }
    *out = 0;
    return output;
}

void DicFoldSmallCapital(char16_t* output, std::uint16_t c) {
    if (output == nullptr)
        return;
    const char16_t capital = CapitalOf(c);
    // For a character without a capital this 0 is already the terminator, so the second unit is
    // written only after a real capital.
    output[0] = capital;
    if (capital != 0)
        output[1] = 0;
}

char16_t* DicFoldSmallCapitals(char16_t* output, const char16_t* input, int inPlace) {
    if (output == nullptr || (!inPlace && input == nullptr))
        return output;
    // In place, input is ignored and may be null. Reading and writing the same buffer works
    // because each unit is replaced by exactly one unit at the same index, after it has been read.
    const char16_t* p = inPlace ? output : input;
    std::uint32_t i = 0;
    for (; p[i] != 0; ++i) {
        const char16_t capital = CapitalOf(p[i]);
        output[i] = capital != 0 ? capital : p[i];
    }
    output[i] = 0;
    return output;
}
