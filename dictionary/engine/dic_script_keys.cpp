// The Hangul, Han-and-Latin, Greek, Chinese and byte key builders. The pinyin reading keys
// are in dic_reading_keys.cpp.
#include "engine/dic_script_keys.h"

#include "engine/dic_char_class.h"
#include "engine/dic_key_walk.h"
#include "engine/dic_search_text.h"
#include "engine/dic_string.h"
#include "engine/dic_text_codes.h"

#include <iterator>

namespace {

// Besides syllables and jamo this takes two private ranges. '*' and '?' count as key characters,
// so they also set the kept flag in KeyHangul.
bool IsHangulKeyChar(char16_t c) {
    return DicInRange(c, 0xAC00, 0xD7AF) || DicInRange(c, 0x3130, 0x318F) ||
           DicInRange(c, 0x1100, 0x11FE) || DicInRange(c, 0xE0D9, 0xEFF2) ||
           DicInRange(c, 0xF107, 0xF656) || c == u'*' || c == u'?';
}

// An inclusive range of UTF-16 units.
struct UnitRange {
    std::uint16_t first;
    std::uint16_t last;
};

// clang-format off
// Han and the engine's private Han ranges that the Han-and-Latin key keeps (besides ASCII
// letters, '*' and '?').
const UnitRange kHanLatinKept[] = {
    {0x1800, 0x1C56}, {0x2E80, 0x2EFF}, {0x3200, 0x3370}, {0x337B, 0x337F}, {0x33E0, 0x33FE},
    {0x3400, 0x4DBF}, {0x4E00, 0x9FAF}, {0xA100, 0xA160}, {0xA17B, 0xA1AD}, {0xA1B0, 0xA1D8},
    {0xA31C, 0xA31C}, {0xA3AD, 0xA3C1}, {0xA447, 0xA448}, {0xA455, 0xA456}, {0xA458, 0xA458},
    {0xA462, 0xA4AD}, {0xA779, 0xA810}, {0xD7A4, 0xD7B0}, {0xEFF3, 0xEFF5}, {0xF000, 0xF01F},
    {0xF806, 0xF80A}, {0xF80D, 0xF80D}, {0xF80F, 0xF838}, {0xF897, 0xF8C1}, {0xF8C4, 0xF8C6},
    {0xF8C8, 0xF8D0}, {0xF8D2, 0xF8ED}, {0xF8F0, 0xF8F1}, {0xF8F4, 0xFAFF}, {0xFE30, 0xFE4F},
    {0xFFC5, 0xFFDF},
};
// clang-format on

bool InRanges(char16_t c, const UnitRange* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (c >= ranges[i].first && c <= ranges[i].last)
            return true;
    }
    return false;
}

// Digits and punctuation fail here and are lost from the key. Capital letters pass, and nothing
// here makes them small.
bool IsHanLatinKeyChar(char16_t c) {
    if (DicIsAsciiUpper(c) || DicIsAsciiLower(c) || c == u'*' || c == u'?')
        return true;
    return InRanges(c, kHanLatinKept, std::size(kHanLatinKept));
}

// Such a mark opens a key only when a Han character follows directly, which KeyChinese checks.
bool IsChineseStartMark(char16_t c) {
    return c == 0x25B2 || c == 0x25B3 || c == 0xD7B9 || c == 0xA43A || c == 0xA43B;
}

// Used in two ways by KeyChinese: a key may start after one of these, and a started key ends at
// the next one.
bool IsChineseOpener(char16_t c) {
    return c == u'[' || c == u'{' || c == 0x00B7;
}

// Covers both opening and closing brackets, and serves to strip the run at the start of the text.
bool IsByteBracket(char c) {
    return c == '(' || c == ')' || c == '{' || c == '}' || c == '[' || c == ']' || c == '<' ||
           c == '>';
}

// The 0 for other characters lets DoubleByteKey use the same call to ask whether a bracket opens.
char ByteCloser(char c) {
    switch (c) {
        case '(':
            return ')';
        case '{':
            return '}';
        case '[':
            return ']';
        case '<':
            return '>';
        default:
            return 0;
    }
}

