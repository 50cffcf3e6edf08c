// DicMakeKey: the preparation by dictionary id (bracket cut, conversions, special headwords,
// the article rule of byte text), the dispatch to the builders, and bounded keys.
#include "engine/dic_key_writer.h"
#include "engine/dic_make_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::u16string WideKey(const char16_t* text, std::uint32_t id, int raw = 0) {
    char16_t key[kDicKeyUnits];
    return static_cast<const char16_t*>(
        DicMakeKey(kDicCharsetUtf16, key, kDicKeyUnits, text, id, raw));
}

std::string ByteKey(std::uint32_t charset, const char* text, std::uint32_t id) {
    char key[kDicKeyBytes];
    return static_cast<const char*>(DicMakeKey(charset, key, sizeof(key), text, id, 0));
}

TEST(DicMakeKeyTest, WideDispatch) {
    struct Case {
        std::uint32_t id;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case kCases[] = {
        {0x000, u",abc", u"abc"},
        {0x000, u"abc,def", u"abc"},
        {0x000, u"a|b", u"a"},
        {0x000, u"a\tb", u"a"},
        {0x000, u"%U12?ab", u"ab"},
        {0x000, u"%Uab", u"uab"},
        {0x000, u"Rock (music) & Roll", u"rockandroll"},
        {0x010, u"Hello", u"Hello"},       // no builder: the prepared text is the key
        {0x00F, u"x(中)国", u"中国"},      // cut after the first '('
        {0x00F, u"一x(中)国", u"一中国"},  // a Han start is not cut
        {0xB02, u"x[中]国", u"中国"},
        {0xB02, u"一[中]国", u"一"},
        {0x00C, u"x(a)y[b]z][c]w", u"cw"},  // a later "][" moves the start
        {0x00C, u"x[a]y", u"ay"},
        {0x00C, u"xy", u"xy"},
        {0x00E, u"カード", u"があと"},            // the kana key with folding
        {0x108, u"catch-22", u"catchtwentytwo"},  // a special headword keeps its spelled form
        {0x110, u"Ab (x) Cé", u"abce"},
        {0x117, u"Αβά", u"αβα"},
        {0x203, u"Ёлка", u"ёлка"},
        {0x808, u"Iİ", u"ıi"},
        {0xA01, u"كتاب", u"كتاب"},
        {0xFE01, u"ⅠⅩ가", u"1:가"},
        {0x303, u"a\\bc\\d", u"bd"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << c.id);
        EXPECT_EQ(WideKey(c.text, c.id), std::u16string(c.expected));
    }
}

// The text after the cut is keyed as that text itself would be, whatever precedes the cut.
TEST(DicMakeKeyTest, BracketCutKeysTheRest) {
    EXPECT_EQ(WideKey(u"x(a)y[b]z", 0x00C), WideKey(u"b]z", 0x00C));
    EXPECT_EQ(WideKey(u"一x(a)y[b]z", 0x00C), WideKey(u"b]z", 0x00C));
}

TEST(DicMakeKeyTest, RawTextSkipsTheConversion) {
    EXPECT_EQ(WideKey(u"x(a)b", 0x010, 0), u"xb");
    EXPECT_EQ(WideKey(u"x(a)b", 0x010, 1), u"x(a)b");
}

TEST(DicMakeKeyTest, TextAtAnOddAddressIsRead) {
    const char16_t text[] = u"Rock";
    alignas(2) unsigned char bytes[sizeof(text) + 1];
    std::memcpy(bytes + 1, text, sizeof(text));
    char16_t key[kDicKeyUnits];
    DicMakeKey(kDicCharsetUtf16, key, kDicKeyUnits, bytes + 1, 0x000, 0);
    EXPECT_EQ(std::u16string(key), u"rock");
}

TEST(DicMakeKeyTest, ByteDispatch) {
    struct Case {
        std::uint32_t charset;
        std::uint32_t id;
        const char* text;
        const char* expected;
    };
    const Case kCases[] = {
        {4, 0x103, "The Times", "times"},
        {4, 0x103, "the Times", "times"},
        {4, 0x103, "THE Times", "thetimes"},
        {4, 0x103, "the", "the"},
        {4, 0x100, "The Times", "thetimes"},  // id 0x100 keeps its article
        {4, 0x100, "R&B", "randb"},           // article ids spell '&' out
        {4, 0x000, "R&B", "rb"},
        {5, 0x400, "(abc)Def,ghi", "abcdef"},
        {6, 0x404, "Def(abc)g,h", "defg"},
        {5, 0x402, "x[h%U11?o]", "hao"},  // the pinyin ids come before the charset rule
        {5, 0x403, "x\tyz", "yz"},
        {2, 0x107,
         "\xD1"
         "a",
         "\xF1"
         "a"},
        {2, 0x108, "Ab & C", "abc"},
        {2, 0xFE00, "The cat", "cat"},
        {2, 0x500, "A-b.c", "abc"},
        {1, 0x500, "A-b.c&d", "abcandd"},  // not code page 1252: the byte key
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.text << " id 0x" << std::hex << c.id);
        EXPECT_EQ(ByteKey(c.charset, c.text, c.id), c.expected);
    }
}

// Keys stop at the capacity they are given, however long or expanding the text: the units
// past the buffer stay untouched.
TEST(DicMakeKeyTest, KeysNeverPassTheirBuffer) {
    const std::u16string ampersands(127, u'&');
    const std::u16string longText(400, u'a');
    for (const std::u16string* text : {&ampersands, &longText}) {
        char16_t key[kDicKeyUnits + 2];
        key[kDicKeyUnits] = key[kDicKeyUnits + 1] = 0xBEEF;
        DicMakeKey(kDicCharsetUtf16, key, kDicKeyUnits, text->c_str(), 0x000, 0);
        EXPECT_EQ(std::u16string(key).size(), kDicKeyUnits - 1);
        EXPECT_EQ(key[kDicKeyUnits], 0xBEEF);
    }
    const std::string bytes(600, 'b');
    char key[kDicKeyBytes + 1];
    key[kDicKeyBytes] = 'Z';
    DicMakeKey(4, key, kDicKeyBytes, bytes.c_str(), 0x000, 0);
    EXPECT_EQ(key[kDicKeyBytes], 'Z');
    EXPECT_LT(std::strlen(key), kDicKeyBytes);
}

TEST(DicMakeKeyTest, SearchForm) {
    char16_t out[kDicKeyUnits];
    DicMakeSearchForm(kDicCharsetUtf16, out, kDicKeyUnits, u"Ice-Cream (food) Bar.", 0x000, 0);
    EXPECT_EQ(std::u16string(out), u"icecreambar");
    char bytes[kDicKeyBytes];
    DicMakeSearchForm(2, bytes, sizeof(bytes), "Ice-Cream_B\xC9", 0x000, 0);
    EXPECT_STREQ(bytes, "icecreamb\xE9");
}

}  // namespace
