// The bracketed-reading keys: a pinyin reading written in "[...]" after a Han headword becomes
// plain ASCII letters (KeyBracketReading), or letters with tone digits (KeyBracketReadingTones).
#include "engine/dic_escape.h"
#include "engine/dic_key_walk.h"
#include "engine/dic_script_keys.h"

namespace {

// Several codes share a letter, capitals included, so the tone and the case are lost: U+0100 and
// U+01CE both become 'a'. The umlauted u becomes 'v', which keeps it apart from plain 'u'.
struct LetterOf {
    std::uint16_t c;
    char16_t letter;
};

// clang-format off
// Accented and private letters of the readings and the plain letter each stands for.
const LetterOf kReadingLetters[] = {
    {0x00E0, u'a'}, {0x00E1, u'a'}, {0x0101, u'a'}, {0x01CE, u'a'}, {0x0251, u'a'}, {0x0100, u'a'},
    {0x00C0, u'a'},
    {0x00E8, u'e'}, {0x00E9, u'e'}, {0x0113, u'e'}, {0x0112, u'e'}, {0x011A, u'e'}, {0x011B, u'e'},
    {0xF8EE, u'e'}, {0xF8EF, u'e'}, {0xF8F2, u'e'}, {0xF8F3, u'e'}, {0x00C9, u'e'}, {0x00C8, u'e'},
    {0x00EC, u'i'}, {0x00ED, u'i'}, {0x012B, u'i'}, {0x01D0, u'i'},
    {0x00F2, u'o'}, {0x00F3, u'o'}, {0x014D, u'o'}, {0x01D2, u'o'}, {0x014C, u'o'},
    {0x00F9, u'u'}, {0x00FA, u'u'}, {0x016B, u'u'}, {0x01D4, u'u'},
    {0x00FC, u'v'}, {0x01D8, u'v'}, {0x01DA, u'v'}, {0x01DC, u'v'}, {0x01D6, u'v'},
    {0x0144, u'n'}, {0x0148, u'n'}, {0x01F9, u'n'},
    {0xF8C2, u'm'}, {0xF8C3, u'm'}, {0x1E3F, u'm'}, {0xFE08, u'm'}, {0xFE09, u'm'}, {0xE7C7, u'm'},
    {0x0261, u'g'},
};

// Both ends are dropped too.
struct DroppedRange {
    std::uint16_t first;
    std::uint16_t last;
};
// Punctuation of the readings and the Han ranges: a reading key holds only the reading.
const DroppedRange kReadingDropped[] = {
    {0x0020, 0x0020}, {0x0027, 0x0027}, {0x002C, 0x002F}, {0x0030, 0x0039}, {0x005B, 0x005B},
    {0x00B7, 0x00B7}, {0x1800, 0x1C56}, {0x2013, 0x2014}, {0x2018, 0x2019}, {0x2026, 0x2026},
    {0x2E80, 0x2EFF}, {0x3001, 0x3001}, {0x3008, 0x300B}, {0x3200, 0x3370}, {0x337B, 0x337F},
    {0x33E0, 0x33FE}, {0x3400, 0x4DBF}, {0x4E00, 0x9FAF}, {0xA100, 0xA160}, {0xA17B, 0xA1AD},
    {0xA1B0, 0xA1D8}, {0xA31C, 0xA31C}, {0xA3AD, 0xA3C1}, {0xA447, 0xA448}, {0xA455, 0xA456},
    {0xA458, 0xA458}, {0xA462, 0xA4AD}, {0xA779, 0xA810}, {0xD7A4, 0xD7B0}, {0xEFF3, 0xEFF5},
    {0xF000, 0xF01F}, {0xF806, 0xF80A}, {0xF80D, 0xF80D}, {0xF80F, 0xF838}, {0xF897, 0xF8C6},
    {0xF8C8, 0xF8D0}, {0xF8D2, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFFC5, 0xFFDF},
};

// Covers a run of symbol codes with one letter, both ends included: 134 to 137 all give 'v'.
struct EscapeLetter {
    std::uint16_t first;
    std::uint16_t last;
    char16_t letter;
};
// Symbol codes of accented reading vowels; any other code ends the key.
const EscapeLetter kEscapeLetters[] = {
    {1, 1, u'a'}, {11, 13, u'a'}, {15, 15, u'a'}, {19, 19, u'a'}, {385, 385, u'a'},
    {45, 45, u'e'}, {49, 51, u'e'}, {53, 53, u'e'},
    {75, 77, u'i'}, {79, 79, u'i'},
    {97, 99, u'o'}, {101, 101, u'o'}, {370, 370, u'o'},
    {129, 131, u'u'}, {133, 133, u'u'},
    {134, 137, u'v'},
};

// One marked letter is written as two characters, the plain letter and its tone digit, so U+01CE
// becomes "a3". Capitals have no row.
struct Tone {
    std::uint16_t c;
    char16_t letter;
    char16_t tone;
};
// Tone of each marked vowel and nasal, and the unmarked letters (tone 5).
const Tone kTones[] = {
    {0x0101, u'a', u'1'}, {0x00E1, u'a', u'2'}, {0x01CE, u'a', u'3'}, {0x00E0, u'a', u'4'}, {u'a', u'a', u'5'},
    {0x0113, u'e', u'1'}, {0x00E9, u'e', u'2'}, {0x011B, u'e', u'3'}, {0x00E8, u'e', u'4'}, {u'e', u'e', u'5'},
    {0x012B, u'i', u'1'}, {0x00ED, u'i', u'2'}, {0x01D0, u'i', u'3'}, {0x00EC, u'i', u'4'}, {u'i', u'i', u'5'},
    {0x014D, u'o', u'1'}, {0x00F3, u'o', u'2'}, {0x01D2, u'o', u'3'}, {0x00F2, u'o', u'4'}, {u'o', u'o', u'5'},
    {0x016B, u'u', u'1'}, {0x00FA, u'u', u'2'}, {0x01D4, u'u', u'3'}, {0x00F9, u'u', u'4'}, {u'u', u'u', u'5'},
    {0x01D6, u'v', u'1'}, {0x01D8, u'v', u'2'}, {0x01DA, u'v', u'3'}, {0x01DC, u'v', u'4'}, {0x00FC, u'v', u'5'},
    {0xF8C2, u'm', u'2'}, {0xF8C3, u'm', u'4'}, {u'm', u'm', u'5'},
    {0x0144, u'n', u'2'}, {0x0148, u'n', u'3'}, {0x01F9, u'n', u'4'}, {u'n', u'n', u'5'},
};
// clang-format on

char16_t ReadingLetter(char16_t c) {
    // The result 0 means that the character is no reading letter, so no row may map to 0.
    for (const LetterOf& row : kReadingLetters) {
        if (row.c == c)
            return row.letter;
    }
    return 0;
}

bool IsReadingDropped(char16_t c) {
    // The ranges also cover some codes of kReadingLetters, such as 0xF8C2 and 0xF8EE. The caller
    // must therefore look for a letter first, or those letters would vanish from the key.
    for (const DroppedRange& row : kReadingDropped) {
        if (c >= row.first && c <= row.last)
            return true;
    }
    return false;
}

// Codes between the rows give 0, which ends the key: 13 gives 'a', but 14 gives 0.
char16_t EscapeVowel(std::uint32_t code) {
    for (const EscapeLetter& row : kEscapeLetters) {
        if (code >= row.first && code <= row.last)
            return row.letter;
    }
    return 0;
}

// Points into the static table, so the caller has nothing to free. Null means the character
// carries no tone.
const Tone* ToneOf(char16_t c) {
    for (const Tone& row : kTones) {
        if (row.c == c)
            return &row;
    }
    return nullptr;
}

}  // namespace

