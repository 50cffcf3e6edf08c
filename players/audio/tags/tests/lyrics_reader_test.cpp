// The synchronised lyrics reader: finding the block in MP3, WMA and Ogg files, the pages as
// time advances, and damaged blocks.
#include "support/asf_writer.h"
#include "support/id3_writer.h"
#include "support/lyrics_writer.h"
#include "support/vorbis_writer.h"

#include "tags/byte_source.h"
#include "tags/lyrics_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace tunora::testing;
using tunora::LyricsReader;
using tunora::MemoryByteSource;

// 25 characters and the terminating zero.
constexpr size_t kLineUnits = 26;  // 52 bytes

// A reader set up as the player sets it up, with its two buffers.
struct Player {
    // The buffers are declared ahead of the reader that is given pointers to them, so they are
    // constructed before it and destroyed after it.
    std::vector<BYTE> data = std::vector<BYTE>(131072);
    std::array<BYTE, 512> work{};
    LyricsReader reader;
    std::array<WCHAR, 4 * kLineUnits> lines{};

    Player() {
        reader.SetDataBuffer(data.data(), data.size());
        reader.SetWorkBuffer(work.data(), work.size());
    }
    // Each line has a fixed slot of 26 units and is read up to its zero. The array starts zeroed,
    // so a slot that was never written reads as an empty string.
    std::u16string Line(int index) const { return lines.data() + index * kLineUnits; }
    std::vector<std::u16string> Page() const { return {Line(0), Line(1), Line(2), Line(3)}; }
};

// One line more than a page of four holds, so that a second page exists. The times are 100 apart,
// which lets the tests ask for moments between two lines.
const std::vector<LyricsLine> kFiveLines = {
    {100, u"One"}, {200, u"Two"}, {300, u"Three"}, {400, u"Four"}, {500, u"Five"}};

// Writes one USLT frame per item, in order, behind a title frame that the search has to pass
// first. An empty list gives a tag without lyrics.
Bytes Mp3With(std::initializer_list<Bytes> usltFrames, int major = 3) {
    Id3v2Writer tag(major);
    tag.Text("TIT2", Id3Encoding::Ansi, u"Song");
    for (const Bytes& frame : usltFrames)
        tag.Frame("USLT", frame);
    return Concat({tag.Build(), MpegFrames(MpegStream{}, 3)});
}

// Behind the real block comes a second WM/Lyrics value of 70 zero bytes. The search must still
// succeed with the first one, so a later value without a valid block may not displace it.
Bytes WmaWith(const Bytes& block) {
    AsfWriter asf;
    asf.FileProperties(1, 10'000'000, 0)
        .Stream(tunora::kAsfAudioMedia, 0x161, 2, 44100, 16000)
        .ExtendedContent({{u"WM/AlbumTitle", 0, AsfText(u"Album")},
                          {u"WM/Lyrics", 1, block},
                          {u"WM/Lyrics", 1, Bytes(70, 0)}});
    return asf.Build();
}

// The description ahead of the lyrics has 600 characters, more than the 512-byte work buffer of
// the player, so the reader must get past a comment that it can't hold whole. A small page size
// makes the comments run over several pages.
Bytes OggWith(const Bytes& block, size_t pageDataBytes = 4096) {
    std::vector<std::string> comments = {"TITLE=Song", "DESCRIPTION=" + std::string(600, 'd'),
                                         OggLyricsComment(block)};
    return OggPages(5, {VorbisIdentification(2, 44100, 96000), VorbisCommentPacket(comments),
                        Bytes(100, 1)},
                    pageDataBytes);
}

