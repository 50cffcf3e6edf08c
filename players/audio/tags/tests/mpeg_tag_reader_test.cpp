// The MPEG audio reader's stream figures: frame search, VBR headers and detection, durations,
// over files of our own frames and over files the ffmpeg tool encodes.
#include "support/encoded_media.h"
#include "support/id3_writer.h"
#include "support/read_tags.h"

#include <gtest/gtest.h>

namespace {

using namespace tunora::testing;
using tunora::MediaKind;

// Checks the stream figures ReadTags reports for MPEG audio: rates, channels, duration, the
// variable-rate flag, header counts and the offset where the audio starts. All tests but the last
// join tags, a Xing or Info frame and runs of MpegFrames in memory, pass the bytes to ReadTags
// under a file name and compare the result's info. A braced MpegStream gives the raw header codes
// for version, layer, bit rate, sampling rate and channel mode, in that order, so {3, 1, 9, 0, 0}
// is MPEG-1 Layer III, 128 kbit/s, 44100 Hz, stereo. The last test encodes its files with ffmpeg
// and is skipped without it.
Bytes PadTo(Bytes bytes, size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

// The 9000 frames take about 3.75 MB and PadTo fills the rest with zeros. The expected 250 s is
// 4,000,000 x 8 / 128000, so the padding counts as playing time; counting frames would give 9000 x
// 1152 / 44100, about 235 s.
TEST(MpegTagReaderTest, ConstantBitRateDurationComesFromTheFileSize) {
    // 128 kbit/s without a Xing header: 4,000,000 bytes play 250 s.
    Bytes file = PadTo(MpegFrames(MpegStream{}, 9000), 4'000'000);
    auto result = ReadTags(u"cbr.mp3", file);
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->info.durationSec, 250u);
    EXPECT_EQ(result->info.variableBitRate, 0u);
    EXPECT_EQ(result->info.bitRateBps, 128000u);
    EXPECT_EQ(result->info.sampleRateHz, 44100u);
    EXPECT_EQ(result->info.channels, 2u);
    EXPECT_EQ(result->info.audioStart, 0u);
}

TEST(MpegTagReaderTest, StreamFiguresOfEachVersionAndLayer) {
    struct Case {
        const char* name;
        MpegStream stream;
        DWORD sampleRate, bitRate, channels;
    };
    // A bit rate index means a different rate in each table: 64 kbit/s is index 5 in MPEG-1 Layer
    // III but index 8 in MPEG-2 Layer III. Channel mode 3 is mono, mode 0 stereo.
    const Case kCases[] = {
        {"MPEG-1 Layer III", {3, 1, 9, 0, 0}, 44100, 128000, 2},
        {"MPEG-1 Layer III mono 48k", {3, 1, 5, 1, 3}, 48000, 64000, 1},
        {"MPEG-1 Layer II", {3, 2, 10, 0, 0}, 44100, 192000, 2},
        {"MPEG-1 Layer I", {3, 3, 12, 2, 0}, 32000, 384000, 2},
        {"MPEG-2 Layer III", {2, 1, 8, 0, 0}, 22050, 64000, 2},
        {"MPEG-2 Layer II", {2, 2, 8, 1, 3}, 24000, 64000, 1},
        {"MPEG-2.5 Layer III", {0, 1, 4, 2, 3}, 8000, 32000, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Junk before the first frame, as encoders and taggers leave it.
        Bytes file = Concat({Bytes(100, 0x55), MpegFrames(c.stream, 20)});
        auto result = ReadTags(u"a.mp3", file);
        EXPECT_EQ(result->info.sampleRateHz, c.sampleRate);
        EXPECT_EQ(result->info.bitRateBps, c.bitRate);
        EXPECT_EQ(result->info.channels, c.channels);
        // The junk is all 0x55 and holds no 0xFF, so no frame sync can start inside it and the
        // first possible frame lies at exactly 100.
        EXPECT_EQ(result->info.audioStart, 100u);
        EXPECT_EQ(result->info.variableBitRate, 0u);
    }
}

TEST(MpegTagReaderTest, XingHeaderGivesFramesBytesDurationAndVariableRate) {
    struct Case {
        const char* name;
        MpegStream stream;
        DWORD frames;
        DWORD sampleRate;
        DWORD duration;  // frames x samples per frame / rate
    };
    // Durations drop the fraction: 3828 x 576 / 22050 is 99.997 and must give 99, not 100. A Layer
    // III frame holds 1152 samples in MPEG-1 and 576 in MPEG-2 and 2.5, so using the wrong count
    // would double or halve the result.
    const Case kCases[] = {
        {"MPEG-1 stereo", {3, 1, 9, 0, 0}, 3829, 44100, 100},     // 3829 x 1152 / 44100
        {"MPEG-1 mono", {3, 1, 9, 1, 3}, 4167, 48000, 100},       // 4167 x 1152 / 48000
        {"MPEG-2 stereo", {2, 1, 8, 0, 0}, 3828, 22050, 99},      // 3828 x 576 / 22050
        {"MPEG-2.5 mono", {0, 1, 4, 2, 3}, 1389, 8000, 100},      // 1389 x 576 / 8000
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The header claims 1234567 bytes and thousands of frames while only ten frames follow, so
        // matching figures can come only from the header, not from measuring the file.
        Bytes xing = XingFrame(c.stream, c.frames, 1234567);
        Bytes tag = Id3v2Writer(3).Text("TIT2", Id3Encoding::Ansi, u"V").Build();
        Bytes file = Concat({tag, xing, MpegFrames(c.stream, 10)});
        auto result = ReadTags(u"a.mp3", file);
        EXPECT_EQ(result->info.variableBitRate, 1u);
        EXPECT_EQ(result->info.frameCount, c.frames);
        EXPECT_EQ(result->info.byteCount, 1234567u);
        EXPECT_EQ(result->info.sampleRateHz, c.sampleRate);
        EXPECT_EQ(result->info.durationSec, c.duration);
        // The audio starts at the first frame after the Xing header.
        EXPECT_EQ(result->info.audioStart, tag.size() + xing.size());
    }
}

TEST(MpegTagReaderTest, AnInfoHeaderGivesTheCountsOfAConstantRateStream) {
    // Encoders give the Info frame a larger bit rate than the stream when the header would
    // not fit a frame of the stream's own rate.
    MpegStream stream{2, 1, 4, 0, 3};  // MPEG-2 Layer III 32 kbit/s 22050 Hz mono
    // An MPEG-2 Layer III frame at 22050 Hz takes 104 bytes at 32 kbit/s and 182 at 56 kbit/s,
    // which leaves room for the header.
    MpegStream infoStream{2, 1, 7, 0, 3};  // 56 kbit/s
    Bytes info = XingFrame(infoStream, 3829, 400000, "Info");
    Bytes file = Concat({info, MpegFrames(stream, 200)});
    auto result = ReadTags(u"a.mp3", file);
    EXPECT_EQ(result->info.variableBitRate, 0u);
    // The rate must be that of the frames after the Info frame; taking it from the Info frame
    // itself would give 56000.
    EXPECT_EQ(result->info.bitRateBps, 32000u);
    EXPECT_EQ(result->info.frameCount, 3829u);
    // The 200 frames present last only about 5 s, so 100 s shows that the header's frame count is
    // used for constant-rate streams too.
    EXPECT_EQ(result->info.durationSec, 100u);  // 3829 x 576 / 22050
    EXPECT_EQ(result->info.audioStart, info.size());
}

TEST(MpegTagReaderTest, VaryingFrameRatesWithoutAHeaderAreVariable) {
    MpegStream low{3, 1, 9, 0, 0};
    MpegStream high{3, 1, 11, 0, 0};
    // A single 192 kbit/s frame in 51st place, among frames of 128 kbit/s, is enough to mark the
    // stream as variable.
    Bytes file = Concat({MpegFrames(low, 50), MpegFrames(high, 1), MpegFrames(low, 5)});
    EXPECT_EQ(ReadTags(u"a.mp3", file)->info.variableBitRate, 1u);
    // Past the 98 frames compared, a change is not seen.
    Bytes late = Concat({MpegFrames(low, 100), MpegFrames(high, 5)});
    EXPECT_EQ(ReadTags(u"a.mp3", late)->info.variableBitRate, 0u);
}

TEST(MpegTagReaderTest, FurtherId3TagsBeforeTheFramesAreSkipped) {
    Bytes first = Id3v2Writer(3).Text("TIT2", Id3Encoding::Ansi, u"First").Build();
    // A second tag whose picture holds a frame-like pattern that must not be taken.
    Bytes second =
        Id3v2Writer(3).Frame("PRIV", Concat({MpegFrames(MpegStream{}, 3)})).Build();
    // A search that began right after the first tag would find the three frames inside the PRIV
    // data and report a start within the second tag. The second tag has no title, so the title
    // must still come from the first.
    Bytes file = Concat({first, second, MpegFrames(MpegStream{}, 10)});
    auto result = ReadTags(u"a.mp3", file);
    EXPECT_EQ(result->Title(), u"First");
    EXPECT_EQ(result->info.audioStart, first.size() + second.size());
}

TEST(MpegTagReaderTest, FilesWithoutFramesKeepTheirTagsOnly) {
    struct Case {
        const char* name;
        Bytes audio;
    };
    // Each row defeats the frame search in its own way. An 0xFF run has the sync bits but an
    // invalid header, a lone frame has no following frame to confirm it, and in the last row real
    // frames exist but lie more than 5000 bytes in.
    const Case kCases[] = {
        {"no audio", {}},
        {"zeros", Bytes(20000, 0)},
        {"0xFF everywhere", Bytes(20000, 0xFF)},
        {"a lone frame", MpegFrames(MpegStream{}, 1)},
        {"random-looking bytes past the search limit",
         Concat({Bytes(5000, 0x12), Bytes{0xFF, 0x00}, MpegFrames(MpegStream{}, 5)})},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes tag = Id3v2Writer(4).Text("TIT2", Id3Encoding::Utf8, u"Kept").Build();
        auto result = ReadTags(u"a.mp3", Concat({tag, c.audio}));
        // Finding no audio is not a failure: the tag is still delivered, the kind stays Mpeg and
        // the stream figures stay zero.
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->Title(), u"Kept");
        EXPECT_EQ(result->info.kind, MediaKind::Mpeg);
        EXPECT_EQ(result->info.bitRateBps, 0u);
        EXPECT_EQ(result->info.durationSec, 0u);
    }
}

TEST(MpegTagReaderTest, FilesEncodedByFfmpeg) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* name;
        const char* options;
        const char* extension;
        DWORD sampleRate, channels, bitRate, vbr, duration;
    };
    // A bitRate of 0 marks the variable-rate row, where no fixed figure can be expected; the check
    // below is skipped for it.
    const Case kCases[] = {
        {"mp3 cbr", "-ac 2 -c:a libmp3lame -b:a 128k -id3v2_version 3", "mp3", 44100, 2, 128000,
         0, 4},
        {"mp3 vbr", "-ac 2 -c:a libmp3lame -q:a 2", "mp3", 44100, 2, 0, 1, 4},
        {"mp3 mono 22k", "-ac 1 -ar 22050 -c:a libmp3lame -b:a 32k", "mp3", 22050, 1, 32000, 0,
         4},
        {"mp2", "-ac 2 -c:a mp2 -b:a 192k", "mp2", 44100, 2, 192000, 0, 4},
        {"mp2 24k", "-ac 1 -ar 24000 -c:a mp2 -b:a 64k", "mp2", 24000, 1, 64000, 0, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The mp3 muxer writes the tag itself; raw MP2 gets ours in front.
        bool mp2 = c.extension == std::string("mp2");
        std::string options = std::string(c.options) +
                              " -metadata title=Tone -metadata artist=Maker -metadata album=Set";
        auto encoded = EncodeTone(4.0, options, c.extension);
        ASSERT_TRUE(encoded);
        Bytes tag = Id3v2Writer(4)
                        .Text("TIT2", Id3Encoding::Utf8, u"Tone")
                        .Text("TPE1", Id3Encoding::Utf8, u"Maker")
                        .Text("TALB", Id3Encoding::Utf8, u"Set")
                        .Build();
        Bytes file = mp2 ? Concat({tag, *encoded}) : *encoded;
        auto result = ReadTags(mp2 ? u"t.mp2" : u"t.mp3", file);
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->Title(), u"Tone");
        EXPECT_EQ(result->Artist(), u"Maker");
        EXPECT_EQ(result->Album(), u"Set");
        EXPECT_EQ(result->info.sampleRateHz, c.sampleRate);
        EXPECT_EQ(result->info.channels, c.channels);
        EXPECT_EQ(result->info.variableBitRate, c.vbr);
        if (c.bitRate) {
            EXPECT_EQ(result->info.bitRateBps, c.bitRate);
        }
        // One second of tolerance covers the dropped fraction and the padding that encoders add
        // around the 4 s tone.
        EXPECT_NEAR(double(result->info.durationSec), c.duration, 1.0);
    }
}

}  // namespace
