// Han, kana, Hangul, Arabic and backslash keys, the pinyin byte keys, and the generated
// traditional-to-simplified pairs behind the Han-mixed key.
#include "engine/dic_cjk_keys.h"
#include "engine/dic_han_variant.h"
#include "engine/dic_kana.h"
#include "engine/dic_key_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WideKeyFn = char16_t* (*)(char16_t*, std::uint32_t, const char16_t*);

// DicKanaKey takes a fourth argument, so these two wrappers fix it to fit WideKeyFn. With 1 each
// kana is replaced by its base, with 0 it keeps its own form.
char16_t* KanaFolded(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicKanaKey(key, capacity, text, 1);
}
char16_t* KanaPlain(char16_t* key, std::uint32_t capacity, const char16_t* text) {
    return DicKanaKey(key, capacity, text, 0);
}

// The builders share one table through WideKeyFn. The result is read through the returned pointer
// up to its zero, so a builder that left out the terminator would fail here.
TEST(DicCjkKeysTest, WideBuilders) {
    struct Case {
        const char* builder;
        WideKeyFn build;
        const char16_t* text;
        const char16_t* expected;
    };
    // In the Korean key Roman numerals count on from '1', so the tenth becomes ':' (0x31 + 9 =
    // 0x3A). The backslash key keeps the character after each backslash, starts over at a tab, and
    // copies a text that has neither. A comma ends the Hangul key only once something is in it. In
    // the kana key a long-vowel mark repeats the last vowel; ん has none, so "いんー" gives "いんい", and
    // a mark at the start counts as あ.
    const Case kCases[] = {
        {"hanOnly", DicHanOnlyKey, u"a中*文，x", u"中*文"},
        {"hanOnly", DicHanOnlyKey, u"中\uFAD9\uFADA", u"中\uFAD9"},
        {"ascii", DicAsciiLettersKey, u"Àb é1 ç#x", u"bec"},
        {"ascii", DicAsciiLettersKey, u"\uFFE1x", u"Lx"},
        {"ascii", DicAsciiLettersKey, u"a%U12?b", u"ab"},
        {"korean", DicKoreanKey, u"(x y)z", u"(x yz"},
        {"korean", DicKoreanKey, u"ⅠⅩ", u"1:"},
        {"korean", DicKoreanKey, u"가, 나.B-é/1", u"가나be1"},
        {"backslash", DicBackslashKey, u"a\\bc\\d", u"bd"},
        {"backslash", DicBackslashKey, u"x\tabc", u""},
        {"backslash", DicBackslashKey, u"abc", u"abc"},
        {"backslash", DicBackslashKey, u"x\\y\tp\\q\\", u"q"},
        {"hangul", DicHangulKey, u"[ab]가,나", u"[ab가"},
        {"hangul", DicHangulKey, u",[x]가/나", u"[x가"},
        {"hangul", DicHangulKey, u"가%U1?나", u"가나"},
        {"hanMixed", DicHanMixedKey, u"(x)一,二", u"一"},
        {"hanMixed", DicHanMixedKey, u"ㄅ一", u"一"},  // Bopomofo is dropped
        {"hanMixed", DicHanMixedKey, u"Αbc", u"Αbc"},  // a Greek start goes to the Greek key
        {"hanMixed", DicHanMixedKey, u"Ab & c", u"abandc"},
        {"hanMixed", DicHanMixedKey, u"個們x聽聲", u"个们x听声"},
        {"hanMixed", DicHanMixedKey, u"中(x", u"中"},
        {"kana", KanaPlain, u"カード", u"かあど"},
        {"kana", KanaPlain, u"いんー", u"いんい"},
        {"kana", KanaPlain, u"ーあ", u"ああ"},
        {"kana", KanaPlain, u"ヶ(注)か,き", u"け(注か"},
        {"kana", KanaFolded, u"がっこう", u"がつごう"},
        {"kana", KanaFolded, u"パーティー", u"はあていい"},
        {"arabic", DicArabicKey, u"كَتَبَ (x): ب،ج,د", u"كتببج"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.builder);
        char16_t key[kDicKeyUnits];
        EXPECT_EQ(std::u16string(c.build(key, kDicKeyUnits, c.text)), std::u16string(c.expected));
    }
}