bool IsDoubleByteKeyPunct(char c) {
    return c == '*' || c == '?' || c == '-' || c == '\'' || c == '.' || c == '&' || c == '/';
}

// Past a bracketed part that starts at p, stepping over double-byte characters whole so that a
// trail byte equal to the closer does not end the part early; null when it is not closed.
const char* SkipByteGroup(const char* p) {
    // p must stand on an opening bracket, or the closer is 0. Nesting is not counted: in "(a(b)c)"
    // the part ends after the first ')'.
    const char closer = ByteCloser(*p);
    for (const char* q = p + 1; *q != 0; ++q) {
        if (static_cast<std::uint8_t>(*q) >= 0x81) {
            // Stepping over the missing trail byte would carry q beyond the terminator.
            if (q[1] == 0)
                return nullptr;
            ++q;
            continue;
        }
        if (*q == closer)
            return q + 1;
    }
    return nullptr;
}

// A bracketed part is dropped unless it opens the text: "abc(def)g" gives "abcg", while "(abc)
// def" gives "abcdef" because its first bracket has already been passed.
char* DoubleByteKey(char* key, std::uint32_t capacity, const char* text, bool euroSign) {
    DicByteKeyWriter writer(key, capacity);
    const char* p = text;
    // Passes just the brackets, not their contents, so a headword that is wholly in brackets still
    // gets a key.
    while (IsByteBracket(*p))
        ++p;
    while (*p != 0) {
        const char c = *p;
        const auto byte = static_cast<std::uint8_t>(c);
        // A comma ends the headword. As the very first character it is merely dropped, so the text
        // after it can still give a key.
        if (c == ',' && p != text)
            break;
        if (ByteCloser(c) != 0) {
            p = SkipByteGroup(p);
            // An unclosed bracket ends the key with what came before it.
            if (p == nullptr)
                break;
            continue;
        }
        if (byte >= 0x81) {
            if (p[1] == 0)
                break;  // a lead byte without its trail byte ends the text
            // The pair is copied whole and unchanged. A trail byte can equal an ASCII capital or a
            // bracket and must not be folded or tested as one.
            writer.PutPair(c, p[1]);
            p += 2;
            continue;
        }
        // Signs that stand in for letters are spelled as those letters: "A$B" gives "asb". Byte
        // 0x80 lies below the lead bytes, so it is a character by itself.
        if (c == '$')
            writer.Put('s');
        else if (c == '@')
            writer.Put('a');
        else if (byte == 0x80 && euroSign)
            writer.Put('e');
        else if (DicIsAsciiUpper(byte))
            writer.Put(static_cast<char>(c + 0x20));
        else if (DicIsAsciiLower(byte) || (c >= '0' && c <= '9') || IsDoubleByteKeyPunct(c))
            writer.Put(c);
        ++p;  // closing brackets and everything else are dropped
    }
    return writer.Finish();
}

}  // namespace

// Works in two steps, first to an ASCII form of the code-page text and then to the final key.
char* KeyByte(char* key, std::uint32_t capacity, const char* text, int expandAmpersand) {
    char bounded[kDicKeyBytes];
    char asciiKey[kDicKeyBytes];
    // Limits the text to the size of the two work buffers, so a longer text gives the key of its
    // beginning.
    DicStrCopyN(bounded, text, kDicKeyBytes - 1);
    DicCp949AsciiKey(asciiKey, bounded);  // never longer than its input
    DicKeyText8(key, capacity, asciiKey, expandAmpersand, 1);
    return key;
}

