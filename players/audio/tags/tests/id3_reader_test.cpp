// ID3 tags through the MPEG reader: versions 2.2, 2.3 and 2.4 in every text encoding, genres,
// pictures, unsynchronisation, extended headers, and the tags that end or damage the walk.
#include "support/id3_writer.h"
#include "support/read_tags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tunora::testing;
using tunora::MediaKind;

// Frame ids of the four texts and the picture, by major version.
struct FrameIds {
    const char* title;
    const char* artist;
    const char* album;
    const char* genre;
    const char* picture;
};
// Version 2.2 has ids of three letters. Versions 2.3 and 2.4 share the four-letter ids, so one row
// serves both.
FrameIds IdsFor(int major) {
    if (major == 2)
        return {"TT2", "TP1", "TAL", "TCO", "PIC"};
    return {"TIT2", "TPE1", "TALB", "TCON", "APIC"};
}

// A tagged file: the tag, then a few frames of audio.
Bytes WithAudio(const Bytes& tag) {
    // The tag goes first because the reader looks for ID3v2 at the start of the file; the frames
    // give it real MPEG audio to find behind the tag.
    return Concat({tag, MpegFrames(MpegStream{}, 4)});
}

// UTF-16BE and UTF-8 belong to version 2.4 of the format, but the tests use them in 2.2 and 2.3 as
// well and expect the reader to accept them there.
const Id3Encoding kEncodings[] = {Id3Encoding::Ansi, Id3Encoding::Utf16Bom, Id3Encoding::Utf16BE,
                                  Id3Encoding::Utf8};

// Three versions times four encodings make twelve tags. The genre is written as the reference
// "(17)" and must come back as the name "Rock", which shows that the number is resolved after the
// text has been decoded, whatever its encoding.
TEST(Id3ReaderTest, ReadsTheFourTextsOfEveryVersionInEveryEncoding) {
    for (int major : {2, 3, 4}) {
        for (Id3Encoding encoding : kEncodings) {
            SCOPED_TRACE("major " + std::to_string(major) + " encoding " +
                         std::to_string(int(encoding)));
            // An ANSI text has one byte per character, so its title stays within that range; the
            // other encodings get characters that need several bytes.
            bool ansi = encoding == Id3Encoding::Ansi;
            // Beyond the ANSI code page: Hangul and a character above U+FFFF.
            std::u16string title = ansi ? u"Caf\u00E9 Song" : u"\uB178\uB798 \U0001D11E";
            FrameIds ids = IdsFor(major);
            Id3v2Writer tag(major);
            tag.Text(ids.title, encoding, title)
                .Text(ids.artist, encoding, u"The Artist")
                .Text(ids.album, encoding, u"An Album")
                .Text(ids.genre, encoding, u"(17)");
            auto result = ReadTags(u"song.mp3", WithAudio(tag.Build()));
            EXPECT_TRUE(result->ok);
            EXPECT_EQ(result->Title(), title);
            EXPECT_EQ(result->Artist(), u"The Artist");
            EXPECT_EQ(result->Album(), u"An Album");
            EXPECT_EQ(result->Genre(), u"Rock");
            EXPECT_EQ(result->info.kind, MediaKind::Mpeg);
        }
    }
}

// A number in parentheses is looked up in the genre list, but text behind it wins: "(17)Prog Rock"
// gives "Prog Rock". A reference without a usable name, such as "(200)", "(RX)" or "()", leaves
// the field as it was. "(12" has no closing parenthesis and so counts as plain text.
TEST(Id3ReaderTest, GenreTextsInEveryEncoding) {
    struct Case {
        std::u16string text;
        std::u16string expected;  // the ID3v1 genre "Jazz" stays when nothing replaces it
    };
    const Case kCases[] = {
        {u"(17)", u"Rock"},      {u"(17)Prog Rock", u"Prog Rock"}, {u"(200)", u"Jazz"},
        {u"(147)", u"Synthpop"}, {u"(RX)", u"Jazz"},               {u"Synthwave", u"Synthwave"},
        {u"(0)", u"Blues"},      {u"(12", u"(12"},                 {u"()", u"Jazz"},
    };
    for (Id3Encoding encoding : kEncodings) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::to_string(int(encoding)) + " " + Utf8(c.text));
            Bytes tag = Id3v2Writer(3).Text("TCON", encoding, c.text).Build();
            // The ID3v1 tag has to be the last thing in the file, as readers look for it in the
            // final 128 bytes. Its genre byte 8 is "Jazz", the value that shows when the TCON text
            // yields nothing.
            Bytes file = Concat({WithAudio(tag), Id3v1Tag("", "", "", 8)});
            EXPECT_EQ(ReadTags(u"a.mp3", file)->Genre(), c.expected);
        }
    }
}

