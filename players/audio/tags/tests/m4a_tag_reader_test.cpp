// The MP4 audio reader: which files the strict walk takes, durations over every time-to-sample
// entry, UTF-8 items, genres and cover pictures, damaged boxes, and files the ffmpeg tool
// encodes.
#include "support/encoded_media.h"
#include "support/mp4_writer.h"
#include "support/read_tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace tunora::testing;
using tunora::MediaKind;

Bytes Text(std::u16string_view text) {
    return AsciiBytes(Utf8(text));
}

// Where the first run of the given bytes starts in the file.
size_t FindBytes(const Bytes& file, std::span<const BYTE> bytes) {
    return size_t(std::search(file.begin(), file.end(), bytes.begin(), bytes.end()) - file.begin());
}

// The offset of the size field of the first box of the given type: 4 bytes before its type.
size_t BoxAt(const Bytes& file, std::string_view type) {
    return FindBytes(file, AsciiBytes(type)) - 4;
}

TEST(M4aTagReaderTest, WhichFilesTheWalkTakes) {
    struct Case {
        const char* name;
        std::function<void(M4aLayout&)> change;
        bool ok;
    };
    const Case kCases[] = {
        {"movie, then media data", [](M4aLayout&) {}, true},
        {"media data, then movie", [](M4aLayout& l) { l.mediaDataFirst = true; }, true},
        {"Apple Lossless", [](M4aLayout& l) { l.format = "alac"; }, true},
        {"brand mp42", [](M4aLayout& l) { l.brand = "mp42"; }, false},
        {"an MP3 track", [](M4aLayout& l) { l.format = ".mp3"; }, false},
        {"a video track", [](M4aLayout& l) { l.soundHeader = false; }, false},
        {"a sample of 65535 bytes", [](M4aLayout& l) { l.sampleSizes = {1, 65535}; }, true},
        {"a sample of 70000 bytes", [](M4aLayout& l) { l.sampleSizes = {1, 70000, 2}; }, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        M4aLayout layout;
        c.change(layout);
        auto result = ReadTags(u"a.m4a", M4aFile(layout));
        EXPECT_EQ(result->ok, c.ok);
        EXPECT_EQ(result->info.kind, MediaKind::Mp4);  // set before the walk
    }
}

TEST(M4aTagReaderTest, DurationSumsEveryTimeToSampleEntry) {
    struct Case {
        const char* name;
        std::vector<std::pair<DWORD, DWORD>> entries;
        DWORD timeScale;
        WORD sampleRate;
        DWORD duration;
    };
    const Case kCases[] = {
        {"one entry", {{1000, 1024}}, 44100, 44100, 23},  // 1,024,000 / 44100
        {"three entries", {{1000, 1024}, {10000, 1024}, {1, 500}}, 44100, 44100, 255},
        {"none", {}, 44100, 44100, 0},
        // The deltas count in the media header's time scale, here milliseconds.
        {"millisecond time scale", {{60, 1000}}, 1000, 44100, 60},
        // The tables of a 3-second Apple Lossless file ffmpeg makes at 96 kHz: the sample
        // entry's 16-bit rate cannot hold 96000 and is 0; the media header has the rate.
        {"96 kHz, no rate in the sample entry", {{70, 4096}, {1, 1280}}, 96000, 0, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        M4aLayout layout;
        layout.timeToSample = c.entries;
        layout.timeScale = c.timeScale;
        layout.sampleRate = c.sampleRate;
        Bytes file = M4aFile(layout);
        auto result = ReadTags(u"a.m4a", file);
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->info.durationSec, c.duration);
        EXPECT_EQ(result->info.bitRateBps, c.duration ? file.size() * 8 / c.duration : 0);
        EXPECT_EQ(result->info.channels, 2u);
        EXPECT_EQ(result->info.sampleRateHz, c.sampleRate);
    }
}

TEST(M4aTagReaderTest, ItemsAreUtf8TextsGenresAndPictures) {
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    const Bytes png = {0x89, 'P', 'N', 'G'};
    M4aLayout layout;
    layout.items = Concat({
        Mp4Item("\xA9nam", 1, {Text(u"\uB178\uB798 \U0001D11E")}),
        Mp4Item("\xA9" "ART", 1, {Text(u"Artist")}),
        Mp4Item("\xA9" "alb", 1, {Text(u"Caf\u00E9")}),
        Mp4Item("covr", 13, {jpeg}),
        Mp4Item("covr", 14, {png, jpeg}),
        Mp4Item("gnre", 0, {Bytes{0, 18}}),
    });
    auto result = ReadTags(u"a.m4a", M4aFile(layout));
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->Title(), u"\uB178\uB798 \U0001D11E");
    EXPECT_EQ(result->Artist(), u"Artist");
    EXPECT_EQ(result->Album(), u"Caf\u00E9");
    EXPECT_EQ(result->Genre(), u"Rock");
    ASSERT_EQ(result->info.pictureCount, 3u);
    EXPECT_EQ(result->Picture(0), jpeg);
    EXPECT_EQ(result->Picture(1), png);
    EXPECT_EQ(result->Picture(2), jpeg);
    for (DWORD i = 0; i < 3; ++i)
        EXPECT_EQ(result->info.pictures[i].type, i);
}

