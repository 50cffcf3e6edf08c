// Script key builders: Hangul, Han-and-Latin, Greek, pinyin readings with and without tones,
// the code-page double-byte keys, the Chinese key and the byte key.
#include "engine/dic_key_writer.h"
#include "engine/dic_script_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WideKeyFn = char16_t* (*)(char16_t*, std::uint32_t, const char16_t*);

struct WideCase {
    const char* builder;
    WideKeyFn build;
    const char16_t* text;
    const char16_t* expected;
};

std::u16string Build(WideKeyFn build, const char16_t* text) {
    char16_t key[kDicKeyUnits];
    return build(key, kDicKeyUnits, text);
}

TEST(DicScriptKeysTest, WideBuilders) {
    const WideCase kCases[] = {
        // The Hangul key keeps a parenthesised part, the Han-and-Latin key drops it.
        {"hangul", KeyHangul, u"가(나)다", u"가(나다"},
        {"hangul", KeyHangul, u"*가?", u"*가?"},
        {"hangul", KeyHangul, u"x가,나", u"가"},
        {"hangul", KeyHangul, u",가", u"가"},  // ',' ends only after a kept character
        {"hangul", KeyHangul, u"가%U12?나", u"가나"},
        {"hangul", KeyHangul, u"가%U12나", u"가나"},  // no '?': the '%' goes, "U12" is dropped
        {"hangul", KeyHangul, u"\uE0D9\uF656", u"\uE0D9\uF656"},  // private old Hangul
        {"hanLatin", KeyHanLatin, u"中(x)国", u"中国"},
        {"hanLatin", KeyHanLatin, u"中ab,c", u"中ab"},
        {"hanLatin", KeyHanLatin, u"中（国", u"中"},
        {"hanLatin", KeyHanLatin, u"中(x", u"中"},  // unclosed group ends the key
        {"hanLatin", KeyHanLatin, u"\uF80B中\uF8C2", u"中"},
        {"greek", KeyGreek, u"Αβ & Γ|x", u"Αβ and Γ"},
        {"greek", KeyGreek, u",AB", u",ab"},
        {"reading", KeyBracketReading, u"中[zhōng]", u"zhong"},
        {"reading", KeyBracketReading, u"Zhong guo", u"zhongguo"},
        {"reading", KeyBracketReading, u"[lǜ shī]", u"lvshi"},
        {"reading", KeyBracketReading, u"[x%U11?y]", u"xay"},
        {"reading", KeyBracketReading, u"[x%U2?y]", u"x"},  // an unknown symbol ends the key
        {"reading", KeyBracketReading, u"[a3-b4]", u"ab"},
        {"chinese", KeyChinese, u"abc", u""},
        {"chinese", KeyChinese, u"中国[zhōng]", u"中国"},
        {"chinese", KeyChinese, u"x[中かな・]", u"中かな"},
        {"chinese", KeyChinese, u"x中", u""},  // Han after a letter starts nothing
        {"chinese", KeyChinese, u"\u25B2中国", u"中国"},
        {"chinese", KeyChinese, u"中(文)国", u"中文国"},
    };
    for (const WideCase& c : kCases) {
        SCOPED_TRACE(c.builder);
        EXPECT_EQ(Build(c.build, c.text), std::u16string(c.expected));
    }
}

TEST(DicScriptKeysTest, ReadingTones) {
    struct Case {
        int toneless;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case kCases[] = {
        {0, u"[zhōng guó]", u"zho1n5ggu5o2"},
        {0, u"lǜ", u"lv4"},
        {0, u"ma", u"m5a5"},
        {0, u"ń", u"n2"},
        {0, u"ü", u"v5"},
    };
    for (const Case& c : kCases) {
        char16_t key[kDicKeyUnits];
        EXPECT_EQ(std::u16string(KeyBracketReadingTones(key, kDicKeyUnits, c.toneless, c.text)),
                  std::u16string(c.expected));
    }
}

// The toneless form is the single character '0'; it is terminated like every key.
TEST(DicScriptKeysTest, TonelessKeyIsTerminated) {
    char16_t key[4] = {u'x', u'x', u'x', u'x'};
    KeyBracketReadingTones(key, 4, 1, u"zhōng");
    EXPECT_EQ(std::u16string(key), u"0");
}

TEST(DicScriptKeysTest, DoubleByteKeys) {
    struct Case {
        bool charset5;
        const char* text;
        const char* expected;
    };
    const Case kCases[] = {
        {true, "(abc)Def,ghi", "abcdef"},  // brackets at the start lose only themselves
        {true, "Def(abc)g,h", "defg"},
        {true, ",a", "a"},
        {true, "a$@b", "asab"},
        {true, "a\x80z", "aez"},
        {false, "a\x80z", "az"},
        {true, "A{x}B<y>C[z]D", "abcd"},
        {true, "\xD6\xD0\xCE\xC4!", "\xD6\xD0\xCE\xC4"},
        {true, "a[\xA1]x]b", "ab"},  // a trail byte like ']' does not end the bracket
        {true, "ab(cd", "ab"},
        {true, "a\xD6", "a"},  // a lead byte without its trail ends the text
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        char key[kDicKeyBytes];
        EXPECT_STREQ(c.charset5 ? KeyDoubleByte5(key, sizeof(key), c.text)
                                : KeyDoubleByte6(key, sizeof(key), c.text),
                     c.expected);
    }
}

TEST(DicScriptKeysTest, ByteKey) {
    struct Case {
        const char* text;
        int ampersand;
        const char* expected;
    };
    const Case kCases[] = {
        {"Rock&Roll", 1, "rockandroll"},
        {"Rock&Roll", 0, "rockroll"},
        {"\xA1\xCC"
         "5",
         0, "l5"},  // the pound sign of code page 949 keys as 'l'
        {"$5", 0, "s5"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        char key[kDicKeyBytes];
        EXPECT_STREQ(KeyByte(key, sizeof(key), c.text, c.ampersand), c.expected);
    }
}

// A 127-character Hangul headword fills the key exactly; one unit less of room cuts it, and
// nothing is written past the buffer.
TEST(DicScriptKeysTest, KeysStopAtTheBuffer) {
    std::u16string text(200, u'가');
    char16_t key[kDicKeyUnits + 1];
    key[kDicKeyUnits] = 0xBEEF;
    EXPECT_EQ(std::u16string(KeyHangul(key, kDicKeyUnits, text.c_str())).size(), 127u);
    EXPECT_EQ(key[kDicKeyUnits], 0xBEEF);
    std::string bytes(600, 'a');
    char byteKey[kDicKeyBytes + 1];
    byteKey[kDicKeyBytes] = 'Z';
    EXPECT_EQ(std::string(KeyDoubleByte5(byteKey, kDicKeyBytes, bytes.c_str())).size(), 255u);
    EXPECT_EQ(byteKey[kDicKeyBytes], 'Z');
}

}  // namespace
