// lyricsgen's writing: the timed lines it takes from an .lrc text, and a written song read back
// by the player's tag and lyrics readers, with its old tag replaced.
#include "timed_lyrics.h"

#include "support/id3_writer.h"
#include "support/read_tags.h"

#include "tags/byte_source.h"
#include "tags/lyrics_reader.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <array>

namespace tunora::lyricsgen {
namespace {

TEST(TimedLyrics, ParsesStampedLinesInTimeOrder) {
    // Three of the six lines count. The "ar" line fails because its minutes are not a number, and
    // "[00:61]" because seconds must be below 60. The stamps are out of order on purpose, to show
    // the sorting.
    const auto lines = ParseTimedLyrics("[ar:Someone]\n"
                                        "[00:05.5]Second\r\n"
                                        "no stamp\n"
                                        "[00:01.25]First\n"
                                        "[1:02]Third\n"
                                        "[00:61]bad seconds\n");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u);
    // Times are in hundredths: 1.25 s is 125. The single digit in "05.5" means tenths, so the next
    // time is 550 and not 505, and 1:02 is 62 s, or 6200.
    EXPECT_EQ((*lines)[0].timeCs, 125u);
    EXPECT_EQ((*lines)[0].text, u"First");
    EXPECT_EQ((*lines)[1].timeCs, 550u);
    EXPECT_EQ((*lines)[1].text, u"Second");
    EXPECT_EQ((*lines)[2].timeCs, 6200u);
    EXPECT_FALSE(ParseTimedLyrics("no stamps\nat all\n"));
    EXPECT_FALSE(ParseTimedLyrics(""));
}

TEST(TimedLyrics, WrittenSongReadsBackWithTagsAndLyrics) {
    // The old tag has another version and another title, so reading "Sung" below shows that it was
    // replaced and not merely followed by a second tag.
    testing::Id3v2Writer old(4);
    old.Text("TIT2", testing::Id3Encoding::Utf8, u"Old title");
    const testing::Bytes song =
        testing::Concat({old.Build(), testing::MpegFrames(testing::MpegStream{}, 4)});
    const auto lines = ParseTimedLyrics("[00:00.50]Hello\n[00:02]World\n");
    ASSERT_TRUE(lines);
    const testing::Bytes written =
        SongWithLyrics(song, {u"Sung", u"The Band", u"Words"}, *lines);

    const auto tags = testing::ReadTags(u"song.mp3", written);
    ASSERT_TRUE(tags->ok);
    EXPECT_EQ(tags->Title(), u"Sung");
    EXPECT_EQ(tags->Artist(), u"The Band");
    EXPECT_EQ(tags->Album(), u"Words");

    std::vector<BYTE> data(131072);
    std::array<BYTE, 512> work{};
    LyricsReader reader;
    reader.SetDataBuffer(data.data(), data.size());
    reader.SetWorkBuffer(work.data(), work.size());
    MemoryByteSource source(written);
    ASSERT_TRUE(reader.FindInId3(source));
    std::array<WCHAR, 4 * 26> page{};
    // The position 100 lies between the two stamps, 50 and 200, and the page holds both lines. Its
    // rows are 26 characters apart, so the second line starts at offset 26.
    reader.SeekPage(page.data(), 100);
    EXPECT_EQ(std::u16string(page.data()), u"Hello");
    EXPECT_EQ(std::u16string(page.data() + 26), u"World");
}

}  // namespace
}  // namespace tunora::lyricsgen
