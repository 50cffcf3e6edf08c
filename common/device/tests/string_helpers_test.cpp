/*
 * Runs the string helpers over small inputs and compares the results: splitting at a separator,
 * wide formatting up to a limit, finding an extension and spotting UTF-8 bytes. The tests share no
 * state, and the table-driven ones take one row at a time, so a new rule can be added as a new
 * row.
 */
#include "device/string_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SplitStringTest, PiecesFollowTheSeparatorRules) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> pieces;
    };
    const Case cases[] = {
        {u"", {}},
        {u"abc", {u"abc"}},
        {u"a\tb\tc", {u"a", u"b", u"c"}},
        {u"a\t\tb", {u"a", u"", u"b"}},
        {u"a\t", {u"a"}},          // no empty last piece
        {u"\ta", {u"", u"a"}},
        {u"\t\t", {u"", u""}},
    };
    for (const Case& c : cases) {
        // The leftover entry proves that SplitString replaces the old contents instead of
        // appending; an empty text must give 0 and an empty vector.
        std::vector<std::u16string> out{u"stale"};
        EXPECT_EQ(SplitString(c.text, u'\t', out), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(out, c.pieces);
    }
}

TEST(FormatStringTest, FormatsWideArgumentsAndCutsAtTheLimit) {
    EXPECT_EQ(FormatString(u"%s-%d", u"x", 7), u"x-7");

    // 3000 letters and a "!" are more than the limit, so only leading letters may remain and the
    // "!" must be gone.
    std::u16string longText(3000, u'a');
    std::u16string out;
    FormatString(out, u"%s!", longText.c_str());
    EXPECT_EQ(out.size(), kFormatStringMax);
    EXPECT_EQ(out, std::u16string(kFormatStringMax, u'a'));
}

TEST(FileExtensionTest, LastDotAndAudioNames) {
    EXPECT_EQ(std::u16string(GetFileExtension(u"\\a.b\\c.mp3")), u"mp3");
    EXPECT_EQ(GetFileExtension(u"\\NAND\\noext"), nullptr);

    EXPECT_TRUE(IsAudioFileName(u"\\NAND\\a.Flac"));
    EXPECT_TRUE(IsAudioFileName(u"song.wv"));
    EXPECT_FALSE(IsAudioFileName(u"clip.MP4"));
    // Without a dot the whole text is a name, not an extension.
    EXPECT_FALSE(IsAudioFileName(u"mp3"));
    EXPECT_FALSE(IsAudioFileName(nullptr));
}

TEST(LooksLikeUtf8Test, NeedsOneWellFormedMultiByteSequence) {
    struct Case {
        std::string bytes;
        BOOL expected;
    };
    const Case cases[] = {
        {"plain ascii", FALSE},
        {"caf\xC3\xA9", TRUE},
        {"caf\xE9", FALSE},                 // a lone Latin-1 byte
        {"\xE2\x82\xAC", TRUE},             // three-byte sequence
        {"\xF0\x9F\x98\x80", TRUE},         // four-byte sequence
        {"\xE2\x82", FALSE},                // cut short by the end of the data
        {"\xC3(", FALSE},                   // bad continuation
        {"\xFF", FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LooksLikeUTF8(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size()),
                  c.expected)
            << c.bytes;
    }
    // A null pointer must give FALSE even when the length claims 4 bytes.
    EXPECT_FALSE(LooksLikeUTF8(nullptr, 4));
}

}  // namespace
