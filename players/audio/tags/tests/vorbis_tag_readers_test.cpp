// The FLAC and Ogg Vorbis readers: Vorbis comments, stream figures, pictures, comment packets
// that span pages, and damaged files, over files of our writers and of the ffmpeg tool.
#include "support/encoded_media.h"
#include "support/read_tags.h"
#include "support/vorbis_writer.h"

#include <gtest/gtest.h>

namespace {

using namespace tunora::testing;
using tunora::MediaKind;

// Runs the FLAC and Ogg Vorbis readers over files built in memory, damaged copies of them and,
// where ffmpeg is installed, files it encodes. Flac and Ogg wrap the same comment list in the two
// containers, so the shared rules for comments are tested through both. The damage tests compute
// offsets from the exact layout of the writers and must change along with them. ReadTags picks the
// reader by the name it is given, and the tests compare the record it returns.
const std::vector<std::string> kComments = {"TITLE=Title", "ARTIST=Artist", "ALBUM=Album",
                                            "GENRE=Genre"};

// 4,410,000 samples at 44,100 Hz make exactly 100 seconds. Type 0 is the stream information and
// type 4 the comments.
Bytes Flac(const std::vector<std::string>& comments) {
    return FlacFile({{0, FlacStreamInfo(44100, 2, 4'410'000)}, {4, VorbisComments("v", comments)}});
}

// The third packet is filler and not a real Vorbis setup header; the tests expect success with it,
// so the first two packets have to be enough. With kComments and the default size all three
// packets (30, 89 and 3000 bytes) share one page.
Bytes Ogg(const std::vector<std::string>& comments, size_t pageDataBytes = 4096) {
    Bytes audio(3000, 0x42);
    return OggPages(0x1234, {VorbisIdentification(2, 44100, 128000),
                             VorbisCommentPacket(comments), audio},
                    pageDataBytes);
}

TEST(VorbisCommentsTest, FieldNamesMatchWithoutCaseAndOnlyWhole) {
    struct Case {
        std::vector<std::string> comments;
        std::u16string title;
    };
    // A name matches only up to its "=" and as a whole, and of two titles the last one wins.
    // "TITLE" without "=" is no field at all, "TITLE=" is an empty one, and neither makes the read
    // fail.
    const Case kCases[] = {
        {{"TITLE=Upper"}, u"Upper"},
        {{"title=lower"}, u"lower"},
        {{"TiTlE=Mixed"}, u"Mixed"},
        {{"TITLES=Not it"}, u""},
        {{"XTITLE=Not it"}, u""},
        {{"TITLE"}, u""},
        {{"TITLE="}, u""},
        {{"TITLE=First", "TITLE=Second"}, u"Second"},
        {{std::string(2000, 'x'), "TITLE=After a long comment"}, u"After a long comment"},
        {{"TITLE=\xEB\x85\xB8\xEB\x9E\x98 \xF0\x9D\x84\x9E"}, u"\uB178\uB798 \U0001D11E"},
    };
    for (const Case& c : kCases) {
        for (bool ogg : {false, true}) {
            // The name is cut to 20 characters because one case starts with a comment of 2000.
            SCOPED_TRACE(std::string(ogg ? "ogg " : "flac ") + c.comments[0].substr(0, 20));
            auto result = ogg ? ReadTags(u"a.ogg", Ogg(c.comments))
                              : ReadTags(u"a.flac", Flac(c.comments));
            EXPECT_TRUE(result->ok);
            EXPECT_EQ(result->Title(), c.title);
        }
    }
}

TEST(VorbisCommentsTest, ALongTitleIsCutToTheField) {
    std::string hangul;
    for (int i = 0; i < 300; ++i)
        hangul += "\xEB\x85\xB8";  // U+B178, three bytes each: 906 bytes with the name
    for (bool ogg : {false, true}) {
        SCOPED_TRACE(ogg);
        auto result = ogg ? ReadTags(u"a.ogg", Ogg({"TITLE=" + hangul}))
                          : ReadTags(u"a.flac", Flac({"TITLE=" + hangul}));
        // 255 characters and the terminator fill the field. They take 765 bytes of UTF-8, so a
        // limit counted in bytes would give a shorter title.
        EXPECT_EQ(result->Title(), std::u16string(255, u'\uB178'));
    }
}

TEST(FlacTagReaderTest, StreamInformationAndTexts) {
    Bytes file = Flac(kComments);
    auto result = ReadTags(u"a.flac", file);
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->info.kind, MediaKind::Flac);
    EXPECT_EQ(result->info.sampleRateHz, 44100u);
    EXPECT_EQ(result->info.channels, 2u);
    EXPECT_EQ(result->info.durationSec, 100u);
    // The rate is the average over the whole file, in whole numbers: 149 bytes * 8 / 100 seconds
    // gives 11.
    EXPECT_EQ(result->info.bitRateBps, file.size() * 8 / 100);
    EXPECT_EQ(result->Title(), u"Title");
    EXPECT_EQ(result->Artist(), u"Artist");
    EXPECT_EQ(result->Album(), u"Album");
    EXPECT_EQ(result->Genre(), u"Genre");
}