// With a Han headword followed by "[zhōng]", the key starts at the bracket and becomes "zhong":
// the '[' is dropped, the marked vowel is replaced and the ']' ends it.
char16_t* KeyBracketReading(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    const char16_t* p = text;
    // Without a '[' the pointer p stays at the start and the whole text is read, with its Han
    // characters dropped on the way.
    for (const char16_t* q = text; *q != 0; ++q) {
        if (*q == u'[') {
            p = q;
            break;
        }
    }
    while (*p != 0) {
        const char16_t c = *p;
        // Has to come before the test for dropped characters, whose ranges include some of these
        // letters.
        if (const char16_t letter = ReadingLetter(c)) {
            writer.Put(letter);
        } else if (DicIsAsciiUpper(c)) {
            writer.Put(static_cast<char16_t>(c + 0x20));
        } else if (c == u']') {
            // What follows the closing bracket is no part of the reading.
            break;
        } else if (DicIsEscapeStart(p)) {
            // Must come before the last branch, because '%' is not among the dropped characters
            // and would be written as it stands.
            const DicEscape escape = DicReadEscape(p);
            const char16_t vowel = EscapeVowel(escape.code);
            // The key keeps what has been written up to here.
            if (vowel == 0)
                break;
            writer.Put(vowel);
            // The escape's length already covers all of it, so the common step at the end of the
            // loop is skipped.
            p += escape.length;
            continue;
        } else if (!IsReadingDropped(c)) {
            // Unmarked small letters arrive here and are kept, while digits, spaces and the '['
            // are dropped.
            writer.Put(c);
        }
        ++p;
    }
    return writer.Finish();
}

// Not called by any rule of the engine's key choice. With toneless set the key is "0" and, as
// every key must, it ends with a terminator.
char16_t* KeyBracketReadingTones(char16_t* key, std::uint32_t capacity, int toneless,
                                 const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    // The text is not looked at in this case.
    if (toneless) {
        writer.Put(u'0');
        return writer.Finish();
    }
    // Each digit follows its own letter, not the syllable: "[hǎo]" becomes "ha3o5", as the
    // unmarked 'o' counts as tone 5. A consonant without a row, like 'h', is copied alone.
    for (const char16_t* p = text; *p != 0; ++p) {
        const char16_t c = *p;
        // Brackets are skipped and do not mark the limits of the reading, so text outside them
        // also enters the key, unlike in KeyBracketReading.
        if (c == u' ' || c == u'[' || c == u']')
            continue;
        if (const Tone* tone = ToneOf(c)) {
            writer.Put(tone->letter);
            writer.Put(tone->tone);
        } else {
            writer.Put(c);
        }
    }
    return writer.Finish();
}
