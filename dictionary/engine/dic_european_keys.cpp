// The European key builders over UTF-16 text. The byte twins are in
// dic_european_byte_keys.cpp; the walk they share is dic_european_walk.h.
#include "engine/dic_european_keys.h"

#include "engine/dic_european_walk.h"
#include "engine/dic_key_fold.h"

namespace {

using Writer = DicWideKeyWriter;
using Rules = DicEuropeanRules<char16_t>;

// The id for which AppendEnye keeps n with tilde and EnyeEnds accepts a '/' as an end; other ids
// of that builder end only at a comma.
constexpr char16_t kDicEnyeId = 0x107;

// The caller picks the fold for the block of c. The result passes through a local buffer of
// kDicFoldUnits, so a fold must not write more than that.
void PutFold(Writer& writer, char16_t* (*fold)(char16_t*, std::uint16_t), char16_t c) {
    char16_t folded[kDicFoldUnits];
    DicPutFolded(writer, fold(folded, c));
}

char16_t LowerAscii(char16_t c) {
    return DicIsAsciiUpper(c) ? static_cast<char16_t>(c + 0x20) : c;
}

// Lower-cases ASCII and folds the Latin-1 and Latin Extended-A blocks (and, when asked, B and
// Additional); true when c was one of those.
bool PutLatinBlocks(Writer& writer, char16_t c, bool extended) {
    // Each test relies on the ones before it: c <= 0x17F here means 0x100 to 0x17F. When the
    // result is false nothing has been written, so the caller must append c itself or the
    // character is lost.
    if (c < 0x80)
        writer.Put(LowerAscii(c));
    else if (c <= 0xFF)
        PutFold(writer, DicFoldLatin1, c);
    else if (c <= 0x17F)
        PutFold(writer, DicFoldLatinExtA, c);
    else if (extended && c <= 0x24F)
        PutFold(writer, DicFoldLatinExtB, c);
    else if (extended && DicInRange(c, 0x1E00, 0x1EFF))
        PutFold(writer, DicFoldLatinExtAdditional, c);
    else
        return false;
    return true;
}

void AppendDStroke(Writer& writer, char16_t c, std::uint32_t) {
    // This has to come before PutLatinBlocks, because both letters lie in Latin Extended-A and
    // would be folded there.
    if (c == 0x0110 || c == 0x0111)
        writer.Put(0x0111);  // d with stroke keeps its letter
    else if (!PutLatinBlocks(writer, c, true))
        writer.Put(c);
}

void AppendFoldedLatin(Writer& writer, char16_t c, std::uint32_t) {
    if (!PutLatinBlocks(writer, c, true))
        writer.Put(c);
}

// Ids whose n with tilde keeps its own letter, and the one letter-keeping rule they share.
bool PutEnye(Writer& writer, char16_t c, bool keepsEnye) {
    // Capital and small letter both give 0x00F1, so case does not split the key. True tells the
    // caller to stop; going on would append the letter a second time.
    if (keepsEnye && (c == 0x00D1 || c == 0x00F1)) {
        writer.Put(0x00F1);
        return true;
    }
    return false;
}

void AppendEnye(Writer& writer, char16_t c, std::uint32_t id) {
    if (PutEnye(writer, c, id == kDicEnyeId))
        return;
    // Only 0x80 to 0xFF is folded in this builder; LowerAscii changes nothing above A to Z, so
    // characters from 0x100 go into the key as they are.
    if (c < 0x80 || c > 0xFF)
        writer.Put(LowerAscii(c));
    else
        PutFold(writer, DicFoldLatin1, c);
}

// A lone 'a' after the '/' also ends the walk: "o/a" keys "o", while "a/b" loses its '/' to the
// dropped list and keys "ab".
bool EnyeEnds(const char16_t* p, const char16_t*, std::uint32_t id) {
    if (*p == u',')
        return true;
    // In the Spanish dictionary a '/' separates alternatives, unless it only stands before
    // a final letter ("él/la" ends at the '/', "a/b" does not).
    return id == kDicEnyeId && *p == u'/' && (p[1] == u'a' || (p[1] != 0 && p[2] != 0));
}

// Only the '(' counts, so a group that has already closed before p still gives true.
bool OpenedBefore(const char16_t* p, const char16_t* text) {
    for (const char16_t* q = text; q < p; ++q) {
        if (*q == u'(')
            return true;
    }
    return false;
}

bool EuropeanEnds(const char16_t* p, const char16_t* text, std::uint32_t id) {
    if (*p == u',') {
        // The comma is then removed by the dropped list, and the text after it joins the key: "a,
        // b" keys "ab".
        if (id == 0x10A)
            return false;
        // "a,b" keys "ab", but "(a),b" keys "a", since a '(' stands before the comma.
        if (id == 0x10B)
            return OpenedBefore(p, text);
        return true;
    }
    return id == 0x10D && (*p == u'/' || *p == u'_');
}

// For these two ids the text inside parentheses is part of the key: "a(b)c" keys "abc", where the
// others give "ac".
bool EuropeanGroups(std::uint32_t id) {
    return id != 0x10B && id != 0x10E;
}

// For these two ids '&' falls through to AppendEuropean, which drops it: "a&b" keys "ab" instead
// of "aandb".
bool EuropeanAnd(const char16_t*, const char16_t*, std::uint32_t id) {
    return id != 0x108 && id != 0x109;
}

void AppendEuropean(Writer& writer, char16_t c, std::uint32_t id) {
    if (c == u'&' || c == u'(')
        return;  // dropped where they have no rule
    // The id rules come before PutLatinBlocks, which would append '@' unchanged and send the
    // degree sign to the Latin-1 fold.
    if (c == u'@' && id == 0x10B)
        writer.Put(u'a');
    else if (c == 0x00B0 && (id == 0x108 || id == 0x109))
        writer.Put(u'o');
    else if (!PutLatinBlocks(writer, c, false))
        writer.Put(c);
}

// Greek capitals stand 0x20 below their small letters, as 0x0391 does to 0x03B1. 0x03A2 is an
// unassigned gap in that range; adding 0x20 would turn it into 0x03C2, the final sigma.
void AppendGreek(Writer& writer, char16_t c, std::uint32_t) {
    if (DicInRange(c, 0x80, 0xFF))
        PutFold(writer, DicFoldLatin1, c);
    else if (DicInRange(c, 0x100, 0x17F))
        PutFold(writer, DicFoldLatinExtA, c);
    else if (DicInRange(c, 0x0391, 0x03A9) && c != 0x03A2)
        writer.Put(static_cast<char16_t>(c + 0x20));
    else if (DicInRange(c, 0x03B1, 0x03C9))
        writer.Put(c);
    else
        PutFold(writer, DicFoldGreekTonos, c);  // ASCII letters and digits give nothing
}

// Latin letters from 0x100 up are neither folded nor lowered here; only ASCII, Latin-1 and the
// Cyrillic range have a rule.
void AppendCyrillic(Writer& writer, char16_t c, std::uint32_t) {
    if (DicInRange(c, 0x80, 0xFF))
        PutFold(writer, DicFoldLatin1, c);
    else if (DicInRange(c, 0x0400, 0x052F))
        writer.Put(DicLowerCyrillic(c));
    else
        writer.Put(LowerAscii(c));
}

// False means nothing was written, which lets callers use this as one test in a chain and append c
// themselves.
bool PutOe(Writer& writer, char16_t c) {
    if (c != 0x0152 && c != 0x0153)
        return false;
    writer.PutText(u"oe");
    return true;
}

void AppendPunctLatin(Writer& writer, char16_t c, std::uint32_t id) {
    // For id 0x806 these characters keep their accents and their case, 0x00D1 alone being lowered;
    // the fold below serves the other ids.
    if (id == 0x806 && DicInRange(c, 0x80, 0xFF)) {
        writer.Put(c == 0x00D1 ? char16_t{0x00F1} : c);
    } else if (DicInRange(c, 0x80, 0xFF)) {
        PutFold(writer, DicFoldLatin1, c);
    } else if (!PutOe(writer, c)) {
        writer.Put(LowerAscii(c));
    }
}

struct CasePair {
    char16_t from;
    char16_t to;
};
// Turkish letters: capitals to their small letters, and the small letters kept.
constexpr CasePair kTurkish[] = {
    {u'I', 0x0131},   {0x0130, u'i'},   {0x00C7, 0x00E7}, {0x011E, 0x011F}, {0x00D6, 0x00F6},
    {0x015E, 0x015F}, {0x00DC, 0x00FC}, {0x00E7, 0x00E7}, {0x011F, 0x011F}, {0x0131, 0x0131},
    {0x00F6, 0x00F6}, {0x015F, 0x015F}, {0x00FC, 0x00FC},
};

void AppendTurkish(Writer& writer, char16_t c, std::uint32_t) {
    // The table must be searched first: LowerAscii would make 'I' a dotted 'i', and the fold would
    // take the small letters of the Latin-1 block. The rows that map a letter to itself exist to
    // stop it here. "IĞDIR" keys "ığdır".
    for (const CasePair& pair : kTurkish) {
        if (pair.from == c) {
            writer.Put(pair.to);
            return;
        }
    }
    if (DicInRange(c, 0x80, 0xFF))
        PutFold(writer, DicFoldLatin1, c);
    else
        writer.Put(LowerAscii(c));
}

void AppendEnyeLatin(Writer& writer, char16_t c, std::uint32_t id) {
    // Tested before the Latin-1 range, which contains both letters and would fold them.
    if (PutEnye(writer, c, id == 0x901 || id == 0x903))
        return;
    if (DicInRange(c, 0x80, 0xFF))
        PutFold(writer, DicFoldLatin1, c);
    else if (!PutOe(writer, c))
        writer.Put(LowerAscii(c));
}

bool IsNordicCapital(char16_t c) {
    return c == 0x00C4 || c == 0x00C5 || c == 0x00C6 || c == 0x00D6 || c == 0x00D8;
}
bool IsNordicSmall(char16_t c) {
    return c == 0x00E4 || c == 0x00E5 || c == 0x00E6 || c == 0x00F6 || c == 0x00F8;
}

void AppendNordic(Writer& writer, char16_t c, std::uint32_t id) {
    // These capitals stand 0x20 below their small letters, 0x00C4 to 0x00E4 for example. The
    // Nordic tests must precede the Latin-1 range, where the same letters would be folded.
    if (DicIsAsciiUpper(c) || IsNordicCapital(c))
        writer.Put(static_cast<char16_t>(c + 0x20));
    else if (IsNordicSmall(c) && id != 0x810)
        writer.Put(c);
    else if (DicInRange(c, 0x80, 0xFF))
        PutFold(writer, DicFoldLatin1, c);  // for id 0x810 "ä" keys "a" while "Ä" keys "ä"
    else if (c == 0x0160 || c == 0x0161)
        writer.Put(u's');
    else
        writer.Put(c);
}

// These are private-use code points, so they have no meaning outside this text; only the listed
// ones go to DicFoldPrivateLatin.
bool IsSharpSPrivateLatin(char16_t c) {
    return DicInRange(c, 0xE000, 0xE078) || c == 0xE0BB || c == 0xE0BD || c == 0xE0C8;
}

// The result is a string because one character may give two, as sharp s gives "ss".
struct SingleFold {
    char16_t c;
    const char16_t* text;
};
// These rows win over the block folds in AppendSharpS. Both cases of n with tilde stay a letter of
// their own, and Greek beta 0x03B2 keys the same as sharp s.
constexpr SingleFold kSharpSSingles[] = {
    {0x00D1, u"\u00F1"}, {0x00F1, u"\u00F1"}, {0x00DF, u"ss"}, {0x03B2, u"ss"},
    {0x212B, u"a"},      {0xFF86, u"i"},      {0xFF87, u"l"},  {0xFFBE, u"m"},
};

void AppendSharpS(Writer& writer, char16_t c, std::uint32_t) {
    for (const SingleFold& row : kSharpSSingles) {
        if (row.c == c) {
            writer.PutText(row.text);
            return;
        }
    }
    // The extended blocks are off, so 0x0180 to 0x024F is appended unchanged, while 0x1E00 to
    // 0x1EFF gets its fold in the next test.
    if (PutLatinBlocks(writer, c, false))
        return;
    if (DicInRange(c, 0x1E00, 0x1EFF))
        PutFold(writer, DicFoldLatinExtAdditional, c);
    else if (DicInRange(c, 0x1C5F, 0x1C6E))
        PutFold(writer, DicFoldPrivate1C5, c);
    else if (IsSharpSPrivateLatin(c))
        PutFold(writer, DicFoldPrivateLatin, c);
    else if (DicInRange(c, 0xA100, 0xA3FF))
        PutFold(writer, DicFoldPrivatePhonetic, c);
    else
        writer.Put(c);
}

// clang-format off
constexpr Rules kDStroke = {DicCommaEnds<char16_t>, DicAlwaysGroups, false, DicNeverAnd<char16_t>,
    u" '-\u2013!%+./:<=>\\]_}\u00AD", AppendDStroke};
constexpr Rules kFoldedLatin = {DicCommaEnds<char16_t>, DicAlwaysGroups, false,
    DicNeverAnd<char16_t>, u" -\u2013\u00AD\u2014", AppendFoldedLatin};
constexpr Rules kEnye = {EnyeEnds, DicAlwaysGroups, false, DicAlwaysAnd<char16_t>,
    u" '-\u2013./:", AppendEnye};
// The comma is listed for the ids whose walk it does not end. '&' and '(' are left out because
// AppendEuropean drops them.
constexpr Rules kEuropean = {EuropeanEnds, EuropeanGroups, true, EuropeanAnd,
    u" '.-\u2013/:,\u00AE\u00B7\u2022[])|\u2223", AppendEuropean};
// Groups are not skipped but the parentheses are dropped, so the text inside them is keyed:
// "α(β)γ" gives "αβγ".
constexpr Rules kGreek = {DicCommaEnds<char16_t>, DicNeverGroups, true, DicNeverAnd<char16_t>,
    u" '.-&\u2013/:\u00AE\u00B7\u2022()|\u2223", AppendGreek};
// '&' must be listed here: with no "and" rule it would otherwise be appended as it is.
constexpr Rules kCyrillic = {DicCommaEnds<char16_t>, DicAlwaysGroups, false, DicNeverAnd<char16_t>,
    u" !&'-./|\u2013\u2018\u2019", AppendCyrillic};
constexpr Rules kPunctLatin = {DicCommaEnds<char16_t>, DicNeverGroups, false, DicNeverAnd<char16_t>,
    u" '*.-\u2013\u00A1\u00B7/:\u2022\u25CF\u2018\u2019[]();\u2026\u05BD", AppendPunctLatin};
constexpr Rules kTurkishRules = {DicCommaEnds<char16_t>, DicNeverGroups, false,
    DicNeverAnd<char16_t>, u" '.-\u2013\u00A1/:\u00AE\u2022\u25CF\u2019[]();", AppendTurkish};
// '&' is neither spelled out nor dropped by this record, so it stays in the key; the same holds
// for kNordic.
constexpr Rules kEnyeLatin = {DicCommaEnds<char16_t>, DicAlwaysGroups, false, DicNeverAnd<char16_t>,
    u" '-\u2013.\u00A1\u2019\u00AE", AppendEnyeLatin};
constexpr Rules kNordic = {DicCommaEnds<char16_t>, DicAlwaysGroups, false, DicNeverAnd<char16_t>,
    u" '-\u2013\u00A1\u2019\u00AE\u2026", AppendNordic};
// Escapes are skipped whole; otherwise the digits of "%U161?" would become part of the key.
constexpr Rules kSharpS = {DicCommaEnds<char16_t>, DicAlwaysGroups, true, DicNeverAnd<char16_t>,
    u" '-\u2013.!/\u00B0\u00B7\u2022\u02D9\u2016\u2019\u2026", AppendSharpS};
// clang-format on

}  // namespace

