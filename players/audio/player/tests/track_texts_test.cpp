// The information area's texts: the visible-text test, the rate line's five forms and the
// fallbacks of a file without tags.
#include "player/track_texts.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <cstring>

namespace tunora {
namespace {

// Copies at most kTagTextChars - 1 characters and writes no terminator. The field must be zeroed
// beforehand, as TagInfo info{} does, for the text to end properly.
void Put(WCHAR (&field)[kTagTextChars], const char16_t* text) {
    std::u16string(text).copy(field, kTagTextChars - 1);
}

TEST(TrackTexts, IsVisibleText) {
    struct Case {
        const char16_t* text;
        BOOL visible;
    };
    // Blanks are trimmed only at the ends: " a b " leaves "a b", three characters, and passes,
    // while " a " leaves one and fails.
    const Case kCases[] = {{u"ab", TRUE}, {u" a ", FALSE}, {u"   ", FALSE},
                           {u"", FALSE},  {u" a b ", TRUE}, {u"x", FALSE}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.text));
        EXPECT_EQ(IsVisibleText(c.text), c.visible);
    }
    EXPECT_FALSE(IsVisibleText(nullptr));
}

TEST(TrackTexts, RateLine) {
    struct Case {
        DWORD vbr, bitRate, sampleRate;
        const char16_t* text;
    };
    // The variable flag wins over a known bit rate, so 192000 is not shown in the second row.
    // 22050 Hz is 22.05 KHz and prints as 22.1 with one decimal.
    const Case kCases[] = {
        {0, 128000, 44100, u"128Kbps / 44.1KHz"}, {1, 192000, 48000, u"VBR / 48.0KHz"},
        {0, 320000, 0, u"320Kbps / --KHz"},       {0, 0, 22050, u"--Kbps / 22.1KHz"},
        {0, 0, 0, u"--Kbps / --KHz"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.text));
        TagInfo info{};
        info.variableBitRate = c.vbr;
        info.bitRateBps = c.bitRate;
        info.sampleRateHz = c.sampleRate;
        EXPECT_EQ(RateText(info), c.text);
    }
}

TEST(TrackTexts, UntaggedFileFallsBackToFolderAndFileName) {
    TagInfo info{};
    // The zeroed record has only empty tags, so each text takes its fallback: album gets the
    // folder just above the file, artist and genre get noTag, title gets the file name.
    const auto texts = MakeTrackTexts(u"\\NAND\\Media\\Music\\Live\\song.mp3", info, u"Unknown");
    EXPECT_EQ(texts.fileName, u"song.mp3");
    EXPECT_EQ(texts.album, u"Live");
    EXPECT_EQ(texts.artist, u"Unknown");
    EXPECT_EQ(texts.genre, u"Unknown");
    EXPECT_EQ(texts.title, u"song.mp3");
}

TEST(TrackTexts, TagsShownWhenVisible) {
    TagInfo info{};
    Put(info.title, u" X ");  // one visible character: the file name shows
    Put(info.artist, u"The Band");
    Put(info.album, u"First");
    Put(info.genre, u"Jazz");
    // The folder NAND would be the album's fallback here, so "First" below shows that a visible
    // tag takes precedence.
    const auto texts = MakeTrackTexts(u"\\NAND\\a.ogg", info, u"Unknown");
    EXPECT_EQ(texts.title, u"a.ogg");
    EXPECT_EQ(texts.artist, u"The Band");
    EXPECT_EQ(texts.album, u"First");
    EXPECT_EQ(texts.genre, u"Jazz");
}

}  // namespace
}  // namespace tunora
