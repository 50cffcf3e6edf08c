// The Han, kana, Hangul and Arabic key builders and the code-page Chinese byte builders.
#include "engine/dic_cjk_keys.h"

#include "engine/dic_char_class.h"
#include "engine/dic_escape.h"
#include "engine/dic_han_variant.h"
#include "engine/dic_kana.h"
#include "engine/dic_key_fold.h"
#include "engine/dic_key_walk.h"
#include "engine/dic_latin_key.h"
#include "engine/dic_script_keys.h"
#include "engine/dic_search_text.h"
#include "engine/dic_text_codes.h"

namespace {

// Turns dictionary text into the keys that searches compare. A builder walks the text, keeps or
// folds the characters its script counts, drops the rest and passes the result to a writer over
// the caller's buffer. DicHanMixedKey picks its builder by the first character, and
// DicKanaKeyPlain runs DicKanaKey on a search form it makes first. In the byte builders,
// DicPinyinVowel gives both the letter and the step to the next position. No state outlives a
// call.
bool IsHangul(char16_t c) {
    return DicInRange(c, 0xAC00, 0xD7AF) || DicInRange(c, 0x3130, 0x318F) ||
           DicInRange(c, 0x1100, 0x11FE);
}

// U+03A2 is the unassigned gap between capital rho and sigma. Accented letters such as U+0386 lie
// outside both ranges, so a text that starts with one is not taken for Greek.
bool IsGreekLetter(char16_t c) {
    return (DicInRange(c, 0x0391, 0x03A9) && c != 0x03A2) || DicInRange(c, 0x03B1, 0x03C9);
}

struct AccentLetter {
    std::uint16_t first;
    std::uint16_t last;
    char16_t letter;
};
// The ranges do not overlap, so row order is free. Letters in no row, such as U+00E6 and U+00F8,
// have no base letter here and drop out of the key.
const AccentLetter kSmallAccented[] = {
    {0xE0, 0xE5, u'a'}, {0xE8, 0xEB, u'e'}, {0xEC, 0xEF, u'i'}, {0xF2, 0xF6, u'o'},
    {0xF9, 0xFC, u'u'}, {0xE7, 0xE7, u'c'}, {0xF1, 0xF1, u'n'},
};

char16_t SmallAccentedLetter(char16_t c) {
    for (const AccentLetter& row : kSmallAccented) {
        if (DicInRange(c, row.first, row.last))
            return row.letter;
    }
    return 0;
}

// Four codes fold to one letter, so readings that differ only within such a group get the same
// key. A code between the groups, such as 14, gives 0 and adds nothing.
std::uint16_t PinyinEscapeVowel(std::uint16_t code) {
    switch (code) {
        case 11:
        case 12:
        case 13:
        case 15:
            return 'a';
        case 49:
        case 50:
        case 51:
        case 53:
            return 'e';
        case 75:
        case 76:
        case 77:
        case 79:
            return 'i';
        case 97:
        case 98:
        case 99:
        case 101:
            return 'o';
        case 129:
        case 130:
        case 131:
        case 133:
            return 'u';
        case 134:
        case 135:
        case 136:
        case 137:
            return 'v';
        default:
            return 0;
    }
}

}  // namespace

char16_t* DicHanOnlyKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    for (const char16_t* p = text; *p != 0 && *p != u',' && *p != 0xFF0C; ++p) {
        // Compatibility ideographs keep their own codes; unlike in DicHanMixedKey, no variant
        // mapping is applied.
        if (DicInRange(*p, 0x4E00, 0x9FFF) || DicInRange(*p, 0xF900, 0xFAD9) || *p == u'*' ||
            *p == u'?')
            writer.Put(*p);
    }
    return writer.Finish();
}

char16_t* DicAsciiLettersKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    for (const char16_t* p = text; *p != 0 && *p != u',' && *p != u'#';) {
        const char16_t c = *p;
        // The escape is skipped as a whole; otherwise its 'U' would be folded and enter the key as
        // a 'u'.
        if (c == u'%' && p[1] == u'U') {
            p = DicSkipKeyEscape(p);
            continue;
        }
        if (DicIsAsciiLower(c) || c == u'*' || c == u'?')
            writer.Put(c);
        else if (DicIsAsciiUpper(c))
            writer.Put(static_cast<char16_t>(c + 0x20));
        else if (c == 0xFFE1)
            writer.Put(u'L');  // the full-width pound sign keys as a capital L
        else if (const char16_t letter = SmallAccentedLetter(c))
            writer.Put(letter);
        ++p;
    }
    return writer.Finish();
}

