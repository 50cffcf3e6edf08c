// Script class of a UTF-16 character and classes of code-page byte pairs. The ranges are the
// engine's own (private-use letters of the dictionary fonts included), not Unicode's script
// property; the rules are tried in order and the first that holds decides.
#include "engine/dic_char_class.h"

#include <iterator>

namespace {

// Both ends belong to the range; a single character has the same value twice.
struct Range {
    std::uint16_t first;
    std::uint16_t last;
};

struct ScriptRule {
    const Range* ranges;
    std::size_t count;
    std::uint32_t script;
};

// clang-format off
const Range kLatin[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF},
    {0x1C5F, 0x1C6E}, {0x1D00, 0x1D00}, {0x1D04, 0x1D05}, {0x1D07, 0x1D07}, {0x1D0A, 0x1D0B},
    {0x1D0D, 0x1D0D}, {0x1D0F, 0x1D0F}, {0x1D18, 0x1D18}, {0x1D1B, 0x1D1C}, {0x1D20, 0x1D22},
    {0x1E00, 0x1EF9},
    // letter-like symbols
    {0x2115, 0x2115}, {0x2118, 0x211E}, {0x2124, 0x2124}, {0x2128, 0x2128}, {0x212A, 0x2134},
    {0x2139, 0x2139}, {0x2145, 0x2149},
    // private phonetic letters of the dictionary fonts
    {0xA305, 0xA31A}, {0xA31D, 0xA31E}, {0xA322, 0xA325}, {0xA32E, 0xA331}, {0xA390, 0xA39D},
    {0xA3A3, 0xA3AC}, {0xE000, 0xE07A}, {0xE0BE, 0xE0C2}, {0xE7C7, 0xE7C7}, {0xF8C2, 0xF8C3},
    {0xF8EE, 0xF8EF}, {0xF8F2, 0xF8F3}, {0xFE08, 0xFE0B}, {0xFE11, 0xFE19}, {0xFE1C, 0xFE1C},
    {0xFE86, 0xFE8F},
    // full-width letters and signs
    {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}, {0xFF83, 0xFF83}, {0xFFA1, 0xFFA1}, {0xFFE0, 0xFFE1},
    {0xFFE5, 0xFFE6},
};
// ASCII digits only: full-width digits such as 0xFF11 are in no table and end as kDicClassOther.
const Range kDigit[] = {{0x0030, 0x0039}};
const Range kHangul[] = {
    {0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7AF}, {0xE0D9, 0xE7C6}, {0xE7C8, 0xEFF2},
    {0xF107, 0xF656},
};
// Some holes in the private-use ranges are codes listed in kLatin, such as 0xF8C2 and 0xF8C3
// between 0xF8C1 and 0xF8C4. Widening a range here would not win them back, since kLatin is tried
// first.
const Range kHan[] = {
    {0x1800, 0x1C56}, {0x2E80, 0x2EFF}, {0x3200, 0x3370}, {0x337B, 0x337F}, {0x33E0, 0x33FE},
    {0x3400, 0x4DBF}, {0x4E00, 0x9FAF}, {0xA100, 0xA160}, {0xA17B, 0xA1AD}, {0xA1B0, 0xA1D8},
    {0xA31C, 0xA31C}, {0xA3AD, 0xA3C1}, {0xA447, 0xA448}, {0xA455, 0xA456}, {0xA458, 0xA458},
    {0xA462, 0xA4AD}, {0xA779, 0xA810}, {0xD7B0, 0xD7B0}, {0xEFF3, 0xEFF5}, {0xF000, 0xF01F},
    {0xF806, 0xF80A}, {0xF80D, 0xF80D}, {0xF80F, 0xF838}, {0xF897, 0xF8C1}, {0xF8C4, 0xF8C6},
    {0xF8C8, 0xF8D0}, {0xF8D2, 0xF8ED}, {0xF8F0, 0xF8F1}, {0xF8F4, 0xFAFF}, {0xFE30, 0xFE4F},
    {0xFFC5, 0xFFDF},
};
// Half-width katakana are not included: 0xFF71 ends as kDicClassOther, and 0xFF83 is listed in
// kLatin.
const Range kKana[] = {{0x3040, 0x30FF}, {0x31F0, 0x31FF}};
const Range kCyrillic[] = {{0x0400, 0x052F}};
// The gap between the ranges leaves the Arabic-Indic digits, 0x0660 to 0x0669, as kDicClassOther.
const Range kArabic[] = {{0x0621, 0x0655}, {0x0670, 0x06D5}};
const Range kThai[] = {{0x0E00, 0x0E7F}};
// The Devanagari digits, 0x0966 to 0x096F, get the class of the script here, not kDicClassDigit.
const Range kDevanagari[] = {{0x0840, 0x084A}, {0x0900, 0x097F}, {0xA8E0, 0xA8FB}};
const Range kGreek[] = {{0x0370, 0x03E1}, {0x03F0, 0x03FF}};
// clang-format on