// The version 2 tag holds only a title, so only the title may change. A reader that cleared the
// other fields on finding a version 2 tag would lose artist, album and genre.
TEST(Id3ReaderTest, VersionTwoReplacesVersionOneFieldByField) {
    Bytes tag = Id3v2Writer(3).Text("TIT2", Id3Encoding::Utf8, u"Title Two").Build();
    Bytes file = Concat({WithAudio(tag), Id3v1Tag("Title One", "Artist One", "Album One", 8)});
    auto result = ReadTags(u"a.mp3", file);
    EXPECT_EQ(result->Title(), u"Title Two");
    EXPECT_EQ(result->Artist(), u"Artist One");
    EXPECT_EQ(result->Album(), u"Album One");
    EXPECT_EQ(result->Genre(), u"Jazz");
}

// The title has exactly 30 characters and fills its ID3v1 field, leaving no room for a terminating
// zero, so the reader must stop at the field's width. Genre 147 is the last one with a name here;
// 148 and 255 give an empty genre.
TEST(Id3ReaderTest, Id3v1AloneAndItsGenreByte) {
    struct Case {
        BYTE genre;
        std::u16string expected;
    };
    const Case kCases[] = {{0, u"Blues"}, {85, u"Bebob"}, {100, u"Humour"},
                           {123, u"A Cappella"}, {147, u"Synthpop"}, {148, u""}, {255, u""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.genre));
        Bytes file = Concat({MpegFrames(MpegStream{}, 3),
                             Id3v1Tag("Thirty characters of title!!!!", "A", "B", c.genre)});
        auto result = ReadTags(u"a.mp3", file);
        EXPECT_EQ(result->Title(), u"Thirty characters of title!!!!");
        EXPECT_EQ(result->Genre(), c.expected);
    }
}

TEST(Id3ReaderTest, ExtendedHeadersAndFootersStillYieldTheFrames) {
    for (int major : {3, 4}) {
        SCOPED_TRACE(major);
        Id3v2Writer tag(major);
        tag.ExtendedHeader(major == 3 ? 4 : 0).Text("TIT2", Id3Encoding::Ansi, u"Behind");
        // Footers exist only from version 2.4 on.
        if (major == 4)
            tag.Footer();
        auto result = ReadTags(u"a.mp3", WithAudio(tag.Build()));
        EXPECT_EQ(result->Title(), u"Behind");
        // The audio starts behind everything the tag occupies, the extended header and footer
        // included. A footer left out of the sum would put the start ten bytes too early.
        EXPECT_EQ(result->info.audioStart, tag.Build().size());
    }
}

// Sync-safe sizes carry 7 bits per byte. A size of 301, for example, is written 02 2D, that is 2 *
// 128 + 45; read as plain big-endian it would be 557 and lead the walk past the next frame.
TEST(Id3ReaderTest, Version24FrameSizesAreSyncSafe) {
    // A 300-character title makes a frame size whose 7-bit form differs from plain big-endian;
    // the album after it is only found when the size is read as the version writes it.
    std::u16string longTitle(300, u'x');
    Bytes tag = Id3v2Writer(4)
                    .Text("TIT2", Id3Encoding::Ansi, longTitle)
                    .Text("TALB", Id3Encoding::Ansi, u"After")
                    .Build();
    auto result = ReadTags(u"a.mp3", WithAudio(tag));
    // The text is cut to 255 characters, but the walk must still advance by the frame's full size,
    // or it would look for the album inside the title.
    EXPECT_EQ(result->Title(), std::u16string(255, u'x'));
    EXPECT_EQ(result->Album(), u"After");
}

