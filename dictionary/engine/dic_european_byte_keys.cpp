// The European key builders over code page 1252 byte text: folding by DicFoldLatin1Bytes,
// lower-casing by adding 0x20 to A to Z.
#include "engine/dic_european_keys.h"

#include "engine/dic_european_walk.h"
#include "engine/dic_key_fold.h"

namespace {

using Writer = DicByteKeyWriter;
using Rules = DicEuropeanRules<char>;

// Plain char may be signed, and there 0xD1 would be -47 and fail the 0x80 test, so comparisons
// with high bytes go through this.
std::uint8_t Byte(char c) {
    return static_cast<std::uint8_t>(c);
}

// Lower-cases A to Z and folds bytes from 0x80; other bytes are appended as they are.
void AppendFolded(Writer& writer, char c, std::uint32_t = 0) {
    if (Byte(c) >= 0x80) {
        char folded[kDicFoldUnits];
        writer.PutText(DicFoldLatin1Bytes(folded, Byte(c)));
    } else {
        writer.Put(DicIsAsciiUpper(Byte(c)) ? static_cast<char>(c + 0x20) : c);
    }
}

// For id 0x107 both cases of n with tilde give 0xF1, so they key alike and do not reach the fold
// that other ids send them to.
void AppendEnye(Writer& writer, char c, std::uint32_t id) {
    if (id == 0x107 && (Byte(c) == 0xD1 || Byte(c) == 0xF1))
        writer.Put(static_cast<char>(0xF1));
    else
        AppendFolded(writer, c);
}

// For id 0x107 a '/' ends the walk before an 'a' or before two or more bytes: "o/a" keys "o",
// while "a/b" drops the '/' and keys "ab". p[1] is tested first so that p[2] is not read past the
// terminator.
bool EnyeEnds(const char* p, const char*, std::uint32_t id) {
    if (*p == ',')
        return true;
    return id == 0x107 && *p == '/' && (p[1] == 'a' || (p[1] != 0 && p[2] != 0));
}

// Where a comma does not end the walk, the dropped list of kEuropean removes it. For id 0x10B it
// ends the walk only after some '(', closed or not: "a,b" keys "ab" but "(a),b" keys "a".
bool EuropeanEnds(const char* p, const char* text, std::uint32_t id) {
    if (*p == ',') {
        if (id == 0x10A)
            return false;
        if (id == 0x10B) {
            for (const char* q = text; q < p; ++q) {
                if (*q == '(')
                    return true;
            }
            return false;
        }
        return true;
    }
    return id == 0x10D && (*p == '/' || *p == '_');
}

// With false the parentheses go but their contents stay: "a(b)c" keys "abc" for these two ids and
// "ac" for the others.
bool EuropeanGroups(std::uint32_t id) {
    return id != 0x10B && id != 0x10E;
}

bool EuropeanAnd(const char*, const char*, std::uint32_t id) {
    return id != 0x108 && id != 0x109;
}

void AppendEuropean(Writer& writer, char c, std::uint32_t id) {
    // The walk passes these on only when it has not spelled '&' as "and" or skipped a group, so
    // returning here drops them.
    if (c == '&' || c == '(')
        return;
    if (Byte(c) == 0xB0 && (id == 0x108 || id == 0x109))
        writer.Put('o');
    else
        AppendFolded(writer, c);
}

// '&' is spelled out only between two characters.
bool EnglishAnd(const char* p, const char* text, std::uint32_t) {
    return p != text && p[1] != 0;
}

constexpr Rules kEnye = {EnyeEnds,           DicAlwaysGroups, false,
                         DicAlwaysAnd<char>, " '-./:",        AppendEnye};
constexpr Rules kEuropean = {EuropeanEnds, EuropeanGroups,       true,
                             EuropeanAnd,  " '.-/:,\xAE\xB7[])", AppendEuropean};

bool IsEscape(const char* p) {
    return p[0] == '%' && p[1] == 'U';
}

// Past a "%U...?" escape at p; without a '?' the '%' and the byte after it go.
const char* SkipEscapeOrTwo(const char* p) {
    for (const char* q = p + 2; *q != 0; ++q) {
        if (*q == '?')
            return q + 1;
    }
    // The digits stay in the text: an unclosed "%U161" leaves "161" to be keyed.
    return p + 2;
}

// Groups do not nest: the first closer ends one. Null means that no closer was found, and the
// caller then ends the key at the bracket.
const char* SkipBracketGroup(const char* p, char closer) {
    for (const char* q = p + 1; *q != 0; ++q) {
        if (*q == closer)
            return q + 1;
    }
    return nullptr;
}

// The tests stop at the first mismatch, so a short text is not read past its end. The space is
// required, so "Theory" stays whole.
bool StartsWithArticle(const char* text) {
    return (text[0] == 't' || text[0] == 'T') && text[1] == 'h' && text[2] == 'e' && text[3] == ' ';
}

}  // namespace

char* DicEnyeByteKey(char* key, std::uint32_t capacity, const char* text, std::uint32_t id) {
    return DicEuropeanWalk<kEnye>(key, capacity, text, id);
}

char* DicEuropeanByteKey(char* key, std::uint32_t capacity, const char* text, std::uint32_t id) {
    return DicEuropeanWalk<kEuropean>(key, capacity, text, id);
}

char* DicEnglishByteKey(char* key, std::uint32_t capacity, const char* text) {
    // Moving text itself makes EnglishAnd take the byte after the article as the start: "The &B"
    // keys "&b", not "andb".
    if (StartsWithArticle(text))
        text += 4;
    Writer writer(key, capacity);
    for (const char* p = text; *p != 0 && *p != ',';) {
        const char c = *p;
        if (c == '(' || c == '[') {
            p = SkipBracketGroup(p, c == '(' ? ')' : ']');
            if (p == nullptr)
                break;
            continue;
        }
        if (IsEscape(p)) {
            p = SkipEscapeOrTwo(p);
            continue;
        }
        if (c == '&' && EnglishAnd(p, text, 0))
            writer.PutText("and");
        else if (c != ' ' && c != '.' && c != '-' && c != '/' && c != '$' && Byte(c) != 0x92)
            AppendFolded(writer, c);
        ++p;
    }
    return writer.Finish();
}

char* DicLatin1ByteKey(char* key, std::uint32_t capacity, const char* text) {
    Writer writer(key, capacity);
    // Only a tab or the terminator ends this key, so commas and brackets stay in it: "a, b" keys
    // "a,b".
    for (const char* p = text; *p != 0 && *p != '\t';) {
        const char c = *p;
        if (IsEscape(p)) {
            p = SkipEscapeOrTwo(p);
            continue;
        }
        if (c != ' ' && c != '.' && c != '-' && c != '/' && c != '$' && c != '\'' &&
            Byte(c) != 0xB7)
            AppendFolded(writer, c);
        ++p;
    }
    return writer.Finish();
}