const ScriptRule kScriptRules[] = {
    {kLatin, std::size(kLatin), kDicClassLatin},
    {kDigit, std::size(kDigit), kDicClassDigit},
    {kHangul, std::size(kHangul), kDicClassHangul},
    {kHan, std::size(kHan), kDicClassHan},
    {kKana, std::size(kKana), kDicClassKana},
    {kCyrillic, std::size(kCyrillic), kDicClassCyrillic},
    {kArabic, std::size(kArabic), kDicClassArabic},
    {kThai, std::size(kThai), kDicClassThai},
    {kDevanagari, std::size(kDevanagari), kDicClassDevanagari},
    {kGreek, std::size(kGreek), kDicClassGreek},
};

bool In(std::uint8_t value, std::uint8_t first, std::uint8_t last) {
    return value >= first && value <= last;
}

// Code page 949 pairs whose trail byte lies in 0xA1 to 0xFE (the KS X 1001 area).
std::uint32_t Cp949Upper(std::uint8_t lead, std::uint8_t t) {
    // DicClassifyCp949 has already limited t to 0xA1 to 0xFE, so the cases below may test an upper
    // bound alone: with lead 0xA2, trail 0xE7 is a symbol and 0xE8 is not.
    if (In(lead, 0x81, 0xA0) || In(lead, 0xB0, 0xC8))
        return kDicClassHangul;
    if (In(lead, 0xCA, 0xFD))
        return kDicClassHan;
    switch (lead) {
        case 0xA1:
        case 0xA3:
        case 0xA8:
        case 0xA9:
            return kDicClassSymbol;
        case 0xA2:
            return t <= 0xE7 ? kDicClassSymbol : kDicClassOther;
        case 0xA4:
            // 0xA4D4 is the Hangul filler, which stands for no letter; the rest of the row counts
            // as Hangul.
            return t == 0xD4 ? kDicClassSymbol : kDicClassHangul;
        case 0xA5:
            // Roman numerals and Greek letters share this row and both count as symbols, while
            // DicScriptClass gives Greek letters a class of their own.
            return (In(t, 0xA1, 0xAA) || In(t, 0xB0, 0xB9) || In(t, 0xC1, 0xD8) ||
                    In(t, 0xE1, 0xF8))
                       ? kDicClassSymbol
                       : kDicClassOther;
        case 0xA6:
            return t <= 0xE4 ? kDicClassSymbol : kDicClassOther;
        case 0xA7:
            return t <= 0xEF ? kDicClassSymbol : kDicClassOther;
        case 0xAA:
            return t <= 0xF3 ? kDicClassKana : kDicClassOther;
        case 0xAB:
            return t <= 0xF6 ? kDicClassKana : kDicClassOther;
        case 0xAC:
            return (In(t, 0xA1, 0xC1) || In(t, 0xD1, 0xF1)) ? kDicClassCyrillic : kDicClassOther;
        default:
            return kDicClassOther;
    }
}

// Code page 936 pairs of the symbol and kana rows 0xA1 to 0xA9.
std::uint32_t Cp936SymbolRows(std::uint8_t lead, std::uint8_t t) {
    // Only these two leads have valid trails below 0xA1. The trail arrives unchecked, so each case
    // bounds it on both sides, and 0x7F or 0xFF ends as kDicClassOther.
    const bool lowTrails = lead == 0xA8 || lead == 0xA9;
    if (t < 0xA1 && !lowTrails)
        return kDicClassOther;
    bool symbol = false;
    switch (lead) {
        case 0xA1:
        case 0xA3:
            symbol = In(t, 0xA1, 0xFE);
            break;
        case 0xA2:
            symbol =
                In(t, 0xA1, 0xAA) || In(t, 0xB1, 0xE2) || In(t, 0xE5, 0xEE) || In(t, 0xF1, 0xFC);
            break;
        case 0xA4:
            return In(t, 0xA1, 0xF3) ? kDicClassKana : kDicClassOther;
        case 0xA5:
            return In(t, 0xA1, 0xF6) ? kDicClassKana : kDicClassOther;
        case 0xA6:
            symbol = In(t, 0xA1, 0xB8) || In(t, 0xC1, 0xD8) || In(t, 0xE0, 0xEB) ||
                     In(t, 0xEE, 0xF2) || t == 0xF4 || t == 0xF5;
            break;
        case 0xA7:
            return (In(t, 0xA1, 0xC1) || In(t, 0xD1, 0xF1)) ? kDicClassCyrillic : kDicClassOther;
        case 0xA8:
            symbol = In(t, 0x40, 0x7E) || In(t, 0x80, 0x95) || In(t, 0xA1, 0xBB) || t == 0xBD ||
                     t == 0xBE || t == 0xC0 || In(t, 0xC5, 0xE9);
            break;
        case 0xA9:
            symbol = In(t, 0x40, 0x57) || t == 0x59 || t == 0x5A || t == 0x5C ||
                     In(t, 0x60, 0x7E) || In(t, 0x80, 0x88) || t == 0x96 || In(t, 0xA4, 0xEF);
            break;
        default:
            break;
    }
    return symbol ? kDicClassSymbol : kDicClassOther;
}

}  // namespace

