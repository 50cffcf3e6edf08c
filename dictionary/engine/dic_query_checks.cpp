// Per-dictionary rules for the characters of a query, in both text forms.
#include "engine/dic_query_checks.h"

#include "engine/dic_char_class.h"
#include "engine/dic_id_sets.h"

#include <iterator>

namespace {

// What a family of dictionaries accepts.
enum class Accepts {
    // Takes digits as well as Latin letters and the signs of kLatinSigns.
    LatinAndSigns,
    LatinAndDigits,
    LatinOnly,
    Hangul,
    // Decided by code range alone, so whole syllables are refused.
    JamoOnly,
    HangulLatinDigits,
    HanAndKana,
    KanaOnly,
    // Greek letters pass here too.
    HanAndLatin,
    LatinAndGreek,
    // The last part of the name is U+00C5, the one character accepted by its code beside Cyrillic
    // and digits.
    CyrillicDigitsAring,
    CyrillicLatinDigits,
    Thai,
    Greek,
    Arabic,
    Devanagari,
};

// Ties one rule to the list of dictionary ids it governs. The lists differ in length, so the count
// travels with the pointer.
struct Family16 {
    Accepts accepts;
    const DicIdRange* ids;
    std::size_t count;
};

// clang-format off
const DicIdRange kLatinAndSigns[] = {
    {0x0000, 0x0000}, {0x0002, 0x0004}, {0x0006, 0x0007}, {0x0100, 0x0105}, {0x0120, 0x0120},
    {0x0500, 0x0505}, {0x0508, 0x050D}, {0x0600, 0x0600}, {0x0602, 0x0603}, {0x060C, 0x060E},
    {0x0B04, 0x0B04}, {0x0B07, 0x0B08},
};
// Both ends of a range belong to it, so a single id is written twice, as in {0x0200, 0x0200}.
const DicIdRange kLatinAndDigits[] = {
    {0x0106, 0x0111}, {0x0115, 0x0116}, {0x0118, 0x0119}, {0x0200, 0x0200}, {0x0204, 0x0204},
    {0x0612, 0x0612}, {0x0614, 0x0614}, {0x0702, 0x0702}, {0x0800, 0x0817}, {0x0900, 0x0903},
    {0x0A04, 0x0A05}, {0x0A16, 0x0A16},
};
const DicIdRange kLatinOnly[] = {
    {0x000C, 0x000C}, {0x0015, 0x0016}, {0x0300, 0x0300}, {0x0302, 0x0304}, {0x0306, 0x0309},
    {0x030C, 0x030F}, {0x0506, 0x0507}, {0x0511, 0x0511}, {0x0513, 0x0513}, {0x0516, 0x0516},
    {0x0608, 0x0608}, {0x0610, 0x0610}, {0x0A00, 0x0A00}, {0x0A02, 0x0A03}, {0x0A06, 0x0A06},
    {0x0A08, 0x0A09}, {0x0A0B, 0x0A0F}, {0x0A11, 0x0A14}, {0x0C00, 0x0C00}, {0x0C02, 0x0C04},
    {0x0C06, 0x0C09}, {0x0C0C, 0x0C0F}, {0x0D02, 0x0D03}, {0x0D06, 0x0D07},
};
const DicIdRange kHangul[] = {
    {0x0001, 0x0001}, {0x0005, 0x0005}, {0x0008, 0x0008}, {0x000A, 0x000A}, {0x000D, 0x000D},
    {0x0017, 0x0017}, {0x0112, 0x0112}, {0x0114, 0x0114}, {0x0310, 0x0310}, {0x0601, 0x0601},
    {0x0604, 0x0604}, {0x0606, 0x0606}, {0x0609, 0x0609}, {0x060F, 0x060F}, {0x0611, 0x0611},
    {0x0613, 0x0613}, {0x0650, 0x0659}, {0x0A15, 0x0A15}, {0x0A17, 0x0A17}, {0x0B00, 0x0B00},
    {0x0B03, 0x0B03}, {0x0B05, 0x0B05}, {0x0D00, 0x0D00}, {0x0D04, 0x0D04},
};
// Dictionary 0x0009 stands between Hangul dictionaries 0x0008 and 0x000A but has a stricter rule,
// so the three cannot be joined into one range.
const DicIdRange kJamoOnly[] = {{0x0009, 0x0009}, {0x0605, 0x0605}, {0x0A18, 0x0A18}};
const DicIdRange kHangulLatinDigits[] = {{0xFE01, 0xFE01}};
const DicIdRange kHanAndKana[] = {
    {0x000F, 0x000F}, {0x0019, 0x0019}, {0x050F, 0x050F}, {0x060B, 0x060B}, {0x0701, 0x0701},
    {0x0704, 0x0704}, {0x0B02, 0x0B02},
};
const DicIdRange kKanaOnly[] = {
    {0x000E, 0x000E}, {0x0018, 0x0018}, {0x050E, 0x050E}, {0x060A, 0x060A}, {0x0700, 0x0700},
    {0x0703, 0x0703}, {0x0B01, 0x0B01},
};
// These ids fill gaps in kLatinOnly: 0x0301 and 0x0305, for example, lie between its 0x0300,
// 0x0302 to 0x0304 and 0x0306 to 0x0309. Widening a range there would take dictionaries away from
// this rule.
const DicIdRange kHanAndLatin[] = {
    {0x000B, 0x000B}, {0x0301, 0x0301}, {0x0305, 0x0305}, {0x030A, 0x030B}, {0x0311, 0x0311},
    {0x0510, 0x0510}, {0x0514, 0x0514}, {0x0517, 0x0517}, {0x0607, 0x0607}, {0x0C01, 0x0C01},
    {0x0C05, 0x0C05}, {0x0C0A, 0x0C0B}, {0x0D01, 0x0D01}, {0x0D05, 0x0D05},
};
const DicIdRange kLatinAndGreek[] = {{0x0515, 0x0515}, {0x0518, 0x0518}};
const DicIdRange kCyrillicDigitsAring[] = {{0x0202, 0x0203}, {0x0205, 0x0206}, {0x0208, 0x0208}};
const DicIdRange kCyrillicLatinDigits[] = {{0x0201, 0x0201}};
const DicIdRange kThai[] = {{0x0113, 0x0113}, {0x0A07, 0x0A07}};
const DicIdRange kGreek[] = {{0x0117, 0x0117}};
const DicIdRange kArabic[] = {{0x0A01, 0x0A01}, {0x0A10, 0x0A10}, {0x0A19, 0x0A19}};
const DicIdRange kDevanagari[] = {{0x0A0A, 0x0A0A}};

// Supplies the pointer and the count from the same array, so adding a range needs no second edit.
// The argument must be an array, since std::size does not accept a pointer.
#define NEMAR_DIC_IDS(ranges) ranges, std::size(ranges)
// No id appears in two of these lists, so the order of the rows does not matter. An id added to a
// second list would follow whichever row comes first.
const Family16 kFamilies16[] = {
    {Accepts::LatinAndSigns, NEMAR_DIC_IDS(kLatinAndSigns)},
    {Accepts::LatinAndDigits, NEMAR_DIC_IDS(kLatinAndDigits)},
    {Accepts::LatinOnly, NEMAR_DIC_IDS(kLatinOnly)},
    {Accepts::Hangul, NEMAR_DIC_IDS(kHangul)},
    {Accepts::JamoOnly, NEMAR_DIC_IDS(kJamoOnly)},
    {Accepts::HangulLatinDigits, NEMAR_DIC_IDS(kHangulLatinDigits)},
    {Accepts::HanAndKana, NEMAR_DIC_IDS(kHanAndKana)},
    {Accepts::KanaOnly, NEMAR_DIC_IDS(kKanaOnly)},
    {Accepts::HanAndLatin, NEMAR_DIC_IDS(kHanAndLatin)},
    {Accepts::LatinAndGreek, NEMAR_DIC_IDS(kLatinAndGreek)},
    {Accepts::CyrillicDigitsAring, NEMAR_DIC_IDS(kCyrillicDigitsAring)},
    {Accepts::CyrillicLatinDigits, NEMAR_DIC_IDS(kCyrillicLatinDigits)},
    {Accepts::Thai, NEMAR_DIC_IDS(kThai)},
    {Accepts::Greek, NEMAR_DIC_IDS(kGreek)},
    {Accepts::Arabic, NEMAR_DIC_IDS(kArabic)},
    {Accepts::Devanagari, NEMAR_DIC_IDS(kDevanagari)},
};

// 8-bit families.
const DicIdRange kBytesLatinAndSigns[] = {
    {0x0000, 0x0000}, {0x0002, 0x0004}, {0x0006, 0x0007}, {0x0010, 0x0016}, {0x0100, 0x0105},
    {0x0120, 0x0120}, {0x0500, 0x0509}, {0x0513, 0x0513}, {0x0516, 0x0516}, {0x0600, 0x0601},
    {0x060C, 0x060E}, {0x0610, 0x0610}, {0x0650, 0x0659}, {0x0B00, 0x0B00}, {0xFE00, 0xFE00},
};
// The 8-bit lists are independent of the UTF-16 ones, and the same id may follow another rule:
// 0x0601 is a Hangul dictionary there but takes Latin and signs here.
const DicIdRange kBytesHangul[] = {{0x0001, 0x0001}, {0x0005, 0x0005}};
const DicIdRange kBytesLatin[] = {
    {0x0400, 0x0400}, {0x0402, 0x0404}, {0x0406, 0x0409}, {0x040C, 0x040F}, {0xFE04, 0xFE04},
    {0xFE06, 0xFE06}, {0xFE08, 0xFE08},
};
// Fills the gaps of kBytesLatin: 0x0401, 0x0405, 0x040A and 0x040B lie between its ranges.
const DicIdRange kBytesHan[] = {
    {0x0401, 0x0401}, {0x0405, 0x0405}, {0x040A, 0x040B}, {0xFE05, 0xFE05}, {0xFE07, 0xFE07},
    {0xFE09, 0xFE09},
};
// 0x0107 is left out on purpose of the range, because DicQueryCharAllowed8 gives it a rule of its
// own.
const DicIdRange kBytesLatinDigits[] = {{0x0106, 0x0106}, {0x0108, 0x010F}};
#undef NEMAR_DIC_IDS
// clang-format on

// Signs the Latin dictionaries with signs accept beside letters and digits.
const char16_t kLatinSigns[] = {
    u'$', u'@', 0x00A9, 0x00AE, 0xFFE0, 0x00A3, 0xFFE1, 0x24D2, 0xFF20,
    u'#', u'%', u'\'',  u'<',   u'=',   u'>',   0x00A7, 0x2260, 0x00B0,
};

// Han ideographs of the private and compatibility areas the CJK dictionaries accept besides
// the Han class.
bool IsHanExtra(std::uint16_t c) {
    if (c >= 0xA779 && c <= 0xA7F2)
        return true;
    if (c >= 0xF000 && c <= 0xF01F)
        return true;
    // Three codes inside this range are not accepted, so the range test alone is not enough.
    if (c >= 0xF806 && c <= 0xF838)
        return c != 0xF80B && c != 0xF80C && c != 0xF80E;
    if (c >= 0xF897 && c <= 0xF8FF) {
        // Six of these eight codes, 0xF8C2, 0xF8C3, 0xF8EE, 0xF8EF, 0xF8F2 and 0xF8F3, are reading
        // letters for 'm' and 'e' in dic_reading_keys.cpp, so they must not pass as Han.
        switch (c) {
            case 0xF8C2:
            case 0xF8C3:
            case 0xF8C7:
            case 0xF8D1:
            case 0xF8EE:
            case 0xF8EF:
            case 0xF8F2:
            case 0xF8F3:
                return false;
            default:
                return true;
        }
    }
    return false;
}

bool IsLatinSign(std::uint16_t c) {
    for (char16_t sign : kLatinSigns) {
        if (sign == c)
            return true;
    }
    return false;
}

// Judges mostly by the class the caller worked out, and looks at the character itself where a
// class is too coarse: signs, extra Han codes, jamo and U+00C5.
bool Accepted(Accepts accepts, std::uint32_t cls, std::uint16_t c) {
    const bool latin = cls == kDicClassLatin;
    const bool digit = cls == kDicClassDigit;
    // The extra codes count as Han whatever class they were given, for both rules that accept Han.
    const bool han = cls == kDicClassHan || IsHanExtra(c);
    switch (accepts) {
        case Accepts::LatinAndSigns:
            return latin || digit || IsLatinSign(c);
        case Accepts::LatinAndDigits:
            return latin || digit;
        case Accepts::LatinOnly:
            return latin;
        case Accepts::Hangul:
            return cls == kDicClassHangul;
        case Accepts::JamoOnly:
            // The class is not consulted: U+3131 passes by its range and the syllable U+AC00 does
            // not.
            return (c >= 0x3130 && c <= 0x318F) || (c >= 0x1100 && c <= 0x11FE);
        case Accepts::HangulLatinDigits:
            return cls == kDicClassHangul || latin || digit;
        case Accepts::HanAndKana:
            return han || cls == kDicClassKana;
        case Accepts::KanaOnly:
            return cls == kDicClassKana;
        case Accepts::HanAndLatin:
            return han || latin || cls == kDicClassGreek;
        case Accepts::LatinAndGreek:
            return latin || cls == kDicClassGreek;
        case Accepts::CyrillicDigitsAring:
            // U+00C5 is compared by code, so it passes whatever class it comes with.
            return cls == kDicClassCyrillic || digit || c == 0x00C5;
        case Accepts::CyrillicLatinDigits:
            return cls == kDicClassCyrillic || digit || latin || c == 0x00C5;
        case Accepts::Thai:
            return cls == kDicClassThai;
        case Accepts::Greek:
            return cls == kDicClassGreek;
        case Accepts::Arabic:
            return cls == kDicClassArabic;
        case Accepts::Devanagari:
            return cls == kDicClassDevanagari;
    }
    // Reached only for a value outside the enum, which accepts nothing.
    return false;
}

// Recognises four double-byte signs by lead and trail byte together, since either byte alone also
// occurs in other characters.
bool IsCp949Sign(const char* bytes) {
    static constexpr unsigned char kSigns[][2] = {
        {0xA1, 0xCC}, {0xA8, 0xCF}, {0xA1, 0xCB}, {0xA3, 0xC0}};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    // Returns before the second byte is read, so a single-byte character, or the terminator
    // itself, never leads to a read beyond it.
    if (lead < 0x81)
        return false;
    const auto trail = static_cast<unsigned char>(bytes[1]);
    for (const auto& sign : kSigns) {
        if (sign[0] == lead && sign[1] == trail)
            return true;
    }
    return false;
}

}  // namespace