TEST(FlacTagReaderTest, PictureBlocksInOrderWithTheirTypes) {
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    const Bytes png = {0x89, 'P', 'N', 'G', 1, 2};
    // The padding block between the pictures has to be stepped over by its length, or the second
    // picture would not be found.
    Bytes file = FlacFile({{0, FlacStreamInfo(48000, 1, 480000)},
                           {6, FlacPicture(3, "image/jpeg", jpeg)},
                           {1, Bytes(100, 0)},  // padding
                           {6, FlacPicture(4, "image/png", png)}});
    auto result = ReadTags(u"a.flac", file);
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->info.durationSec, 10u);
    EXPECT_EQ(result->info.channels, 1u);
    // The checks below index both pictures, so a wrong count must end the test here.
    ASSERT_EQ(result->info.pictureCount, 2u);
    EXPECT_EQ(result->Picture(0), jpeg);
    EXPECT_EQ(result->info.pictures[0].type, 3u);
    EXPECT_EQ(result->Picture(1), png);
    EXPECT_EQ(result->info.pictures[1].type, 4u);
}

// The outcome depends on what is lost. A broken start or a cut block header fails the read, while
// a cut in padding data or a bad picture length costs neither the result nor the kind.
TEST(FlacTagReaderTest, DamagedFilesFailAndClearTheTextsButTheGenre) {
    Bytes good = FlacFile({{0, FlacStreamInfo(44100, 2, 441000)},
                           {4, VorbisComments("v", kComments)},
                           {1, Bytes(64, 0)}});
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
    };
    Bytes noMagic = good;
    // The magic is "fLaC" with a small f, so this single change of case must be enough to refuse
    // the file.
    noMagic[0] = 'F';
    // The picture holds 50 bytes. Setting the low byte of its length to 0xFF claims 255, more than
    // the block has left, so the picture is dropped but the read still succeeds.
    Bytes pictureTooLong = FlacFile({{6, FlacPicture(3, "image/jpeg", Bytes(50, 1))}});
    // The data length's low byte: magic and block header, picture type, MIME type and
    // description with their lengths, the four picture figures, three bytes of the length.
    pictureTooLong[8 + 4 + 4 + 10 + 4 + 5 + 16 + 3] = 0xFF;
    // Offset of the padding block's header, counted back from the end: 32 bytes of frames, then 64
    // of data and 4 of header. That is 217 - 32 - 68 = 117, and the cut at + 2 leaves half of the
    // header.
    const size_t paddingHeader = good.size() - 32 - (4 + 64);
    const Case kCases[] = {
        {"no magic", noMagic, false},
        {"cut inside the padding block (the last one)", Bytes(good.begin(), good.end() - 40), true},
        {"cut in the last block's header", Bytes(good.begin(), good.begin() + paddingHeader + 2),
         false},
        {"a picture longer than its block", pictureTooLong, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = ReadTags(u"a.flac", c.file);
        EXPECT_EQ(result->ok, c.ok);
        EXPECT_EQ(result->info.kind, c.ok ? MediaKind::Flac : MediaKind::None);
        EXPECT_EQ(result->info.pictureCount, 0u);
        if (!c.ok) {
            EXPECT_EQ(result->Title(), u"");
            EXPECT_EQ(result->Artist(), u"");
            EXPECT_EQ(result->Album(), u"");
        }
    }
    // Comments read before the failure: the genre stays.
    auto cut = ReadTags(u"a.flac", Bytes(good.begin(), good.begin() + paddingHeader + 2));
    EXPECT_EQ(cut->Genre(), u"Genre");
}

TEST(OggTagReaderTest, IdentificationAndComments) {
    auto result = ReadTags(u"a.ogg", Ogg(kComments));
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->info.kind, MediaKind::OggVorbis);
    EXPECT_EQ(result->info.channels, 2u);
    EXPECT_EQ(result->info.sampleRateHz, 44100u);
    // This is the nominal rate of the identification packet, not one worked out from the file size
    // as for FLAC.
    EXPECT_EQ(result->info.bitRateBps, 128000u);
    // OggPages writes position 0 on each page, so the pages hold no length to report.
    EXPECT_EQ(result->info.durationSec, 0u);
    EXPECT_EQ(result->Title(), u"Title");
    EXPECT_EQ(result->Genre(), u"Genre");
}