// No code stands in two of the tables, so their order changes no result until an overlapping range
// is added; the earlier rule then wins. The input is a single UTF-16 unit, so either half of a
// surrogate pair gives kDicClassOther.
std::uint32_t DicScriptClass(std::uint16_t c) {
    for (const ScriptRule& rule : kScriptRules) {
        for (std::size_t i = 0; i < rule.count; ++i) {
            if (c >= rule.ranges[i].first && c <= rule.ranges[i].last)
                return rule.script;
        }
    }
    return kDicClassOther;
}

std::uint32_t DicClassifyCp949(std::uint8_t lead, std::uint8_t trail) {
    if (trail == 0xFF || trail < 0x41)
        return kDicClassOther;
    // 0xC9 and 0xFE are the user-defined rows of KS X 1001, whose characters have no fixed class.
    if (lead < 0x81 || lead == 0xC9 || lead == 0xFE || lead == 0xFF)
        return kDicClassOther;
    // The trail decides before the lead's row does: lead 0xA1 with trail 0xA1 is a symbol, but
    // with trail 0x41 it is an extended Hangul syllable.
    if (trail >= 0xA1)
        return Cp949Upper(lead, trail);
    // Trails below 0xA1: the extended Hangul syllables of the Unified Hangul Code.
    const bool hangulTrail =
        In(trail, 0x41, 0x5A) || In(trail, 0x61, 0x7A) || In(trail, 0x81, 0xA0);
    if (lead <= 0xC5)
        return hangulTrail ? kDicClassHangul : kDicClassOther;
    // The extended syllables end at 0xC652, so this lead takes only part of the first trail run
    // and later leads take none.
    if (lead == 0xC6)
        return In(trail, 0x41, 0x52) ? kDicClassHangul : kDicClassOther;
    return kDicClassOther;
}

std::uint32_t DicClassifyCp936(std::uint8_t lead, std::uint8_t trail) {
    // Tested before the trail is looked at, because 0x80 stands alone as a single byte.
    if (lead == 0x80)
        return kDicClassSingle80;
    if (lead < 0x80 || lead == 0xFF)
        return kDicClassOther;
    const bool fullTrail = In(trail, 0x40, 0x7E) || In(trail, 0x80, 0xFE);
    const bool shortTrail = In(trail, 0x40, 0x7E) || In(trail, 0x80, 0xA0);
    if (In(lead, 0x81, 0xA0) || In(lead, 0xB0, 0xF7))
        return fullTrail ? kDicClassHan : kDicClassOther;
    // Trails from 0xA1 up under these leads are user-defined areas: 0xAA40 is Han, 0xAAA1 is
    // kDicClassOther.
    if (In(lead, 0xAA, 0xAF) || In(lead, 0xF8, 0xFD))
        return shortTrail ? kDicClassHan : kDicClassOther;
    if (lead == 0xFE)
        return In(trail, 0x40, 0x4F) ? kDicClassHan : kDicClassOther;
    // Only leads 0xA1 to 0xA9 are left at this point, the rows that Cp936SymbolRows has cases for.
    return Cp936SymbolRows(lead, trail);
}

std::uint32_t DicClassifyCp950(std::uint8_t lead, std::uint8_t trail) {
    if (!(In(trail, 0x40, 0x7E) || In(trail, 0xA1, 0xFE)))
        return kDicClassOther;
    if (lead < 0xA1 || lead == 0xC7 || lead == 0xC8 || lead >= 0xFA)
        return kDicClassOther;
    switch (lead) {
        case 0xA1:
        case 0xA2:
            return kDicClassSymbol;
        case 0xA3:
            if (In(trail, 0x40, 0x73))
                return kDicClassSymbol;
            // These are the Bopomofo letters, which count as Han here; the tone marks after them
            // and the euro sign at 0xA3E1 are symbols.
            if (In(trail, 0x74, 0x7E) || In(trail, 0xA1, 0xBA))
                return kDicClassHan;
            if (In(trail, 0xBB, 0xBF) || trail == 0xE1)
                return kDicClassSymbol;
            return kDicClassOther;
        case 0xC6:
            return In(trail, 0x40, 0x7E) ? kDicClassHan : kDicClassOther;
        case 0xF9:
            // The Han characters end at 0xF9DC and box-drawing signs follow. The trail was checked
            // on entry, so one comparison is enough.
            return trail <= 0xDC ? kDicClassHan : kDicClassSymbol;
        // Leads 0xA4 to 0xC5 and 0xC9 to 0xF8 arrive here, and every trail accepted above counts
        // as Han.
        default:
            return kDicClassHan;
    }
}
