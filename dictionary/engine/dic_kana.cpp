// Vowels and base forms of the kana.
#include "engine/dic_kana.h"

namespace {

constexpr std::uint16_t kFirstHiragana = 0x3041;  // ぁ
constexpr std::uint16_t kLastHiragana = 0x3096;   // ゖ

// Vowel of each hiragana from ぁ to ゖ: a, i, u, e, o, or '-' for none.
constexpr char kVowels[] =
    "aaiiuueeooaaiiuueeooaaiiuueeooaaii"  // ぁ-ぢ: the pairs of the first four rows
    "uuueeoo"                             // っ つ づ て で と ど
    "aiueo"                               // な-の
    "aaaiiiuuueeeooo"                     // は-ぽ: plain, voiced and half-voiced
    "aiueo"                               // ま-も
    "aauuoo"                              // ゃ や ゅ ゆ ょ よ
    "aiueo"                               // ら-ろ
    "aa"                                  // ゎ わ
    "----"                                // ゐ ゑ を ん
    "u-e";                                // ゔ ゕ ゖ
static_assert(sizeof(kVowels) - 1 == kLastHiragana - kFirstHiragana + 1);

std::uint16_t VowelKana(char v) {
    switch (v) {
        case 'a':
            return 0x3042;
        case 'i':
            return 0x3044;
        case 'u':
            return 0x3046;
        case 'e':
            return 0x3048;
        case 'o':
            return 0x304A;
        default:
            return 0;
    }
}

// Base of a hiragana by its position in the syllabary.
std::uint16_t BaseKana(std::uint16_t c) {
    if (c <= 0x3062 || (c >= 0x3083 && c <= 0x3088))
        return (c & 1) ? static_cast<std::uint16_t>(c + 1) : c;  // the even member of a pair
    if (c == 0x3063 || c == 0x3065)
        return 0x3064;  // っ づ -> つ
    if (c == 0x3067 || c == 0x3069)
        return static_cast<std::uint16_t>(c - 1);  // で -> て, ど -> と
    if (c >= 0x306F && c <= 0x307D)
        return static_cast<std::uint16_t>(0x306F + (c - 0x306F) / 3 * 3);  // ば ぱ -> は ...
    if (c == 0x308F)
        return 0x308E;  // わ -> ゎ
    if (c == 0x3094)
        return 0x3046;  // ゔ -> う
    if (c == 0x3096)
        return 0x3051;  // ゖ -> け
    return c;
}

}  // namespace

std::uint16_t DicKanaVowel(std::uint16_t kana, std::uint16_t* vowel) {
    if (kana < kFirstHiragana || kana > kLastHiragana) {
        if (vowel != nullptr)
            *vowel = 0;
        return kana;
    }
    if (vowel != nullptr)
        *vowel = VowelKana(kVowels[kana - kFirstHiragana]);
    return BaseKana(kana);
}

std::uint16_t DicFoldToHiragana(std::uint16_t c) {
    if ((c >= 0x30A1 && c <= 0x30F4) || c == 0x30FD || c == 0x30FE)
        return static_cast<std::uint16_t>(c - 0x60);
    switch (c) {
        case 0x30F5:
            return 0x304B;  // ヵ -> か
        case 0x30F6:
            return 0x3051;  // ヶ -> け
        case 0x30F7:
            return 0x308F;  // ヷ -> わ
        case 0x30F8:
            return 0x3090;  // ヸ -> ゐ
        case 0x30F9:
            return 0x3091;  // ヹ -> ゑ
        case 0x30FA:
            return 0x3092;  // ヺ -> を
        default:
            return c;
    }
}