// The first family that lists the id decides, and a refusal there is final. In dictionary 0x0106 a
// digit gives 1, in 0x0009 it gives 0.
int DicQueryCharAllowed16(std::uint32_t id, std::uint32_t cls, std::uint16_t c) {
    // Tested before the id, so both characters pass even in a dictionary that no family lists.
    if (c == u'*' || c == u'?')
        return 1;
    for (const Family16& family : kFamilies16) {
        if (DicIdInRanges(id, family.ids, family.count))
            return Accepted(family.accepts, cls, c) ? 1 : 0;
    }
    // An id in no family accepts nothing further.
    return 0;
}

// Goes through the 8-bit lists one by one. Each list that contains the id returns at once, so a
// character refused there gets no second chance further down.
int DicQueryCharAllowed8(std::uint32_t id, std::uint32_t cls, const char* bytes) {
    if (bytes == nullptr)
        return 0;
    // Plain char may be signed. The conversion is what lets the comparisons with 0xD1 and 0xF1
    // below succeed.
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == '*' || first == '?')
        return 1;
    if (DicIdIn(id, kBytesLatinAndSigns)) {
        // The single-byte signs differ from the UTF-16 rule: '&' is accepted here but is not in
        // kLatinSigns, while '#' and '%' are in kLatinSigns but not named here.
        return (cls == 0 || cls == 1 || IsCp949Sign(bytes) || first == '@' || first == '$' ||
                first == '&')
                   ? 1
                   : 0;
    }
    if (DicIdIn(id, kBytesHangul))
        return cls == kDicClassHangul ? 1 : 0;
    if (DicIdIn(id, kBytesLatin))
        return cls == 0 ? 1 : 0;
    if (DicIdIn(id, kBytesHan))
        return cls == kDicClassHan ? 1 : 0;
    if (DicIdIn(id, kBytesLatinDigits))
        return (cls == 0 || cls == 1) ? 1 : 0;
    // Follows the rule of kBytesLatinDigits and adds two first bytes. Only the first byte is
    // compared.
    if (id == 0x0107)
        return (cls == 0 || cls == 1 || first == 0xD1 || first == 0xF1) ? 1 : 0;
    return 0;
}