char16_t* DicKoreanKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    char16_t folded[kDicFoldUnits];
    for (const char16_t* p = text; *p != 0;) {
        const char16_t c = *p;
        if (c == u'(') {
            // The parenthesised part stays, without its ')'.
            for (; *p != 0 && *p != u')'; ++p)
                writer.Put(*p);
            // p now stands on ')' or on the terminator: the next round drops the first and ends on
            // the second. Capitals inside the parentheses are not lowered, so "(A)b" gives "(Ab".
            continue;
        }
        // Hangul must be tested before the range U+A100 to U+DFFF below, which contains the
        // syllables and would send them to the phonetic folding.
        if (IsHangul(c) || DicInRange(c, '0', '9') || DicIsAsciiLower(c) || c == u'*' ||
            c == u'?') {
            writer.Put(c);
        } else if (DicIsAsciiUpper(c)) {
            writer.Put(static_cast<char16_t>(c + 0x20));
        } else if (DicInRange(c, 0x80, 0xFF) && c != 0xB7) {
            DicPutFolded(writer, DicFoldLatin1(folded, c));
        } else if (DicInRange(c, 0x2160, 0x2169)) {
            DicRomanDigit(folded, c);
            DicPutFolded(writer, folded);
        } else if (DicInRange(c, 0xA100, 0xDFFF)) {
            DicPutFolded(writer, DicFoldPrivatePhonetic(folded, c));
        }
        ++p;  // ',', ' ', '.', '-', '/', U+00B7, ')' and everything else are dropped
    }
    return writer.Finish();
}

char16_t* DicBackslashKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    const char16_t* p = text;
    bool tab = false;
    for (const char16_t* q = text; *q != 0; ++q) {
        if (*q == u'\t') {
            p = q + 1;
            tab = true;
            break;
        }
    }
    const char16_t* start = p;
    bool backslash = false;
    while (*p != 0) {
        // The character after a backslash is taken whatever it is, even another backslash, and
        // both are stepped over: "ab\cd\e" gives "ce".
        if (*p == u'\\') {
            backslash = true;
            // A backslash at the very end has nothing to give, and a step of two would pass the
            // terminator.
            if (p[1] == 0)
                break;
            writer.Put(p[1]);
            p += 2;
            continue;
        }
        ++p;
    }
    // The whole text is the fallback only when neither mark was found. A tab without a later
    // backslash gives an empty key, and so does a text whose only backslash is its last character.
    if (!tab && !backslash)
        writer.PutText(start);
    return writer.Finish();
}

char16_t* DicHangulKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    bool begun = false;
    for (const char16_t* p = text; *p != 0;) {
        const char16_t c = *p;
        // Separators before the first kept Hangul or wildcard are merely dropped, so a leading
        // comma does not empty the key. A bracketed part alone does not set begun.
        if (begun && (c == u',' || c == u'/'))
            break;
        if (c == u'%' && p[1] == u'U') {
            p = DicSkipKeyEscape(p);
            continue;
        }
        if (IsHangul(c) || c == u'*' || c == u'?') {
            writer.Put(c);
            begun = true;
        } else if (c == u'[') {
            // The bracketed part stays, without its ']'.
            for (; *p != 0 && *p != u']'; ++p)
                writer.Put(*p);
            // An unclosed bracket leaves p on the terminator, which the increment below would step
            // over.
            if (*p == 0)
                break;
        }
        ++p;
    }
    return writer.Finish();
}

char16_t* DicHanMixedKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    // Only the first character chooses the builder; later Latin or Greek letters do not change it.
    if (DicIsAsciiUpper(text[0]) || DicIsAsciiLower(text[0]))
        return DicLatinKeyAll(key, capacity, text);
    if (IsGreekLetter(text[0]))
        return KeyGreek(key, capacity, text);
    // ASCII letters keep their case here. U+D7A4 to U+D7AF, just past the last Hangul syllable,
    // are admitted by range whatever their script class.
    return DicHanWalk(key, capacity, text, [](DicWideKeyWriter& writer, char16_t c) {
        if (DicIsAsciiUpper(c) || DicIsAsciiLower(c) || c == u'*' || c == u'?')
            writer.Put(c);
        else if (DicScriptClass(c) == kDicClassHan || DicInRange(c, 0xD7A4, 0xD7AF))
            writer.Put(DicHanVariant(c));
    });
}