// Unsynchronisation puts a zero behind an FF that is followed by 00 or by a byte from E0 up. In
// the JPEG, FF E0 becomes FF 00 E0 and FF 00 becomes FF 00 00, while FF D8 and FF D9 stay. The
// pictures must come back without the added zeros.
TEST(Id3ReaderTest, PicturesKeepTheirBytesTypesAndOrder) {
    // Image bytes that unsynchronisation must touch: FF D8 FF E0 and FF 00.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0xFF, 0x00, 0x4A, 0xFF, 0xD9};
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A};
    struct Case {
        const char* name;
        int major;
        bool unsynchronised;
    };
    const Case kCases[] = {{"2.2", 2, false}, {"2.3", 3, false}, {"2.3 unsync", 3, true},
                           {"2.4", 4, false}, {"2.4 unsync", 4, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Version 2.2 names the image format with three letters, such as "JPG", where later
        // versions have a MIME type, so the picture data has a different layout.
        bool v22 = c.major == 2;
        Id3v2Writer tag(c.major);
        if (c.unsynchronised)
            tag.Unsynchronised();
        // The descriptions use three encodings, and two contain the character FF, so the end of
        // the description must be found correctly before the image bytes start. The title between
        // the pictures shows that the walk resumes at the right place after a picture.
        const char* id = IdsFor(c.major).picture;
        tag.Frame(id, Id3PictureData(v22, Id3Encoding::Utf16Bom, v22 ? "JPG" : "image/jpeg", 3,
                                     u"Front \u00FF", jpeg))
            .Text(IdsFor(c.major).title, Id3Encoding::Ansi, u"\u00FFT")
            .Frame(id, Id3PictureData(v22, Id3Encoding::Ansi, v22 ? "PNG" : "image/png", 4,
                                      u"\u00FF", png))
            .Frame(id, Id3PictureData(v22, Id3Encoding::Utf8, v22 ? "JPG" : "image/jpeg", 0,
                                      u"", jpeg));
        auto result = ReadTags(u"a.mp3", WithAudio(tag.Build()));
        ASSERT_EQ(result->info.pictureCount, 3u);
        EXPECT_EQ(result->Picture(0), jpeg);
        EXPECT_EQ(result->info.pictures[0].type, 3u);
        EXPECT_EQ(result->Picture(1), png);
        EXPECT_EQ(result->info.pictures[1].type, 4u);
        EXPECT_EQ(result->Picture(2), jpeg);
        EXPECT_EQ(result->info.pictures[2].type, 0u);
        EXPECT_EQ(result->Title(), u"\u00FFT");
    }
}