// One set of lines goes through all three containers and must give the same page each time. The
// Ogg file gets its own form of the block, so its expected length is taken from that form.
TEST(LyricsReaderTest, FindsTheBlockInEachContainer) {
    Bytes utf16 = LyricsBlock(kFiveLines);
    Bytes utf8 = LyricsBlock(kFiveLines, {.oggForm = true});
    struct Case {
        const char* name;
        Bytes file;
        bool (LyricsReader::*find)(tunora::ByteSource&);
        LyricsReader::Container container;
    };
    const Case kCases[] = {
        {"ID3v2.3", Mp3With({UsltFrameData(utf16)}), &LyricsReader::FindInId3,
         LyricsReader::Container::Mp3},
        {"ID3v2.4", Mp3With({UsltFrameData(utf16)}, 4), &LyricsReader::FindInId3,
         LyricsReader::Container::Mp3},
        {"WMA", WmaWith(utf16), &LyricsReader::FindInAsf, LyricsReader::Container::Wma},
        {"Ogg", OggWith(utf8), &LyricsReader::FindInOgg, LyricsReader::Container::Ogg},
        // Pages of 100 bytes: the comment with the block spans several pages.
        {"Ogg across pages", OggWith(utf8, 100), &LyricsReader::FindInOgg,
         LyricsReader::Container::Ogg},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Player player;
        MemoryByteSource source(c.file);
        ASSERT_TRUE((player.reader.*c.find)(source));
        EXPECT_EQ(player.reader.HasLyrics(), 1u);
        EXPECT_EQ(player.reader.ContainerKind(), c.container);
        bool ogg = c.container == LyricsReader::Container::Ogg;
        // The data length leaves out 64 bytes of the block and counts the rest, the records.
        EXPECT_EQ(player.reader.DataLength(), (ogg ? utf8 : utf16).size() - 64);
        // At 150 the line of 100 is the current one, so the page starts with it.
        EXPECT_EQ(player.reader.SeekPage(player.lines.data(), 150), 8);
        EXPECT_EQ(player.Page(), (std::vector<std::u16string>{u"One", u"Two", u"Three", u"Four"}));
    }
}