// For U+AC00 followed by ",x" the key is U+AC00 alone, while a ',' '/' or '[' ahead of the first
// Hangul character is passed over.
char16_t* KeyHangul(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    bool kept = false;
    for (const char16_t* p = text; *p != 0;) {
        const char16_t c = *p;
        if (kept && (c == u',' || c == u'/' || c == u'['))
            break;
        // An escape is skipped whole, so its digits and closing unit are not examined as text.
        if (c == u'%' && p[1] == u'U') {
            p = DicSkipKeyEscape(p);
            continue;
        }
        if (IsHangulKeyChar(c)) {
            writer.Put(c);
            kept = true;
            ++p;
            continue;
        }
        // The loop starts on the '(' itself, so that is written too, and the contents are not
        // filtered: "(ab)" adds "(ab". This does not set the kept flag.
        if (c == u'(') {
            // The parenthesised part stays, without its ')'.
            for (; *p != 0 && *p != u')'; ++p)
                writer.Put(*p);
            // p now stands on the ')' or on the terminator. The next pass drops the one and stops
            // at the other, so stepping here could run past the end.
            continue;
        }
        ++p;
    }
    return writer.Finish();
}

// DicHanWalk goes through the text, and the lambda decides which of the characters handed to it
// enter the key.
char16_t* KeyHanLatin(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicHanWalk(key, capacity, text, [](DicWideKeyWriter& writer, char16_t c) {
        if (IsHanLatinKeyChar(c))
            writer.Put(c);
    });
}

// Keeps whatever it does not skip or replace, spaces and punctuation included. Only ASCII capitals
// are made small, so Greek letters keep their case and accents.
char16_t* KeyGreek(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    DicWideKeyWriter writer(key, capacity);
    for (const char16_t* p = text; *p != 0;) {
        const char16_t c = *p;
        // At the first position these separators do not end the key but are written into it, so
        // ",a" stays ",a".
        if ((c == u',' || c == u'|' || c == u'\t') && p != text)
            break;
        if (c == u'%' && p[1] == u'U') {
            p = DicSkipKeyEscape(p);
            continue;
        }
        if (c == u'&')
            writer.PutText(u"and");
        else
            writer.Put(DicIsAsciiUpper(c) ? static_cast<char16_t>(c + 0x20) : c);
        ++p;
    }
    return writer.Finish();
}

// Turns byte 0x80 into 'e', the one difference from KeyDoubleByte6.
char* KeyDoubleByte5(char* key, std::uint32_t capacity, const char* text) {
    return DoubleByteKey(key, capacity, text, true);
}

// Drops byte 0x80.
char* KeyDoubleByte6(char* key, std::uint32_t capacity, const char* text) {
    return DoubleByteKey(key, capacity, text, false);
}

char16_t* KeyChinese(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    // The search runs on a copy without the parenthesised parts and styles, so a Han character
    // inside them cannot start the key.
    char16_t work[kDicKeyUnits];
    DicStripParenthesesAndStyles16(work, kDicKeyUnits, text);

    // The key starts at a Han character (or a mark before one) that begins the text or
    // follows a run of openers.
    const char16_t* start = nullptr;
    // The beginning of the text counts as a place to start, just like the place after an opener.
    bool atStartPosition = true;
    for (const char16_t* p = work; *p != 0; ++p) {
        if (atStartPosition) {
            // Looking at p[1] stays within the text, since *p is not the terminator.
            if (DicScriptClass(*p) == kDicClassHan ||
                (IsChineseStartMark(*p) && DicScriptClass(p[1]) == kDicClassHan)) {
                start = p;
                break;
            }
        }
        // Another character cancels the chance to start until the next opener. In "a[" followed by
        // a Han character, the 'a' clears the flag, the '[' sets it and the key starts inside the
        // bracket.
        atStartPosition = IsChineseOpener(*p);
    }
    DicWideKeyWriter writer(key, capacity);
    // Without a starting point nothing is written to the key.
    if (start == nullptr)
        return writer.Finish();
    // Stops at the next opener, so a reading in "[...]" after the headword stays out of the key.
    for (const char16_t* p = start; *p != 0 && !IsChineseOpener(*p); ++p) {
        const std::uint32_t cls = DicScriptClass(*p);
        // U+30FB to U+30FE are the katakana middle dot, the long-vowel mark and the iteration
        // marks. They are left out, so spellings that differ only in them share a key.
        if ((cls == kDicClassHan || cls == kDicClassKana) && !DicInRange(*p, 0x30FB, 0x30FE))
            writer.Put(*p);
    }
    return writer.Finish();
}
