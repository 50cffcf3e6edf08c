// CMediaType copies own their format block; partial types match on what they specify.
#include <streams.h>

#include <gtest/gtest.h>

namespace {

// Checks CMediaType as a value that owns a format block, and its matching against partial types.
// The first test changes one object's block and looks at the other to show that copying, assigning
// and CreateMediaType each duplicate it. The second compares one complete type with a table of
// candidates.
TEST(MediaType, CopiesOwnTheirFormatBlock) {
    CMediaType original(&MEDIATYPE_Audio);
    BYTE bytes[3] = {7, 8, 9};
    ASSERT_TRUE(original.SetFormat(bytes, 3));
    CMediaType copy(original);
    ASSERT_NE(copy.Format(), original.Format());
    original.Format()[0] = 0;
    EXPECT_EQ(copy.Format()[0], 7);
    EXPECT_FALSE(copy == original);
    copy = original;
    EXPECT_TRUE(copy == original);
    copy = copy;  // self-assignment keeps the block
    EXPECT_EQ(copy.FormatLength(), 3u);

    // The heap copy has a block of its own as well. DeleteMediaType frees both block and
    // structure, and accepts null.
    AM_MEDIA_TYPE* onHeap = CreateMediaType(&copy);
    ASSERT_NE(onHeap, nullptr);
    EXPECT_NE(onHeap->pbFormat, copy.Format());
    DeleteMediaType(onHeap);
    DeleteMediaType(nullptr);
}

TEST(MediaType, MatchesPartialOnTheFieldsItNames) {
    CMediaType full(&MEDIATYPE_Audio);
    full.SetSubtype(&MEDIASUBTYPE_PCM);
    full.SetFormatType(&FORMAT_WaveFormatEx);
    BYTE block[2] = {1, 2};
    full.SetFormat(block, 2);

    CMediaType anything;
    CMediaType audio(&MEDIATYPE_Audio);
    CMediaType video(&MEDIATYPE_Video);
    CMediaType mp3(&MEDIATYPE_Audio);
    mp3.SetSubtype(&MEDIASUBTYPE_MP3);
    // Differs from full in the last format byte alone, 3 against 2, so only comparing the block's
    // contents can tell them apart.
    CMediaType otherBlock = full;
    BYTE other[2] = {1, 3};
    otherBlock.SetFormat(other, 2);
    const struct {
        const char* what;
        const CMediaType* partial;
        bool matches;
    } kCases[] = {
        {"empty", &anything, true}, {"major", &audio, true},    {"other major", &video, false},
        {"subtype", &mp3, false},   {"same type", &full, true}, {"other block", &otherBlock, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bool(full.MatchesPartial(c.partial)), c.matches);
    }
    // A major type alone leaves the type partial; full also names a subtype and a format type.
    EXPECT_TRUE(audio.IsPartiallySpecified());
    EXPECT_FALSE(full.IsPartiallySpecified());
}

}  // namespace