// In each case the search must fail and leave the reader without lyrics. A fresh player per case
// makes sure that no state from an earlier search decides the result.
TEST(LyricsReaderTest, FilesWithoutLyrics) {
    Bytes block = LyricsBlock(kFiveLines);
    const BYTE otherTag[16] = {'[', 'O', 'T', 'H', 'E', 'R', ']'};
    Bytes otherDevice = LyricsBlock(kFiveLines, {.tag = otherTag});
    Bytes flagged = LyricsBlock(kFiveLines, {.flags17 = 1});
    // A complete frame cut down to 69 bytes: its tag is still the right one, so only the length
    // can make the reader refuse it.
    Bytes short69 = UsltFrameData(block);
    short69.resize(69);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case kCases[] = {
        {"another device's tag", Mp3With({UsltFrameData(otherDevice)})},
        {"a flag bit set", Mp3With({UsltFrameData(flagged)})},
        {"a frame of 69 bytes", Mp3With({short69})},
        {"no USLT frame", Mp3With({})},
        {"no tag", MpegFrames(MpegStream{}, 3)},
        {"empty", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Player player;
        MemoryByteSource source(c.file);
        EXPECT_FALSE(player.reader.FindInId3(source));
        EXPECT_EQ(player.reader.HasLyrics(), 0u);
    }
    // This one player goes through three failing searches in a row, the last with an MP3 file
    // given to the Ogg search.
    Player player;
    Bytes wmaFile = WmaWith(otherDevice);
    MemoryByteSource wma(wmaFile);
    EXPECT_FALSE(player.reader.FindInAsf(wma));
    Bytes oggFile = OggWith(LyricsBlock(kFiveLines));
    MemoryByteSource ogg(oggFile);  // zero tag bytes not as 0x80
    EXPECT_FALSE(player.reader.FindInOgg(ogg));
    Bytes mp3AsOggFile = Mp3With({UsltFrameData(block)});
    MemoryByteSource mp3AsOgg(mp3AsOggFile);
    EXPECT_FALSE(player.reader.FindInOgg(mp3AsOgg));
}

// Both blocks are valid and start at 0, so only their order in the tag can decide between them.
TEST(LyricsReaderTest, TheLastUsltFrameCounts) {
    Bytes first = LyricsBlock({{0, u"First"}});
    Bytes second = LyricsBlock({{0, u"Second"}});
    Player player;
    Bytes sourceFile = Mp3With({UsltFrameData(first), UsltFrameData(second)});
    MemoryByteSource source(sourceFile);
    ASSERT_TRUE(player.reader.FindInId3(source));
    player.reader.SeekPage(player.lines.data(), 0);
    EXPECT_EQ(player.Line(0), u"Second");
}

// The bias is stored in the block, and the caller keeps asking in plain times. The largest one,
// 0x1FF000, is 2,093,056; with the last line's 500 it gives 2,093,556, still below 2^21 =
// 2,097,152. The results must be the same for all three.
TEST(LyricsReaderTest, PagesFollowTheTime) {
    // Time stamps have 21 bits: the bias and the times together stay below 2^21.
    for (DWORD bias : {0u, 1000u, 0x1FF000u}) {
        SCOPED_TRACE(bias);
        Player player;
        Bytes sourceFile = Mp3With({UsltFrameData(LyricsBlock(kFiveLines, {.timeBias = bias}))});
        MemoryByteSource source(sourceFile);
        ASSERT_TRUE(player.reader.FindInId3(source));
        WCHAR* lines = player.lines.data();

        EXPECT_EQ(player.reader.SeekPage(lines, 50), 0);  // before the first line
        EXPECT_EQ(player.Line(0), u"");
        // NextPage acts only once the time reaches the first line not yet shown. At 99 nothing
        // happens; at 100 it fills the page and returns nonzero.
        EXPECT_EQ(player.reader.NextPage(lines, 99), 0);
        EXPECT_EQ(player.reader.NextPage(lines, 100), 8);
        EXPECT_EQ(player.Page(), (std::vector<std::u16string>{u"One", u"Two", u"Three", u"Four"}));
        // The line Five starts at 500, so at 499 the old page has to stay in the buffer untouched.
        EXPECT_EQ(player.reader.NextPage(lines, 499), 0);
        EXPECT_EQ(player.Line(0), u"One");
        EXPECT_EQ(player.reader.NextPage(lines, 500), 8);
        // A new page replaces all four slots. With one line left, the other three must be emptied,
        // or lines of the previous page would remain visible.
        EXPECT_EQ(player.Page(), (std::vector<std::u16string>{u"Five", u"", u"", u""}));
        EXPECT_EQ(player.reader.NextPage(lines, 10000), 0);  // no record left

        // A seek back finds the page again from the first record.
        EXPECT_EQ(player.reader.SeekPage(lines, 150), 8);
        EXPECT_EQ(player.Line(0), u"One");
        // Unlike NextPage, a seek doesn't keep to steps of four lines. At 350 the current line is
        // Three, from 300, so the page starts there and its fourth slot stays empty.
        EXPECT_EQ(player.reader.SeekPage(lines, 350), 8);
        EXPECT_EQ(player.Page(), (std::vector<std::u16string>{u"Three", u"Four", u"Five", u""}));
    }
}

TEST(LyricsReaderTest, LinesAreCutTo25CharactersWithoutLeadingBlanks) {
    std::u16string thirty = u"abcdefghijklmnopqrstuvwxyz0123";
    // All four lines start at 0, so a seek to 0 must show them together, from the first one on.
    std::vector<LyricsLine> lines = {{0, thirty},
                                     {0, u"   Indented"},
                                     {0, u"\uB178\uB798 \U0001D11E"},
                                     {0, std::u16string(24, u'x') + u"\U0001D11E"}};
    // The limit is counted in UTF-16 units after decoding, so the UTF-8 text of the Ogg form must
    // be cut at the same character as the UTF-16 text of the ID3 form.
    for (bool ogg : {false, true}) {
        SCOPED_TRACE(ogg);
        Player player;
        Bytes block = LyricsBlock(lines, {.oggForm = ogg});
        Bytes file = ogg ? OggWith(block) : Mp3With({UsltFrameData(block)});
        MemoryByteSource source(file);
        ASSERT_TRUE(ogg ? player.reader.FindInOgg(source) : player.reader.FindInId3(source));
        player.reader.SeekPage(player.lines.data(), 0);
        EXPECT_EQ(player.Line(0), thirty.substr(0, 25));
        EXPECT_EQ(player.Line(1), u"Indented");
        EXPECT_EQ(player.Line(2), u"\uB178\uB798 \U0001D11E");
        // A pair that would end past the 25th character is left out whole.
        EXPECT_EQ(player.Line(3), std::u16string(24, u'x'));
    }
}

// The bad record stands third, with a good one behind it. The two lines before it are shown, and
// "Four" is not: the page ends at the bad record instead of skipping it. A second byte of 0x80
// passes where 0x01 fails.
TEST(LyricsReaderTest, RecordsThatFailTheChecksEndThePage) {
    struct Case {
        const char* name;
        LyricsLine third;
        std::vector<std::u16string> page;
    };
    const Case kCases[] = {
        {"type 9", {0, u"Bad", 9}, {u"One", u"Two", u"", u""}},
        {"second byte not zero", {0, u"Bad", 7, 0x01}, {u"One", u"Two", u"", u""}},
        {"second byte 0x80", {0, u"Fine", 8, 0x80}, {u"One", u"Two", u"Fine", u"Four"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Player player;
        Bytes block = LyricsBlock({{0, u"One"}, {0, u"Two"}, c.third, {0, u"Four"}});
        Bytes sourceFile = Mp3With({UsltFrameData(block)});
        MemoryByteSource source(sourceFile);
        ASSERT_TRUE(player.reader.FindInId3(source));
        player.reader.SeekPage(player.lines.data(), 0);
        EXPECT_EQ(player.Page(), c.page);
    }
}

TEST(LyricsReaderTest, DamagedFilesAndSmallBuffersStayInBounds) {
    Bytes utf16 = LyricsBlock(kFiveLines);
    Bytes utf8 = LyricsBlock(kFiveLines, {.oggForm = true});
    const Bytes files[] = {Mp3With({UsltFrameData(utf16)}, 4), WmaWith(utf16), OggWith(utf8, 90)};
    for (const Bytes& file : files) {
        // Nothing is expected of the result here; the loop is about memory access at each possible
        // length. The three searches run in turn on one reader, so a failed search must leave it
        // fit for the next. The times lie past the last line, which drives the reader to the end
        // of whatever records the cut has left.
        for (size_t length = 0; length <= file.size(); ++length) {
            Player player;
            Bytes cut(file.begin(), file.begin() + length);
            MemoryByteSource source(cut);
            if (player.reader.FindInId3(source) || player.reader.FindInAsf(source) ||
                player.reader.FindInOgg(source)) {
                player.reader.SeekPage(player.lines.data(), 1000);
                player.reader.NextPage(player.lines.data(), 100000);
            }
        }
    }
    // A data buffer that holds two records and part of a third shows those two only.
    Player player;
    // "Three" needs 6 + 10 = 16 bytes, so the 8 left over hold its 6 leading bytes and a single
    // character.
    std::vector<BYTE> small(12 + 12 + 8);  // "One", "Two" (6 + 6 bytes each), part of "Three"
    // The smaller buffer replaces the one from the constructor, and it has to be set before the
    // search, which fills it.
    player.reader.SetDataBuffer(small.data(), small.size());
    MemoryByteSource source(files[0]);
    ASSERT_TRUE(player.reader.FindInId3(source));
    // The length is limited to the buffer. If it gave the size in the file instead, the page code
    // would run past the buffer's end.
    EXPECT_EQ(player.reader.DataLength(), small.size());
    player.reader.SeekPage(player.lines.data(), 150);
    EXPECT_EQ(player.Page(), (std::vector<std::u16string>{u"One", u"Two", u"", u""}));
    // Without buffers there are no lyrics.
    LyricsReader bare;
    MemoryByteSource again(files[0]);
    EXPECT_FALSE(bare.FindInId3(again));
    // NextPage may be called without lyrics; it reports that nothing changed.
    EXPECT_EQ(bare.NextPage(player.lines.data(), 100), 0);
}

TEST(LyricsReaderTest, ResetForgetsTheLyrics) {
    Player player;
    Bytes sourceFile = Mp3With({UsltFrameData(LyricsBlock(kFiveLines))});
    MemoryByteSource source(sourceFile);
    ASSERT_TRUE(player.reader.FindInId3(source));
    // Reset must undo both results of a successful search, the lyrics flag and the container kind.
    player.reader.Reset();
    EXPECT_EQ(player.reader.HasLyrics(), 0u);
    EXPECT_EQ(player.reader.ContainerKind(), LyricsReader::Container::None);
}

}  // namespace