char16_t* DicKanaKey(char16_t* key, std::uint32_t capacity, const char16_t* text, int fold) {
    DicWideKeyWriter writer(key, capacity);
    std::uint16_t remembered = 0x3042;  // あ until a kana gives its vowel
    bool kanaSeen = false;
    char16_t folded[kDicFoldUnits];
    for (const char16_t* p = text; *p != 0;) {
        char16_t c = *p;
        // Before the first kana these characters are only dropped, so a text may open with them
        // and still give a key.
        if (kanaSeen && (c == u',' || c == 0xFF08 || c == 0xFF0C))
            break;
        if (c == u'(') {
            for (; *p != 0 && *p != u')'; ++p)
                writer.Put(*p);
            continue;
        }
        const bool katakana = DicInRange(c, 0x30A1, 0x30F6);
        // Hiragana lies 0x60 below katakana: U+30A2 becomes U+3042. U+30F6 would land on U+3096,
        // outside the range tested below, and is mapped to U+3051 instead.
        if (katakana)
            c = c == 0x30F6 ? char16_t{0x3051} : static_cast<char16_t>(c - 0x60);
        // The katakana flag is needed as well as the range: U+30F5 becomes U+3095, which lies just
        // past U+3094 but is still kept.
        if (katakana || DicInRange(c, 0x3041, 0x3094)) {
            std::uint16_t vowel = 0;
            const std::uint16_t base = DicKanaVowel(c, &vowel);
            writer.Put(fold ? static_cast<char16_t>(base) : c);
            // A kana that reports no vowel leaves the earlier one in place for a following
            // long-vowel mark.
            if (vowel != 0)
                remembered = vowel;
            kanaSeen = true;
        } else if (c == u'*' || c == u'?') {
            writer.Put(c);
        } else if (c == 0x30FC) {
            // The mark becomes a kana of its own, and a run of marks repeats the same vowel. The
            // vowel is remembered with or without fold.
            writer.Put(static_cast<char16_t>(remembered));
        } else if (DicInRange(c, 0xA100, 0xDFFF)) {
            DicPutFolded(writer, DicFoldPrivatePhonetic(folded, c));
        }
        ++p;
    }
    return writer.Finish();
}

char16_t* DicKanaKeyPlain(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    char16_t searchText[kDicKeyUnits];
    // The search form is limited to kDicKeyUnits, so text that does not fit there cannot reach the
    // key, however large capacity is.
    DicSearchText16(searchText, kDicKeyUnits, text, 0);
    return DicKanaKey(key, capacity, searchText, 0);
}

char16_t* DicArabicKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    for (const char16_t* p = text; *p != 0 && *p != u','; ++p) {
        const char16_t c = *p;
        // These codes lie inside the block kept below, so they must be ruled out first. Arabic
        // digits such as U+0660 and the tatweel U+0640 stay in the key.
        if (c == 0x060C || c == 0x061B || c == 0x061F || DicInRange(c, 0x064B, 0x065E))
            continue;  // Arabic comma, semicolon, question mark and the harakat
        if (DicInRange(c, 0x0600, 0x06FF) || c == u'*' || c == u'?')
            writer.Put(c);
    }
    return writer.Finish();
}

char DicPinyinVowel(const char* p, std::uint32_t* length) {
    *length = 1;
    // The byte is made unsigned so that values from 0x80 up are not negative in the range tests.
    const auto c = static_cast<std::uint8_t>(*p);
    if (DicIsAsciiUpper(c))
        return static_cast<char>(c + 0x20);
    if (DicIsAsciiLower(c))
        return static_cast<char>(c);
    // The length covers the whole escape even when its code has no vowel, so the caller never
    // reads the escape's own characters as letters.
    if (DicIsEscapeStart(p)) {
        const DicEscape escape = DicReadEscape(p);
        *length = escape.length;
        return static_cast<char>(PinyinEscapeVowel(escape.code));
    }
    return 0;
}

char* DicBracketLettersKey(char* key, std::uint32_t capacity, const char* text) {
    DicByteKeyWriter writer(key, capacity);
    const char* p = text;
    for (const char* q = text; *q != 0; ++q) {
        if (*q == '[') {
            p = q;
            break;
        }
    }
    // Without a '[' the walk covers the whole text. A ']' does not end it: letters after the
    // bracket are kept too.
    while (*p != 0) {
        if (static_cast<std::uint8_t>(*p) >= 0x81) {
            // A double-byte character gives no letter; its trail byte is not read as one.
            p += p[1] != 0 ? 2 : 1;
            continue;
        }
        std::uint32_t length = 1;
        if (*p != ' ') {
            if (const char letter = DicPinyinVowel(p, &length))
                writer.Put(letter);
        }
        p += length;
    }
    return writer.Finish();
}

char* DicAfterTabKey(char* key, std::uint32_t capacity, const char* text) {
    DicByteKeyWriter writer(key, capacity);
    const char* start = text;
    // Only the first tab counts; later ones are copied with the text. A tab at the end gives an
    // empty key.
    for (const char* q = text; *q != 0; ++q) {
        if (*q == '\t') {
            start = q + 1;
            break;
        }
    }
    writer.PutText(start);
    return writer.Finish();
}
