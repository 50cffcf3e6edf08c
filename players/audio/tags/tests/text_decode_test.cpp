// The text decoders: well-formed UTF-8 only, characters above U+FFFF as surrogate pairs, and
// output cut to the field without splitting a pair.
#include "tags/text_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tunora::CopyUtf16;
using tunora::DecodeUtf8;

// Feeds byte sequences, made by Raw from characters and hex values, to DecodeUtf8 and CopyUtf16
// and compares the text they leave in a WCHAR field. The size passed to both counts the
// terminator, so a field of 4 holds three characters. The result is terminated in each case, also
// when the input is malformed or cut.
std::vector<BYTE> Raw(std::initializer_list<int> bytes) {
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

TEST(DecodeUtf8Test, AcceptsWellFormedTextAndStopsAtTheFirstMalformedSequence) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        std::u16string expected;
        BOOL wellFormed;
    };
    // Malformed input keeps the text before the bad sequence and returns FALSE. C0 AF and E0 80 AF
    // are longer forms of "/", ED A0 80 would be U+D800, and F4 90 80 80 would be U+110000.
    const Case kCases[] = {
        {"ascii", Raw({'a', 'b', 'c'}), u"abc", TRUE},
        {"two bytes", Raw({0xC3, 0xA9}), u"\u00E9", TRUE},
        {"three bytes", Raw({0xED, 0x95, 0x9C}), u"\uD55C", TRUE},
        {"four bytes become a pair", Raw({'x', 0xF0, 0x9D, 0x84, 0x9E}), u"x\U0001D11E", TRUE},
        {"ends at a zero byte", Raw({'a', 0, 'b'}), u"a", TRUE},
        {"overlong slash", Raw({'a', 0xC0, 0xAF, 'b'}), u"a", FALSE},
        {"overlong three bytes", Raw({0xE0, 0x80, 0xAF}), u"", FALSE},
        {"surrogate", Raw({'a', 0xED, 0xA0, 0x80}), u"a", FALSE},
        {"above U+10FFFF", Raw({0xF4, 0x90, 0x80, 0x80}), u"", FALSE},
        {"lone continuation", Raw({'a', 0x80}), u"a", FALSE},
        {"cut sequence", Raw({'a', 'b', 0xE2, 0x82}), u"ab", FALSE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Left uninitialised, so the cases that expect an empty text also need the decoder to
        // write the terminator.
        WCHAR out[16];
        EXPECT_EQ(DecodeUtf8(c.bytes, out, 16), c.wellFormed);
        EXPECT_EQ(std::u16string(out), c.expected);
    }
}

TEST(DecodeUtf8Test, NeverSplitsASurrogatePairAtTheFieldEnd) {
    // Room for three characters: "ab" fits, the pair for U+1D11E would need two more.
    auto bytes = Raw({'a', 'b', 0xF0, 0x9D, 0x84, 0x9E, 'c'});
    WCHAR out[4];
    DecodeUtf8(bytes, out, 4);
    EXPECT_EQ(std::u16string(out), u"ab");
}

TEST(CopyUtf16Test, DropsAHighSurrogateWhosePartnerDoesNotFit) {
    // "a", U+1D11E (D834 DD1E), little-endian.
    auto bytes = Raw({'a', 0, 0x34, 0xD8, 0x1E, 0xDD});
    // Room for "a" and one more unit: D834 alone would fit, yet it must be left out.
    WCHAR out[3];
    CopyUtf16(bytes, false, out, 3);
    EXPECT_EQ(std::u16string(out), u"a");
    WCHAR wide[8];
    CopyUtf16(bytes, false, wide, 8);
    EXPECT_EQ(std::u16string(wide), u"a\U0001D11E");
}

TEST(CopyUtf16Test, ReadsEitherByteOrderAndIgnoresAnOddLastByte) {
    WCHAR out[8];
    CopyUtf16(Raw({0, 'h', 0, 'i', 0x41}), true, out, 8);
    EXPECT_EQ(std::u16string(out), u"hi");
    // The zero unit ends the text, so the "x" behind it is not copied.
    CopyUtf16(Raw({'h', 0, 'i', 0, 0, 0, 'x', 0}), false, out, 8);
    EXPECT_EQ(std::u16string(out), u"hi");
}

}  // namespace