// The id is passed as 0 because no rule in kDStroke looks at it; the other builders without an id
// parameter do the same.
char16_t* DicDStrokeKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicEuropeanWalk<kDStroke>(key, capacity, text, 0);
}
char16_t* DicFoldedLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicEuropeanWalk<kFoldedLatin>(key, capacity, text, 0);
}
char16_t* DicEnyeKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                     std::uint32_t id) {
    return DicEuropeanWalk<kEnye>(key, capacity, text, id);
}
char16_t* DicEuropeanKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                         std::uint32_t id) {
    return DicEuropeanWalk<kEuropean>(key, capacity, text, id);
}
char16_t* DicGreekKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicEuropeanWalk<kGreek>(key, capacity, text, 0);
}
char16_t* DicCyrillicKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicEuropeanWalk<kCyrillic>(key, capacity, text, 0);
}
// The id matters only to AppendPunctLatin, where 0x806 keeps the accented Latin-1 letters.
char16_t* DicPunctLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                           std::uint32_t id) {
    return DicEuropeanWalk<kPunctLatin>(key, capacity, text, id);
}
char16_t* DicTurkishKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicEuropeanWalk<kTurkishRules>(key, capacity, text, 0);
}
char16_t* DicEnyeLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                          std::uint32_t id) {
    return DicEuropeanWalk<kEnyeLatin>(key, capacity, text, id);
}
// For ids other than 0x810 "Ærø" keys "ærø"; for 0x810 the small ø goes through the Latin-1 fold.
char16_t* DicNordicKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                       std::uint32_t id) {
    return DicEuropeanWalk<kNordic>(key, capacity, text, id);
}
// "Straße (f)" keys "strasse": the space is dropped, the sharp s doubled and the group skipped.
char16_t* DicSharpSKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicEuropeanWalk<kSharpS>(key, capacity, text, 0);
}
