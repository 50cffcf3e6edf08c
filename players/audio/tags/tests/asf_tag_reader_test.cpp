// The ASF reader over files of our own writer and files the ffmpeg tool encodes.
#include "support/asf_writer.h"
#include "support/encoded_media.h"
#include "support/read_tags.h"

#include <gtest/gtest.h>

namespace {

using namespace tunora::testing;
using tunora::kAsfAudioMedia;
using tunora::kAsfVideoMedia;
using tunora::MediaKind;

// A command-stream type: neither audio nor video.
constexpr tunora::AsfGuid kCommandMedia =
    tunora::MakeAsfGuid(0x59DACFC0, 0x59E6, 0x11D0, 0xA3AC00A0C90348F6);

// The smallest header these tests start from; some of them add further objects to the returned
// writer. The play duration counts units of 100 ns, so 6'000'000'000 is 600 s, and it includes the
// preroll of 3000 ms. The last stream figure is bytes per second.
AsfWriter WmaPro() {
    AsfWriter asf;
    asf.FileProperties(40, 6'000'000'000, 3000).Stream(kAsfAudioMedia, 0x162, 2, 44100, 24000);
    return asf;
}

TEST(WmaTagReaderTest, StreamFiguresAndDuration) {
    auto result = ReadTags(u"a.wma", WmaPro().Build());
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->info.kind, MediaKind::Asf);
    EXPECT_EQ(result->info.channels, 2u);
    EXPECT_EQ(result->info.sampleRateHz, 44100u);
    // 24000 bytes per second times 8 bits.
    EXPECT_EQ(result->info.bitRateBps, 192000u);
    EXPECT_EQ(result->info.durationSec, 597u);  // 10 minutes less 3 s of preroll
    EXPECT_EQ(result->info.frameCount, 40u);
    EXPECT_EQ(result->info.byteCount, 114u);  // the Data Object behind the header
}

// The first stream that is audio or video decides. Video ahead of audio refuses the file, audio
// ahead of video accepts it, and a stream of another type is passed over. The format tag counts
// too: 0x161 and 0x163 are accepted, 0x160 is not.
TEST(WmaTagReaderTest, WhichStreamsAndHeadersAreAccepted) {
    struct Case {
        const char* name;
        AsfWriter asf;
        bool ok;
    };
    // Each call makes a fresh writer, so no case sees the streams of another. 10'000'000 units of
    // 100 ns are one second, with no preroll to subtract.
    auto base = [] {
        AsfWriter asf;
        asf.FileProperties(1, 10'000'000, 0);
        return asf;
    };
    Case cases[] = {
        {"WMA 2", std::move(base().Stream(kAsfAudioMedia, 0x161, 2, 44100, 16000)), true},
        {"WMA Lossless", std::move(base().Stream(kAsfAudioMedia, 0x163, 2, 44100, 16000)), true},
        {"WMA 1", std::move(base().Stream(kAsfAudioMedia, 0x160, 2, 44100, 16000)), false},
        {"video first",
         std::move(base().Stream(kAsfVideoMedia, 0, 0, 0, 0).Stream(kAsfAudioMedia, 0x161, 2,
                                                                     44100, 16000)),
         false},
        {"audio before video",
         std::move(base().Stream(kAsfAudioMedia, 0x161, 2, 44100, 16000).Stream(kAsfVideoMedia,
                                                                                 0, 0, 0, 0)),
         true},
        {"another stream type, then audio",
         std::move(base().Stream(kCommandMedia, 0, 0, 0, 0).Stream(kAsfAudioMedia, 0x161, 2,
                                                                    44100, 16000)),
         true},
        {"no stream", base(), false},
        {"no file properties", std::move(AsfWriter().Stream(kAsfAudioMedia, 0x161, 2, 44100, 1)),
         false},
        {"reserved byte not 2",
         std::move(base().Stream(kAsfAudioMedia, 0x161, 2, 44100, 16000).Reserved2(1)), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = ReadTags(u"a.wmv", c.asf.Build());
        EXPECT_EQ(result->ok, c.ok);
        // A refused file must also leave the kind unset, so that a caller who looks only at the
        // kind doesn't take it for ASF.
        EXPECT_EQ(result->info.kind, c.ok ? MediaKind::Asf : MediaKind::None);
    }
}

TEST(WmaTagReaderTest, TextsOfTheTwoDescriptionObjects) {
    // Longer than the 255 characters a text field keeps, so the title must come back cut and not
    // be dropped.
    std::u16string longTitle(500, u'T');  // 1000 bytes
    // The order of the descriptors matters. The binary WM/GenreID comes before WM/Genre and must
    // not take the field, while the textual one comes after it and must not replace "Ambient". The
    // long name is 60 characters and a terminator, 61 * 2 = 122 bytes.
    AsfWriter asf = WmaPro();
    asf.ContentDescription(AsfText(longTitle), AsfText(u"Author \U0001D11E"))
        .ExtendedContent({
            {u"WM/Year", 0, AsfText(u"2009")},
            {u"WM/AlbumTitle", 0, AsfText(u"Album")},
            {std::u16string(60, u'N'), 0, AsfText(u"a name of 122 bytes is skipped")},
            {u"WM/GenreID", 1, {1, 2, 3}},  // not text: skipped
            {u"WM/Genre", 0, AsfText(u"Ambient")},
            {u"WM/GenreID", 0, AsfText(u"Later")},
        });
    auto result = ReadTags(u"a.asf", asf.Build());
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->Title(), std::u16string(255, u'T'));
    EXPECT_EQ(result->Artist(), u"Author \U0001D11E");
    EXPECT_EQ(result->Album(), u"Album");
    EXPECT_EQ(result->Genre(), u"Ambient");
}

TEST(WmaTagReaderTest, TheBrandingBannerIsAPicture) {
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 9, 9, 0xFF, 0xD9};
    AsfWriter asf = WmaPro();
    asf.Branding(2, jpeg);
    auto result = ReadTags(u"a.wma", asf.Build());
    // An assertion that ends the test, because the lines below index the first picture.
    ASSERT_EQ(result->info.pictureCount, 1u);
    EXPECT_EQ(result->info.pictures[0].type, 2u);
    EXPECT_EQ(result->Picture(0), jpeg);
}

