// DicMakeKey: the preparation of a headword by its dictionary id and the dispatch to its key
// builder, for UTF-16 and byte text.
#include "engine/dic_make_key.h"

#include "engine/dic_cjk_keys.h"
#include "engine/dic_european_keys.h"
#include "engine/dic_char_class.h"
#include "engine/dic_id_sets.h"
#include "engine/dic_key_writer.h"
#include "engine/dic_latin_key.h"
#include "engine/dic_script_keys.h"
#include "engine/dic_search_text.h"
#include "engine/dic_headword_rules.h"
#include "engine/dic_string.h"
#include "engine/dic_wide_string.h"

#include <array>
#include <cstring>
#include <iterator>

namespace {

using WideBuilder = char16_t* (*)(char16_t* key, std::uint32_t capacity, const char16_t* text,
                                  std::uint32_t id);

// Adapts a three-argument builder to the WideBuilder signature. The builder is a template
// argument, so each instance is a plain function whose address can sit in the constexpr table
// beside builders that do need the id.
template <char16_t* (*Build)(char16_t*, std::uint32_t, const char16_t*)>
char16_t* WithoutId(char16_t* key, std::uint32_t capacity, const char16_t* text, std::uint32_t) {
    return Build(key, capacity, text);
}

// Fixes DicKanaKey's fourth argument at 1 for every id of its row. The id itself is dropped here,
// so it cannot arrive in that place.
char16_t* KanaFolded(char16_t* key, std::uint32_t capacity, const char16_t* text, std::uint32_t) {
    return DicKanaKey(key, capacity, text, 1);
}

// One line of the dispatch: a builder and the id ranges that select it. ids only points at its
// array, so the array must have static storage, as the namespace-scope tables below do.
struct BuilderRow {
    WideBuilder build;
    const DicIdRange* ids;
    std::size_t count;
};

// Takes the range count from the array's type, so adding a range to a table needs no second edit
// here.
template <std::size_t N>
constexpr BuilderRow Row(WideBuilder build, const DicIdRange (&ids)[N]) {
    return {build, ids, N};
}

// clang-format off
constexpr DicIdRange kLatinIds[] = {
    {0x000, 0x000}, {0x002, 0x004}, {0x006, 0x007}, {0x015, 0x016}, {0x100, 0x105}, {0x120, 0x120},
    {0x500, 0x50D}, {0x513, 0x513}, {0x516, 0x516}, {0x600, 0x600}, {0x602, 0x603}, {0x60C, 0x60E},
    {0x610, 0x610}, {0x702, 0x702}, {0x80D, 0x80D}, {0x80F, 0x80F}, {0x811, 0x811}, {0x813, 0x813},
    {0x815, 0x815}, {0xA00, 0xA00}, {0xA02, 0xA04}, {0xA06, 0xA06}, {0xA08, 0xA09}, {0xA0B, 0xA0F},
    {0xA11, 0xA14}, {0xB04, 0xB04}, {0xB07, 0xB08}, {0xC00, 0xC00}, {0xC04, 0xC04}, {0xC08, 0xC09},
};
// These ids go to KeyHangul, while 0x609 in kHangulKeyIds goes to DicHangulKey. The two builders
// are separate, so the lists must not be merged.
constexpr DicIdRange kHangulIds[] = {
    {0x001, 0x001}, {0x005, 0x005}, {0x008, 0x00A}, {0x00D, 0x00D}, {0x017, 0x017}, {0x112, 0x112},
    {0x114, 0x114}, {0x310, 0x310}, {0x601, 0x601}, {0x604, 0x606}, {0x60F, 0x60F}, {0x611, 0x611},
    {0x613, 0x613}, {0x650, 0x659}, {0xA15, 0xA15}, {0xA17, 0xA18}, {0xB00, 0xB00}, {0xB03, 0xB03},
    {0xB05, 0xB05}, {0xD00, 0xD00}, {0xD04, 0xD04},
};
constexpr DicIdRange kHanLatinIds[] = {
    {0x00B, 0x00B}, {0x607, 0x607}, {0xC01, 0xC01}, {0xC05, 0xC05}, {0xC0A, 0xC0B}, {0xD05, 0xD05},
};
// Ids 0x312, 0xC06, 0xC0C, 0xC0E, 0xD03 and 0xD07 share this builder but are absent from
// kBracketCutIds, so their plan has bracketCut false.
constexpr DicIdRange kReadingIds[] = {
    {0x00C, 0x00C}, {0x302, 0x302}, {0x306, 0x306}, {0x30C, 0x30C}, {0x30E, 0x30E}, {0x312, 0x312},
    {0x511, 0x511}, {0x515, 0x515}, {0x518, 0x518}, {0x608, 0x608}, {0xC02, 0xC02}, {0xC06, 0xC06},
    {0xC0C, 0xC0C}, {0xC0E, 0xC0E}, {0xD02, 0xD03}, {0xD06, 0xD07},
};
constexpr DicIdRange kChineseIds[] = {
    {0x00F, 0x00F}, {0x019, 0x019}, {0x50F, 0x50F}, {0x60B, 0x60B}, {0x701, 0x701}, {0x704, 0x704},
    {0xB02, 0xB02},
};
constexpr DicIdRange kKanaIds[] = {
    {0x00E, 0x00E}, {0x018, 0x018}, {0x50E, 0x50E}, {0x60A, 0x60A}, {0x700, 0x700}, {0x703, 0x703},
    {0xB01, 0xB01},
};
constexpr DicIdRange kEnyeIds[] = {{0x106, 0x107}};
// 0x110 is listed here, yet WideKey calls DicEuropeanKey for it directly unless rawText is set;
// only raw text reaches the builder through this row.
constexpr DicIdRange kEuropeanIds[] = {{0x108, 0x111}, {0x116, 0x116}, {0x118, 0x119}};
constexpr DicIdRange kDStrokeIds[] = {{0x115, 0x115}, {0xA05, 0xA05}, {0xA16, 0xA16}};
constexpr DicIdRange kGreekIds[] = {{0x117, 0x117}};
constexpr DicIdRange kCyrillicIds[] = {{0x200, 0x209}};
constexpr DicIdRange kAsciiLettersIds[] = {{0x300, 0x300}, {0x304, 0x304}, {0x308, 0x309}};
constexpr DicIdRange kHanMixedIds[] = {
    {0x301, 0x301}, {0x510, 0x510}, {0x514, 0x514}, {0x517, 0x517}, {0xD01, 0xD01},
};
constexpr DicIdRange kBackslashIds[] = {
    {0x303, 0x303}, {0x307, 0x307}, {0x30D, 0x30D}, {0x30F, 0x30F}, {0xC03, 0xC03}, {0xC07, 0xC07},
    {0xC0D, 0xC0D}, {0xC0F, 0xC0F},
};
constexpr DicIdRange kHanOnlyIds[] = {{0x305, 0x305}, {0x30A, 0x30B}};
constexpr DicIdRange kHangulKeyIds[] = {{0x609, 0x609}};
constexpr DicIdRange kSharpSIds[] = {{0x612, 0x612}, {0x614, 0x614}};
constexpr DicIdRange kPunctLatinIds[] = {{0x800, 0x807}, {0x809, 0x809}, {0x80B, 0x80B}, {0x817, 0x817}};
constexpr DicIdRange kTurkishIds[] = {{0x808, 0x808}, {0x80A, 0x80A}, {0x816, 0x816}};
constexpr DicIdRange kNordicIds[] = {
    {0x80C, 0x80C}, {0x80E, 0x80E}, {0x810, 0x810}, {0x812, 0x812}, {0x814, 0x814},
};
constexpr DicIdRange kEnyeLatinIds[] = {{0x900, 0x903}};
constexpr DicIdRange kArabicIds[] = {{0xA01, 0xA01}, {0xA10, 0xA10}, {0xA19, 0xA19}};
constexpr DicIdRange kFoldedLatinIds[] = {{0xA0A, 0xA0A}};
// The one listed id above the plan table, so PlanOf works out its row on each call.
constexpr DicIdRange kKoreanIds[] = {{0xFE01, 0xFE01}};

// Ids whose text is keyed from the text after its first '['.
constexpr DicIdRange kBracketCutIds[] = {
    {0x00C, 0x00C}, {0x302, 0x302}, {0x306, 0x306}, {0x30C, 0x30C}, {0x30E, 0x30E}, {0x511, 0x511},
    {0x515, 0x515}, {0x518, 0x518}, {0x608, 0x608}, {0xC02, 0xC02}, {0xD02, 0xD02}, {0xD06, 0xD06},
};
// Byte text: pinyin letters, and the text after a tab.
constexpr DicIdRange kBracketLettersIds[] = {{0x402, 0x402}, {0x406, 0x406}, {0x40C, 0x40C}, {0x40E, 0x40E}};
constexpr DicIdRange kAfterTabIds[] = {{0x403, 0x403}, {0x407, 0x407}, {0x40D, 0x40D}, {0x40F, 0x40F}};
// These ids count only together with charset 2. 0x506 and 0x507 are left out, so their byte text
// takes the general path at the end of ByteKey even with that charset.
constexpr DicIdRange kLatin1ByteIds[] = {{0x500, 0x505}, {0x508, 0x509}};
// Dictionaries whose byte keys spell '&' out; ids 0x103 and 0x014 also lose a leading article.
constexpr DicIdRange kArticleIds[] = {{0x014, 0x014}, {0x100, 0x105}, {0x500, 0x509}};

// The position of a row is what KeyPlan stores, and BuilderRowOf takes the first row that holds an
// id. An id in two lists would therefore go to the upper row. The row number must stay below 0xFF,
// which is kNoBuilder.
constexpr BuilderRow kBuilders[] = {
    Row(WithoutId<DicLatinKey>, kLatinIds),
    Row(WithoutId<KeyHangul>, kHangulIds),
    Row(WithoutId<KeyHanLatin>, kHanLatinIds),
    Row(WithoutId<KeyBracketReading>, kReadingIds),
    Row(WithoutId<KeyChinese>, kChineseIds),
    Row(KanaFolded, kKanaIds),
    Row(DicEnyeKey, kEnyeIds),
    Row(DicEuropeanKey, kEuropeanIds),
    Row(WithoutId<DicDStrokeKey>, kDStrokeIds),
    Row(WithoutId<DicGreekKey>, kGreekIds),
    Row(WithoutId<DicCyrillicKey>, kCyrillicIds),
    Row(WithoutId<DicAsciiLettersKey>, kAsciiLettersIds),
    Row(WithoutId<DicHanMixedKey>, kHanMixedIds),
    Row(WithoutId<DicBackslashKey>, kBackslashIds),
    Row(WithoutId<DicHanOnlyKey>, kHanOnlyIds),
    Row(WithoutId<DicHangulKey>, kHangulKeyIds),
    Row(WithoutId<DicSharpSKey>, kSharpSIds),
    Row(DicPunctLatinKey, kPunctLatinIds),
    Row(WithoutId<DicTurkishKey>, kTurkishIds),
    Row(DicNordicKey, kNordicIds),
    Row(DicEnyeLatinKey, kEnyeLatinIds),
    Row(WithoutId<DicArabicKey>, kArabicIds),
    Row(WithoutId<DicFoldedLatinKey>, kFoldedLatinIds),
    Row(WithoutId<DicKoreanKey>, kKoreanIds),
};
// clang-format on

constexpr std::uint8_t kNoBuilder = 0xFF;

// Linear search over the rows, used at compile time to fill kPlans and at run time only for ids
// from 0x1000 up. For example 0x117 is first found in kGreekIds, row 9, while 0x402 is in no list
// and gives kNoBuilder.
constexpr std::uint8_t BuilderRowOf(std::uint32_t id) {
    for (std::size_t row = 0; row < std::size(kBuilders); ++row) {
        if (DicIdInRanges(id, kBuilders[row].ids, kBuilders[row].count))
            return static_cast<std::uint8_t>(row);
    }
    return kNoBuilder;
}

// What DicMakeKey does for each id below kPlannedIds (every id of the dispatch but 0xFE01),
// worked out when the engine is compiled: every search probe keys a query and a headword, and
// walking the builder rows' id ranges for each cost more than many a key itself.
struct KeyPlan {
    std::uint8_t builderRow;  // kNoBuilder: the text is its own key
    bool bracketCut;          // keyed from the text after its first '['
};
// The table is indexed by the id itself, so it has 4096 entries, and ids that no row lists have
// one too. An id added at 0x1000 or above still works but pays for the range walk on each key.
constexpr std::uint32_t kPlannedIds = 0x1000;
constexpr std::array<KeyPlan, kPlannedIds> kPlans = [] {
    std::array<KeyPlan, kPlannedIds> plans{};
    for (std::uint32_t id = 0; id < kPlannedIds; ++id)
        plans[id] = KeyPlan{BuilderRowOf(id), DicIdIn(id, kBracketCutIds)};
    return plans;
}();

// The branch guards the array index. Both ways apply the same two tests, so an id gets the same
// plan whichever side of the limit it lies on.
KeyPlan PlanOf(std::uint32_t id) {
    if (id < kPlannedIds)
        return kPlans[id];
    return KeyPlan{BuilderRowOf(id), DicIdIn(id, kBracketCutIds)};
}

// The text, copied unit by unit into aligned, a kDicKeyUnits buffer, when it starts at an odd
// address; a longer text is cut there.
const char16_t* AlignedText(const void* text, char16_t* aligned) {
    // char16_t must be read from an even address. Text that already lies on one is used in place,
    // without a copy and without the length limit of the buffer.
    if ((reinterpret_cast<std::uintptr_t>(text) & 1) == 0)
        return static_cast<const char16_t*>(text);
    const auto* bytes = static_cast<const unsigned char*>(text);
    std::uint32_t i = 0;
    // Stops one unit short of the buffer, so the terminator written after the loop fits when the
    // text is too long.
    for (; i + 1 < kDicKeyUnits; ++i) {
        // memcpy reads the two bytes of a unit without needing alignment; reading through a
        // char16_t pointer here would be undefined.
        std::memcpy(&aligned[i], bytes + 2 * i, 2);
        if (aligned[i] == 0)
            return aligned;
    }
    aligned[i] = 0;
    return aligned;
}

// The cut of the bracketed-reading and Chinese ids: the text after the first cut character;
// a later "][" moves the start to its '['.
const char16_t* BracketCut(const char16_t* text, std::uint32_t id, const KeyPlan& plan,
                           bool chinese) {
    // Zero means no cut. The plan's bracket comes first; otherwise a Chinese id is cut only if its
    // text does not begin with a Han character, at '[' for 0xB02 and at '(' for the others.
    char16_t cut = 0;
    if (plan.bracketCut)
        cut = u'[';
    else if (chinese && DicScriptClass(text[0]) != kDicClassHan)
        cut = id == 0xB02 ? u'[' : u'(';
    if (cut == 0)
        return text;
    const char16_t* at = DicWcsChr(text, cut);
    // DicWcsChr answers with the terminator when the character is absent, so a text without the
    // cut character is keyed whole.
    if (*at == 0)
        return text;
    // The first "][" from the cut onward wins. "x[abc]" gives "abc]", the start just after the
    // bracket, but "a[b][c]" gives "[c]", because p + 1 is the second '[' itself and that one is
    // kept.
    for (const char16_t* p = at; *p != 0; ++p) {
        if (p[0] == u']' && p[1] == u'[')
            return p + 1;
    }
    return at + 1;
}

// Keys UTF-16 text in a fixed order: alignment, special headwords, bracket cut, conversion,
// builder. Special headwords are compared with the whole text, so that test has to come before the
// cut. rawText skips the conversion only; the cut still applies.
void* WideKey(char16_t* key, std::uint32_t capacity, const void* input, std::uint32_t id,
              int rawText) {
    char16_t aligned[kDicKeyUnits];
    const char16_t* text = AlignedText(input, aligned);
    if (DicIsSpecialHeadword16(text, id))
        return DicSpecialHeadwordForm(id, 1, key, capacity, text);
    const KeyPlan plan = PlanOf(id);
    const bool chinese = DicIsChineseKeyId(id) != 0;
    text = BracketCut(text, id, plan, chinese);

    // A second buffer is needed because text may still point into aligned while the conversion
    // writes its result.
    char16_t converted[kDicKeyUnits];
    if (!rawText) {
        // Each id gets exactly one conversion: Chinese ids lose parentheses and styles, 0x110
        // loses its parenthesised parts, and the others are reduced by DicSearchText16.
        if (chinese) {
            text = DicStripParenthesesAndStyles16(converted, kDicKeyUnits, text);
        } else if (id == 0x110) {
            DicStripParenthesised16(converted, kDicKeyUnits, text);
            return DicEuropeanKey(key, capacity, converted, id);
        } else {
            text = DicSearchText16(converted, kDicKeyUnits, text, 0);
        }
    }
    if (plan.builderRow != kNoBuilder)
        return kBuilders[plan.builderRow].build(key, capacity, text, id);
    // Copying is necessary even without a builder, since text may point into this function's own
    // buffers, which end with the call. The writer also keeps to capacity.
    DicWideKeyWriter writer(key, capacity);  // no builder: the text is its own key
    writer.PutText(text);
    return writer.Finish();
}

// In ByteKey charsets 5 and 6 have already returned before this is asked, so there it is true only
// for 4 and 7. DicMakeSearchForm can ask it for all four.
bool IsDoubleByteCharset(std::uint32_t charset) {
    return charset >= 4 && charset <= 7;
}

// Keys byte text through a chain of tests in which the first match returns, so their order is part
// of the rules. The special headwords and the two 0x4xx id lists come before the charset tests and
// hold for each byte charset; charsets 5 and 6 then override the id tests below them. Only the
// general path at the end looks at rawText.
void* ByteKey(std::uint32_t charset, char* key, std::uint32_t capacity, const char* input,
              std::uint32_t id, int rawText) {
    // The copy is cut to the buffer, leaving one byte for the terminator, so all later steps work
    // on a bounded text.
    char text[kDicKeyBytes];
    DicStrCopyN(text, input, kDicKeyBytes - 1);
    if (DicIsSpecialHeadword8(text, sizeof(text), id))
        return DicSpecialHeadwordForm(id, 0, key, capacity, text);
    if (DicIdIn(id, kBracketLettersIds))
        return DicBracketLettersKey(key, capacity, text);
    if (DicIdIn(id, kAfterTabIds))
        return DicAfterTabKey(key, capacity, text);
    if (charset == 5)
        return KeyDoubleByte5(key, capacity, text);
    if (charset == 6)
        return KeyDoubleByte6(key, capacity, text);
    if (id == 0x106 || id == 0x107)
        return DicEnyeByteKey(key, capacity, text, id);
    // Narrower than kEuropeanIds: byte text with id 0x110, 0x111, 0x116, 0x118 or 0x119 goes on to
    // the general path.
    if (id >= 0x108 && id <= 0x10F)
        return DicEuropeanByteKey(key, capacity, text, id);
    if (id == 0xFE00)
        return DicEnglishByteKey(key, capacity, text);
    if (charset == 2 && DicIdIn(id, kLatin1ByteIds))
        return DicLatin1ByteKey(key, capacity, text);

    const bool article = DicIdIn(id, kArticleIds);
    const char* body = text;
    // Four characters are compared and skipped, blank included, so "The cat" is keyed from "cat".
    // "THE cat" and "theme" stay whole, and only one article is dropped.
    if ((id == 0x103 || id == 0x014) &&
        (DicStrCmpN(text, "the ", 4) == 0 || DicStrCmpN(text, "The ", 4) == 0))
        body += 4;
    char searchText[kDicKeyBytes];
    if (!rawText)
        body = DicSearchText8(searchText, sizeof(searchText), body, article,
                              IsDoubleByteCharset(charset), 0);
    return KeyByte(key, capacity, body, article);
}

// Removes '-', ' ', '_' and '.' from a UTF-16 text in place.
void StripJoiners16(char16_t* text) {
    // Rewriting in place works because out never gets ahead of p. "e-mail v.2" becomes "emailv2".
    char16_t* out = text;
    for (const char16_t* p = text; *p != 0; ++p) {
        if (*p != u'-' && *p != u' ' && *p != u'_' && *p != u'.')
            *out++ = *p;
    }
    *out = 0;
}

}  // namespace