TEST(M4aTagReaderTest, GenreItems) {
    struct Case {
        const char* name;
        Bytes item;
        std::u16string expected;
    };
    const Case kCases[] = {
        {"text", Mp4Item("\xA9gen", 1, {Text(u"Chillout")}), u"Chillout"},
        {"number 1 is Blues", Mp4Item("gnre", 0, {Bytes{0, 1}}), u"Blues"},
        {"number 148 is Synthpop", Mp4Item("gnre", 0, {Bytes{0, 148}}), u"Synthpop"},
        {"number 0 is none", Mp4Item("gnre", 0, {Bytes{0, 0}}), u""},
        {"number 149 is none", Mp4Item("gnre", 0, {Bytes{0, 149}}), u""},
        {"a number in the text item", Mp4Item("\xA9gen", 21, {Bytes{0, 10}}), u"Metal"},
        {"an item whose data box is not data", Mp4Box("\xA9gen", Mp4Box("date", Text(u"x"))),
         u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        M4aLayout layout;
        layout.items = c.item;
        EXPECT_EQ(ReadTags(u"a.m4a", M4aFile(layout))->Genre(), c.expected);
    }
}

TEST(M4aTagReaderTest, DamagedBoxesFailWithoutReadingPastTheFile) {
    M4aLayout layout;
    const Bytes cover(100, 0xCC);
    layout.items = Mp4Item("covr", 13, {cover});
    const Bytes file = M4aFile(layout);  // ftyp, moov, mdat
    const size_t coverAt = FindBytes(file, cover);

    // Cut before the end of the media data's header, the file has lost part of its movie or
    // that header and fails; cut inside the media data it reads whole, since the walk ends at
    // that header.
    const size_t walkEnd = BoxAt(file, "mdat") + 8;
    for (size_t length = 0; length <= file.size(); ++length) {
        SCOPED_TRACE(length);
        auto result = ReadTags(u"a.m4a", Bytes(file.begin(), file.begin() + length));
        EXPECT_EQ(result->ok, length >= walkEnd);
        if (result->ok) {
            ASSERT_EQ(result->info.pictureCount, 1u);
            EXPECT_EQ(result->Picture(0), cover);
        }
    }

    // Every 32-bit field set to values that break a walk. A box the walk needs whose size is
    // broken, or a table count its box cannot hold, fails the walk; wherever the damage is, a
    // picture the reader gives is the bytes of the cover's data box as they lie in the file,
    // never bytes from outside it (the sanitizer build checks that nothing outside the file is
    // read at all).
    const std::vector<std::uint32_t> kAll = {0, 1, 7, 0x7FFFFFFF, 0xFFFFFFFF};
    const std::vector<std::uint32_t> kTooMany = {7, 0x7FFFFFFF, 0xFFFFFFFF};
    struct Field {
        const char* box;
        size_t offset;  // from the box's size field
        std::vector<std::uint32_t> failing;
    };
    const Field kFields[] = {
        {"ftyp", 0, kAll},
        {"moov", 0, kAll},
        {"smhd", 0, kAll},
        {"dinf", 0, kAll},
        {"stbl", 0, kAll},
        {"stsd", 12, {0, 7, 0x7FFFFFFF, 0xFFFFFFFF}},  // the entry count, which must be 1
        {"stts", 12, kTooMany},
        {"stsc", 12, kTooMany},
        {"stsz", 16, kTooMany},
        {"stco", 12, kTooMany},
    };
    auto mustFail = [&](size_t offset, std::uint32_t value) {
        for (const Field& f : kFields) {
            if (BoxAt(file, f.box) + f.offset == offset)
                return std::ranges::count(f.failing, value) != 0;
        }
        return false;
    };
    for (size_t offset = 0; offset + 4 <= file.size(); ++offset) {
        for (std::uint32_t value : kAll) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " value " << value);
            Bytes damaged = file;
            for (int i = 0; i < 4; ++i)
                damaged[offset + i] = static_cast<BYTE>(value >> (24 - 8 * i));
            auto result = ReadTags(u"a.m4a", damaged);
            if (mustFail(offset, value)) {
                EXPECT_FALSE(result->ok);
            }
            ASSERT_LE(result->info.pictureCount, 1u);
            if (result->info.pictureCount) {
                EXPECT_EQ(result->Picture(0), Bytes(damaged.begin() + coverAt,
                                                    damaged.begin() + coverAt + cover.size()));
            }
        }
    }
}

TEST(M4aTagReaderTest, FilesEncodedByFfmpeg) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* name;
        const char* options;
        DWORD sampleRateHz;
    };
    // ffmpeg gives the movie a time scale of 1000 and the track one of its sample rate; the
    // sample entry holds the rate as a 16-bit number, 0 when it does not fit.
    const Case kCases[] = {
        {"AAC, media data first", "-c:a aac -b:a 128k -f ipod", 44100},
        {"AAC, movie first", "-c:a aac -b:a 128k -f ipod -movflags +faststart", 44100},
        {"Apple Lossless", "-c:a alac -f ipod", 44100},
        {"AAC at 22050 Hz", "-c:a aac -b:a 64k -ar 22050 -f ipod", 22050},
        {"Apple Lossless at 22050 Hz", "-c:a alac -ar 22050 -f ipod", 22050},
        {"Apple Lossless at 96000 Hz", "-c:a alac -ar 96000 -f ipod", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto file = EncodeTone(5.0,
                               std::string("-ac 2 ") + c.options +
                                   " -metadata title=Tone -metadata artist=Maker"
                                   " -metadata album=Set -metadata genre=Ambient",
                               "m4a");
        ASSERT_TRUE(file);
        auto result = ReadTags(u"t.m4a", *file);
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->Title(), u"Tone");
        EXPECT_EQ(result->Artist(), u"Maker");
        EXPECT_EQ(result->Album(), u"Set");
        EXPECT_EQ(result->Genre(), u"Ambient");
        EXPECT_EQ(result->info.channels, 2u);
        EXPECT_EQ(result->info.sampleRateHz, c.sampleRateHz);
        EXPECT_NEAR(double(result->info.durationSec), 5, 1);
    }
}

}  // namespace
