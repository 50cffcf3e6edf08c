// The Latin key builders.
#include "engine/dic_latin_key.h"

#include "engine/dic_key_fold.h"
#include "engine/dic_key_writer.h"
#include "engine/dic_symbols.h"

namespace {

bool IsLatinKeyUnit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'*' || c == u'?';
}

char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
}

// What the walk appends for each character below U+0100 that none of its own rules takes
// (separators, '&', "%U"): the folding, lowered, and for DicLatinKey only the units it keeps.
// Worked out once from DicFoldForLatinKey, which the walk calls for every other character;
// nearly every character of a Latin headword is one of these.
struct LatinAppends {
    char16_t all[0x100][kDicFoldUnits];
    char16_t letters[0x100][kDicFoldUnits];
};

LatinAppends MakeLatinAppends();

const LatinAppends& Appends() {
    static const LatinAppends appends = MakeLatinAppends();
    return appends;
}

// The common walk; lettersOnly keeps only what DicLatinKey keeps. Filtering as the units are
// written (rather than afterwards) lets a cut key hold as many kept units as fit.
char16_t* LatinWalk(char16_t* key, std::uint32_t capacity, const char16_t* text, bool lettersOnly) {
    DicWideKeyWriter writer(key, capacity);
    auto put = [&](char16_t c) {
        if (!lettersOnly || IsLatinKeyUnit(c))
            writer.Put(Lower(c));
    };
    const auto& quick = lettersOnly ? Appends().letters : Appends().all;
    char16_t folded[kDicFoldUnits];
    for (const char16_t* p = text; *p != 0;) {
        const char16_t c = *p;
        if (c == u',' || c == u'|' || c == u'\t') {
            if (p != text)
                break;
            ++p;  // a leading separator is only dropped
            continue;
        }
        if (c == u'&') {
            for (const char16_t* s = u"and"; *s != 0; ++s)
                put(*s);
            ++p;
            continue;
        }
        if (c == u'%' && p[1] == u'U') {
            p = DicSkipKeyEscape(p);
            continue;
        }
        if (c < 0x100) {
            for (const char16_t* s = quick[c]; *s != 0; ++s)
                writer.Put(*s);
        } else {
            DicFoldForLatinKey(folded, c);
            for (const char16_t* s = folded; *s != 0; ++s)
                put(*s);
        }
        ++p;
    }
    return writer.Finish();
}

LatinAppends MakeLatinAppends() {
    LatinAppends appends{};
    char16_t folded[kDicFoldUnits];
    for (char16_t c = 0; c < 0x100; ++c) {
        DicFoldForLatinKey(folded, c);
        std::size_t all = 0, letters = 0;
        for (const char16_t* s = folded; *s != 0; ++s) {
            appends.all[c][all++] = Lower(*s);
            if (IsLatinKeyUnit(*s))
                appends.letters[c][letters++] = Lower(*s);
        }
    }
    return appends;
}

}  // namespace

char16_t* DicFoldForLatinKey(char16_t* out, std::uint16_t c) {
    if (c < 0x80)
        return DicFoldAscii(out, c);
    if (c <= 0xFF)
        return DicFoldLatin1(out, c);
    if (c <= 0x17F)
        return DicFoldLatinExtA(out, c);
    if (c <= 0x24F)
        return DicFoldLatinExtB(out, c);
    if (c >= 0x1E00 && c <= 0x1EFF)
        return DicFoldLatinExtAdditional(out, c);
    if (c >= 0x2153 && c <= 0x2182)
        return DicFoldNumberForms(out, c);
    if (c >= 0x2460 && c <= 0x24FF)
        return DicFoldCircled(out, c);
    if ((c >= 0xA100 && c <= 0xA1FE) || (c >= 0xA300 && c <= 0xA3FE))
        return DicFoldPrivatePhonetic(out, c);
    if ((c >= 0xE000 && c <= 0xE07A) || c == 0xE7C7 || c == 0xF8C2 || c == 0xF8C3 || c == 0xF8EE ||
        c == 0xF8EF || c == 0xF8F2 || c == 0xF8F3)
        return DicFoldPrivateLatin(out, c);
    if ((c >= 0xFE08 && c <= 0xFE0B) || (c >= 0xFE11 && c <= 0xFE1C))
        return DicFoldPrivateFE0(out, c);
    if (c >= 0xFE70 && c <= 0xFEFF)
        return DicFoldPrivateFE7(out, c);
    if (c >= 0xFF00)
        return DicFoldFullWidth(out, c);
    if (DicFoldCurrencySign(out, c))
        return out;
    DicFoldSmallCapital(out, c);
    if (out[0] != 0) {
        out[0] = Lower(out[0]);
        return out;
    }
    out[0] = c;
    out[1] = 0;
    return out;
}

char16_t* DicLatinKeyAll(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return LatinWalk(key, capacity, text, false);
}

char16_t* DicLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return LatinWalk(key, capacity, text, true);
}