// Only the charset decides how the untyped pointers are read. A wrong code makes byte text be read
// as UTF-16 or the reverse, since nothing here inspects the text itself.
void* DicMakeKey(std::uint32_t charset, void* key, std::uint32_t capacity, const void* text,
                 std::uint32_t dictionaryId, int rawText) {
    if (charset == kDicCharsetUtf16)
        return WideKey(static_cast<char16_t*>(key), capacity, text, dictionaryId, rawText);
    return ByteKey(charset, static_cast<char*>(key), capacity, static_cast<const char*>(text),
                   dictionaryId, rawText);
}

// Unlike DicMakeKey, this applies no bracket cut and no key builder. Special headwords return
// their own form at once, before the joiner and case steps.
void* DicMakeSearchForm(std::uint32_t charset, void* out, std::uint32_t capacity, const void* text,
                        std::uint32_t dictionaryId, int rawText) {
    // Without this exit capacity - 1 would wrap to 0xFFFFFFFF in the raw copy below.
    if (capacity == 0)
        return out;
    if (charset == kDicCharsetUtf16) {
        char16_t aligned[kDicKeyUnits];
        const char16_t* input = AlignedText(text, aligned);
        auto* form = static_cast<char16_t*>(out);
        if (DicIsSpecialHeadword16(input, dictionaryId))
            return DicSpecialHeadwordForm(dictionaryId, 1, out, capacity, input);
        if (rawText)
            DicWcsCopyN(form, input, static_cast<int>(capacity - 1));
        else
            DicSearchText16(form, capacity, input, 0);
        // Joiners are removed after the conversion, so those that the conversion leaves or
        // produces go as well.
        StripJoiners16(form);
        return DicWcsLowerLatin(form);
    }
    char input[kDicKeyBytes];
    DicStrCopyN(input, static_cast<const char*>(text), kDicKeyBytes - 1);
    if (DicIsSpecialHeadword8(input, sizeof(input), dictionaryId))
        return DicSpecialHeadwordForm(dictionaryId, 0, out, capacity, input);
    char searchText[kDicKeyBytes];
    const char* body = input;
    // Passes 0 where ByteKey passes article, so the ids of kArticleIds get no treatment of their
    // own here, and a leading "the " stays.
    if (!rawText)
        body = DicSearchText8(searchText, sizeof(searchText), input, 0,
                              IsDoubleByteCharset(charset), 0);
    auto* form = static_cast<char*>(out);
    DicStripEscapesAndJoiners8(form, capacity, body);
    return DicStrLowerLatin1(form);
}