TEST(WmaTagReaderTest, DamagedHeadersEndTheReadWithoutReadingPastTheFile) {
    AsfWriter asf = WmaPro();
    asf.ContentDescription(AsfText(u"Title"), AsfText(u"Author")).Branding(2, Bytes(200, 7));
    Bytes file = asf.Build();
    // Covers each length from the empty file to the whole one. Whether a cut file is accepted is
    // left open; the rule is that a picture, once reported, has all its 200 bytes.
    for (size_t length = 0; length <= file.size(); ++length) {
        SCOPED_TRACE(length);
        Bytes cut(file.begin(), file.begin() + length);
        auto result = ReadTags(u"a.wma", cut);
        if (result->info.pictureCount) {
            EXPECT_EQ(result->Picture(0), Bytes(200, 7));
        }
    }

    struct Case {
        const char* name;
        size_t offset;  // where the damage goes
        std::uint64_t value;
        size_t width;
        bool ok;
    };
    // The Header Object takes 30 bytes and the first child starts with a 16-byte GUID, so the
    // child's 8-byte size field is at offset 46.
    const size_t firstChildSize = 30 + 16;
    // A child needs 24 bytes for its own GUID and size, so 23 is just too small, and a size of 0
    // would never move the walk forward. A wrong child count or header size is survivable, since
    // the real children are still intact; a child or title that overruns its container is not.
    const Case kCases[] = {
        {"child of size 0", firstChildSize, 0, 8, false},
        {"child of size 23", firstChildSize, 23, 8, false},
        {"child larger than the header", firstChildSize, 1ull << 40, 8, false},
        {"four billion children", 24, 0xFFFFFFFF, 4, true},
        {"header larger than the file", 16, 1ull << 40, 8, true},
        // Header Object 30, File Properties 104, Stream Properties 96, then the description's
        // object header: its first field is the title's length.
        {"title longer than its object", 30 + 104 + 96 + 24, 0xFFFF, 2, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = file;
        // ASF numbers are little-endian, so the lowest byte goes first: 1ull << 40 becomes five
        // zero bytes, a 1 and two more zeros.
        for (size_t i = 0; i < c.width; ++i)
            damaged[c.offset + i] = static_cast<BYTE>(c.value >> (8 * i));
        EXPECT_EQ(ReadTags(u"a.wma", damaged)->ok, c.ok);
    }
}

TEST(WmaTagReaderTest, FilesEncodedByFfmpeg) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    auto file = EncodeTone(3.0,
                           "-ac 2 -c:a wmav2 -b:a 128k -metadata title=Tone -metadata "
                           "artist=Maker -metadata album=Set -metadata genre=Ambient",
                           "wma");
    // The file is dereferenced below, so a failed encoding has to end the test here.
    ASSERT_TRUE(file);
    auto result = ReadTags(u"t.wma", *file);
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->info.kind, MediaKind::Asf);
    EXPECT_EQ(result->Title(), u"Tone");
    EXPECT_EQ(result->Artist(), u"Maker");
    EXPECT_EQ(result->Album(), u"Set");
    EXPECT_EQ(result->Genre(), u"Ambient");
    EXPECT_EQ(result->info.channels, 2u);
    EXPECT_EQ(result->info.sampleRateHz, 44100u);
    // The encoder decides the exact rate, so it may differ by 2000 from the 128000 asked for. The
    // duration may likewise be a second off.
    EXPECT_NEAR(double(result->info.bitRateBps), 128000, 2000);
    EXPECT_NEAR(double(result->info.durationSec), 3, 1);
}

}  // namespace