TEST(OggTagReaderTest, ACommentPacketThatSpansPagesReadsWhole) {
    // 10,000 bytes of comment before the title, in pages of at most 600 bytes; and a page of
    // another stream between two of them.
    std::vector<std::string> comments = {"DESCRIPTION=" + std::string(10000, 'd'), "TITLE=Later",
                                         "ARTIST=Last"};
    // A page takes two segments of 255 bytes, since a third would make 765. The comment packet of
    // 10,073 bytes is thus spread over 20 pages, the first shared with the identification.
    auto result = ReadTags(u"a.ogg", Ogg(comments, 600));
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->Title(), u"Later");
    EXPECT_EQ(result->Artist(), u"Last");

    Bytes ours = Ogg(comments, 600);
    Bytes other = OggPages(0x9999, {Bytes(300, 0x77)});
    size_t third = 0;
    // Finds the start of the third page. The count goes up only when all three letters match,
    // because && tests them first. The first two pages take 570 and 539 bytes, so the result is
    // 1109.
    for (int found = 0, i = 0; i + 4 <= int(ours.size()); ++i)
        if (ours[i] == 'O' && ours[i + 1] == 'g' && ours[i + 2] == 'g' && ++found == 3) {
            third = i;
            break;
        }
    // If no third page was found the offset is still 0, and the foreign page would go in front of
    // the stream instead of inside it.
    ASSERT_GT(third, 0u);
    // The foreign page lands at a page border in the middle of the comment packet. Only its serial
    // number tells it apart, and its data must not end up in the packet.
    Bytes mixed = Concat({std::span<const BYTE>(ours).first(third), other,
                          std::span<const BYTE>(ours).subspan(third)});
    auto interleaved = ReadTags(u"a.ogg", mixed);
    EXPECT_TRUE(interleaved->ok);
    EXPECT_EQ(interleaved->Artist(), u"Last");
}

TEST(OggTagReaderTest, DamagedStreamsFail) {
    // The limit of 40 keeps the 30-byte identification and the 89-byte comment packet on separate
    // pages; the second exceeds the limit because a page takes at least one segment.
    Bytes good = Ogg(kComments, 40);
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes notIdentification = Ogg(kComments);
    // Byte 26 of a page is its number of segments, and the data starts after that many size bytes.
    // Here 14 segments put the packet type at byte 41.
    notIdentification[27 + notIdentification[26]] = 5;  // the first packet's type
    // In pages of at most 40 bytes the first page (58 bytes) holds the identification alone
    // and the comment packet follows in one segment on the second.
    const size_t firstPage = 27 + 1 + 30;
    // The third case keeps the first page, the 28 header bytes of the second and 20 of its 89
    // bytes of comments.
    const Case kCases[] = {
        {"first page not at byte 0", Concat({Bytes{0}, good})},
        {"first packet not identification", notIdentification},
        {"cut inside the comments", Bytes(good.begin(), good.begin() + firstPage + 28 + 20)},
        {"only the first page", Bytes(good.begin(), good.begin() + firstPage)},
        {"empty", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = ReadTags(u"a.ogg", c.file);
        EXPECT_FALSE(result->ok);
        EXPECT_EQ(result->info.kind, MediaKind::None);
        EXPECT_EQ(result->Title(), u"");
        EXPECT_EQ(result->Artist(), u"");
        EXPECT_EQ(result->Album(), u"");
    }
    // Reads every shorter prefix and expects no particular result, because a cut after the comment
    // packet may still succeed. The point is that each read returns without touching bytes past
    // the end.
    for (size_t length = 0; length < good.size(); ++length)
        ReadTags(u"a.ogg", Bytes(good.begin(), good.begin() + length));
}

// Checks the readers against files that do not come from our own writers, so a mistake shared by
// writer and reader would show here.
TEST(VorbisTagReadersTest, FilesEncodedByFfmpeg) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* name;
        const char* options;
        const char* extension;
        const char16_t* fileName;
        MediaKind kind;
    };
    const Case kCases[] = {
        {"vorbis", "-c:a libvorbis -q:a 3", "ogg", u"t.ogg", MediaKind::OggVorbis},
        {"flac", "-c:a flac", "flac", u"t.flac", MediaKind::Flac},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto file = EncodeTone(6.0,
                               std::string("-ac 2 ") + c.options +
                                   " -metadata title=Tone -metadata artist=Maker"
                                   " -metadata album=Set -metadata genre=Ambient",
                               c.extension);
        // The file is dereferenced on the next line, so a failed encoding has to end the test.
        ASSERT_TRUE(file);
        auto result = ReadTags(c.fileName, *file);
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->info.kind, c.kind);
        EXPECT_EQ(result->Title(), u"Tone");
        EXPECT_EQ(result->Artist(), u"Maker");
        EXPECT_EQ(result->Album(), u"Set");
        EXPECT_EQ(result->Genre(), u"Ambient");
        EXPECT_EQ(result->info.channels, 2u);
        EXPECT_EQ(result->info.sampleRateHz, 44100u);
        // Only FLAC is checked for the 6 seconds of the tone; the identification test above
        // expects a duration of 0 for Ogg.
        if (c.kind == MediaKind::Flac) {
            EXPECT_EQ(result->info.durationSec, 6u);
        }
    }
}

}  // namespace