TEST(DicCjkKeysTest, ByteBuilders) {
    struct Case {
        bool letters;  // DicBracketLettersKey, else DicAfterTabKey
        const char* text;
        const char* expected;
    };
    // The letters key skips what stands before '[' but reads on past ']', so "[hao3] abc" gives
    // "haoabc". Without a bracket it starts at the first character. A %U escape can stand for a
    // letter: "h%U11?o" gives "hao".
    const Case kCases[] = {
        {true, "[hao3] abc", "haoabc"}, {true, "x[h%U11?o]", "hao"}, {true, "Ni%U135?", "niv"},
        {true, "\xC4\xE3[ni3]", "ni"},  {true, "[\xC4\x61]", ""},  // the trail byte 'a' of a pair
                                                                   // is not a letter
        {false, "abc\tdef", "def"},     {false, "abc", "abc"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        char key[kDicKeyBytes];
        EXPECT_STREQ(c.letters ? DicBracketLettersKey(key, sizeof(key), c.text)
                               : DicAfterTabKey(key, sizeof(key), c.text),
                     c.expected);
    }
}

// DicKanaVowel answers twice: it returns the base that the folded kana key writes, and stores the
// vowel that a following long-vowel mark repeats.
TEST(DicCjkKeysTest, KanaVowels) {
    struct Case {
        char16_t kana;
        char16_t base;
        char16_t vowel;
    };
    // The base is not always the unvoiced kana: か maps to が, and ぢ stays while づ becomes つ. Thus
    // "がっこう" folds to "がつごう". Kana without an entry, such as ん, and katakana such as ア come back
    // unchanged with vowel 0.
    const Case kCases[] = {
        {u'ぁ', u'あ', u'あ'}, {u'か', u'が', u'あ'}, {u'ぢ', u'ぢ', u'い'}, {u'っ', u'つ', u'う'},
        {u'づ', u'つ', u'う'}, {u'で', u'て', u'え'}, {u'ぽ', u'ほ', u'お'}, {u'ゃ', u'や', u'あ'},
        {u'わ', u'ゎ', u'あ'}, {u'ん', u'ん', 0},     {u'を', u'を', 0},     {u'ゔ', u'う', u'う'},
        {u'ゖ', u'け', u'え'}, {u'ゕ', u'ゕ', 0},     {u'ア', u'ア', 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.kana));
        // No row expects 1, so a call that leaves the vowel unwritten fails, even where 0 is
        // expected.
        std::uint16_t vowel = 1;
        EXPECT_EQ(DicKanaVowel(c.kana, &vowel), c.base);
        EXPECT_EQ(vowel, c.vowel);
    }
}

// The pairs come sorted from the generator, so every one of them is found, including those
// that would stand out of order in a hand-kept table.
TEST(DicHanVariantTest, EveryPairIsFound) {
    // Without this lower bound an empty or cut table would pass, since the loop checks only the
    // pairs that are there.
    ASSERT_GT(kDicHanPairCount, 2000u);
    for (std::size_t i = 0; i < kDicHanPairCount; ++i) {
        if (i > 0) {
            // The comparison is strict, so a traditional character listed twice fails as well as
            // one out of order.
            ASSERT_LT(kDicHanPairs[i - 1].traditional, kDicHanPairs[i].traditional);
        }
        ASSERT_EQ(DicHanVariant(kDicHanPairs[i].traditional), kDicHanPairs[i].simplified);
    }
    struct Case {
        char16_t c;
        char16_t expected;
    };
    // The first four rows are the characters of the "個們x聽聲" key test. The rest have no pair and
    // must come back unchanged, including both ends of the 16-bit range.
    const Case kCases[] = {
        {0x500B, 0x4E2A}, {0x5011, 0x4EEC}, {0x807D, 0x542C}, {0x8072, 0x58F0},
        {0x4E2D, 0x4E2D}, {u'a', u'a'},     {0xFFFF, 0xFFFF}, {0x0000, 0x0000},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DicHanVariant(c.c), c.expected) << std::hex << static_cast<int>(c.c);
}

}  // namespace