// Ending the walk and skipping a frame look different in the results: after an end the later
// frames are lost, after a skip the album behind is still read. What was read before the end is
// kept, as the padding case shows.
TEST(Id3ReaderTest, FramesTheWalkMustStopAtOrSkip) {
    // One encoding byte and five letters, 6 bytes in all, which is the length given in the
    // data-length case. That field and the group byte stand ahead of the encoding byte; if they
    // were not stepped over, their first byte would be taken for the encoding.
    Bytes title = Id3TextData(Id3Encoding::Ansi, u"Title");
    struct Case {
        const char* name;
        Id3v2Writer tag;
        std::u16string expectedTitle;
        std::u16string expectedAlbum;
    };
    Case cases[] = {
        {"a frame of size 0 ends the walk",
         std::move(Id3v2Writer(3).Frame("TXXX", {}).Frame("TIT2", title)), u"", u""},
        {"padding ends the walk",
         std::move(Id3v2Writer(3).Frame("TIT2", title).Padding(64)), u"Title", u""},
        {"a lower-case id ends the walk",
         std::move(Id3v2Writer(3).Frame("tit2", title).Frame("TALB", title)), u"", u""},
        {"a compressed 2.3 frame is skipped",
         std::move(Id3v2Writer(3).Frame("TIT2", title, 0x80).Text("TALB", Id3Encoding::Ansi,
                                                                   u"Plain")),
         u"", u"Plain"},
        {"an encrypted 2.4 frame is skipped",
         std::move(Id3v2Writer(4).Frame("TIT2", title, 0x04).Text("TALB", Id3Encoding::Ansi,
                                                                   u"Plain")),
         u"", u"Plain"},
        {"a 2.4 data-length field is not text",
         std::move(Id3v2Writer(4).Frame(
             "TIT2", Concat({Bytes{0, 0, 0, 6}, title}), 0x01)),
         u"Title", u""},
        {"a 2.4 group byte is not text",
         std::move(Id3v2Writer(4).Frame("TIT2", Concat({Bytes{7}, title}), 0x40)), u"Title",
         u""},
        {"unknown encoding leaves the field",
         std::move(Id3v2Writer(3).Frame("TIT2", Bytes{9, 'x', 'y'})), u"", u""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = ReadTags(u"a.mp3", WithAudio(c.tag.Build()));
        EXPECT_EQ(result->Title(), c.expectedTitle);
        EXPECT_EQ(result->Album(), c.expectedAlbum);
    }
}

TEST(Id3ReaderTest, FramesEndAtTheTagEvenWhenTheAudioLooksLikeAFrame) {
    // The tag holds exactly one frame; right behind it sits text that reads as a frame header.
    Bytes tag = Id3v2Writer(3).Text("TIT2", Id3Encoding::Ansi, u"Inside").Build();
    Bytes behind = Id3v2Writer(3).Text("TALB", Id3Encoding::Ansi, u"Outside").Build();
    // Dropping the 10-byte tag header of the second tag leaves its bare TALB frame directly behind
    // the first tag. Only the first tag's size tells the reader that this frame is not part of it.
    Bytes file = WithAudio(Concat({tag, std::span<const BYTE>(behind).subspan(10)}));
    auto result = ReadTags(u"a.mp3", file);
    EXPECT_EQ(result->Title(), u"Inside");
    EXPECT_EQ(result->Album(), u"");
}

// The title's bytes FF FF E0 are stored as FF 00 FF 00 E0, since FF and E0 both call for a zero
// after a preceding FF. The album comes last, so it is found only if the zeros dropped earlier
// have not shifted the walk.
TEST(Id3ReaderTest, UnsynchronisedVersion23TextsAndHeaders) {
    // A title whose bytes contain FF: the writer inserts zeros the reader must drop.
    std::u16string title = u"\u00FF\u00FF\u00E0";
    Bytes tag = Id3v2Writer(3)
                    .Unsynchronised()
                    .Text("TIT2", Id3Encoding::Ansi, title)
                    .Text("TPE1", Id3Encoding::Utf16Bom, u"\u00FF\u0000")
                    .Text("TALB", Id3Encoding::Ansi, u"Next")
                    .Build();
    auto result = ReadTags(u"a.mp3", WithAudio(tag));
    EXPECT_EQ(result->Title(), title);
    // The zero character ends the text and is not part of it.
    EXPECT_EQ(result->Artist(), u"\u00FF");
    EXPECT_EQ(result->Album(), u"Next");
}

TEST(Id3ReaderTest, TextsAreCutAt255CharactersWithoutSplittingAPair) {
    // 254 letters and a surrogate pair make 256 units. A plain cut at 255 would keep the first
    // half of the pair alone, so the expected title stops at 254.
    std::u16string title(254, u'a');
    title += u"\U0001D11E";  // the pair would take characters 255 and 256
    Bytes tag = Id3v2Writer(3).Text("TIT2", Id3Encoding::Utf16Bom, title).Build();
    EXPECT_EQ(ReadTags(u"a.mp3", WithAudio(tag))->Title(), std::u16string(254, u'a'));
}

TEST(Id3ReaderTest, DamagedTagsNeverReadPastTheFile) {
    const Bytes jpeg(300, 0xAB);
    Bytes tag = Id3v2Writer(3)
                    .Text("TIT2", Id3Encoding::Utf16Bom, u"Title")
                    .Frame("APIC", Id3PictureData(false, Id3Encoding::Ansi, "image/jpeg", 3,
                                                  u"d", jpeg))
                    .Build();
    Bytes file = WithAudio(tag);
    // Every truncation of the file, and a tag that claims far more than the file holds.
    for (size_t length = 0; length < tag.size() + 20; ++length) {
        SCOPED_TRACE(length);
        Bytes cut(file.begin(), file.begin() + length);
        auto result = ReadTags(u"a.mp3", cut);
        EXPECT_TRUE(result->ok);
        EXPECT_LE(result->info.pictureCount, 1u);
        if (result->info.pictureCount) {
            EXPECT_EQ(result->Picture(0), jpeg);
        }
    }
    Bytes huge = file;
    // These four bytes are the tag's size. 7F is the largest sync-safe byte, so the tag claims
    // 2^28 - 1 bytes, about 268 million. The reader must limit this to the file and still find
    // both frames.
    huge[6] = huge[7] = huge[8] = huge[9] = 0x7F;
    auto result = ReadTags(u"a.mp3", huge);
    EXPECT_EQ(result->Title(), u"Title");
    EXPECT_EQ(result->info.pictureCount, 1u);
}

}  // namespace
