// The APE tag and the Monkey's Audio, WavPack, Musepack, TTA and WAV readers, over files of our
// writers and of the ffmpeg tool.
#include "support/ape_writer.h"
#include "support/encoded_media.h"
#include "support/id3_writer.h"
#include "support/read_tags.h"

#include <gtest/gtest.h>

namespace {

using namespace tunora::testing;
using tunora::MediaKind;

// 10 frames of 73728 x 4 blocks, the last of 1000, at 44100 Hz: (1000 + 9 x 294912) / 44100.
Bytes MacFile(const Bytes& tail) {
    // The header's figures give (1000 + 2654208) / 44100 = 60.2, so tests that use this file
    // expect 60 whole seconds. The 500 filler bytes stand between header and tail, which leaves
    // the tail as the end of the file, where the tag is looked for.
    return Concat({MacHeader(3990, 2, 44100, 294912, 1000, 10), Bytes(500, 0x33), tail});
}

TEST(ApeTagTest, TextsCoverArtAndWhereTheTagIsFound) {
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    // The keys are written in mixed case on purpose: "ARTIST" and "album" must fill the same
    // fields as "Artist" and "Album" in the third case. "Comment" has no field in the record and
    // must not disturb the others.
    Bytes tag = ApeTag({{"Title", AsciiBytes("Ape Title")},
                        {"ARTIST", AsciiBytes(Utf8(u"\uB178\uB798"))},
                        {"album", AsciiBytes("Album")},
                        {"Genre", AsciiBytes("Genre")},
                        {"Cover Art (front)", ApeCover("front.jpg", jpeg)},
                        {"Comment", AsciiBytes("skipped")}});
    // These texts differ from the APE ones, so the expectations below also prove that the APE tag
    // wins when a file carries both, whichever of the two comes last.
    Bytes id3v1 = Id3v1Tag("Id3 Title", "Id3 Artist", "Id3 Album", 8);
    struct Case {
        const char* name;
        Bytes tail;
    };
    const Case kCases[] = {
        {"APE tag ends the file", Concat({id3v1, tag})},
        {"APE tag before an ID3v1 tag", Concat({tag, id3v1})},
        {"APE tag without a header", ApeTag({{"Title", AsciiBytes("Ape Title")},
                                             {"Artist", AsciiBytes(Utf8(u"\uB178\uB798"))},
                                             {"Album", AsciiBytes("Album")},
                                             {"Genre", AsciiBytes("Genre")},
                                             {"Cover Art (front)", ApeCover("", jpeg)}},
                                            1000, false)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = ReadTags(u"a.ape", MacFile(c.tail));
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->info.kind, MediaKind::Ape);
        EXPECT_EQ(result->Title(), u"Ape Title");
        EXPECT_EQ(result->Artist(), u"\uB178\uB798");
        EXPECT_EQ(result->Album(), u"Album");
        EXPECT_EQ(result->Genre(), u"Genre");
        // An assertion that stops the test, because the lines after it index the first picture and
        // would read through a null array if there were none.
        ASSERT_EQ(result->info.pictureCount, 1u);
        EXPECT_EQ(result->Picture(0), jpeg);
        // For APE covers the type is the number of pictures collected before this one, so the
        // first has 0.
        EXPECT_EQ(result->info.pictures[0].type, 0u);
        EXPECT_EQ(result->info.durationSec, 60u);
    }
}

TEST(ApeTagTest, DamagedTagsAreNotRead) {
    Bytes tag = ApeTag({{"Title", AsciiBytes("T")}, {"Cover Art (front)", ApeCover("d", Bytes{1, 2})}},
                       2000, false);
    // Built without a header, the tag is its items followed by the 32-byte footer. The cases patch
    // footer fields by offset: version at 8, size at 12, item count at 16, flags at 20. Offset 0
    // of the tag is the value length of the first item.
    const size_t footer = tag.size() - 32;
    struct Case {
        const char* name;
        size_t offset;
        DWORD value;
        bool tagRead;
    };
    // The values sit close to the limits they break: 2001 is one above version 2000, 31 one below
    // the 32 bytes of a footer, and 65537 is 65536 + 1. The last case leaves the footer intact, so
    // the tag itself is accepted and only its first item is bad.
    const Case kCases[] = {
        {"version above 2000", footer + 8, 2001, false},
        {"tag larger than 16 MiB", footer + 12, 16 * 1024 * 1024 + 33, false},
        {"tag larger than the file", footer + 12, 1000000, false},
        {"tag smaller than its footer", footer + 12, 31, false},
        {"too many items", footer + 16, 65537, false},
        {"the footer is a header", footer + 20, 1u << 29, false},
        {"a value longer than the items", 0, 0xFFFFFFF0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = tag;
        // Stores the value in little-endian order, as the tag's fields are: 2001 (0x7D1) becomes
        // D1 07 00 00.
        for (int i = 0; i < 4; ++i)
            damaged[c.offset + i] = static_cast<BYTE>(c.value >> (8 * i));
        auto result = ReadTags(u"a.ape", MacFile(damaged));
        // The result says whether the tag was accepted, not whether it gave any text. An overlong
        // value ends the reading of items, so the valid cover behind it is not collected either,
        // and title and picture count stay empty in every case.
        EXPECT_EQ(result->ok, c.tagRead);
        EXPECT_EQ(result->Title(), u"");
        EXPECT_EQ(result->info.pictureCount, 0u);
    }
}

TEST(ApeTagReaderTest, MonkeysAudioHeaders) {
    struct Case {
        const char* name;
        Bytes header;
        DWORD channels, rate, duration;
    };
    // Blocks per frame depend on the version, and for 3810 also on the second argument. With 10
    // frames at 8000 Hz and an empty last one, 4000 gives 9 x 73728 / 8000 = 82.9 seconds and 2000
    // gives 9 x 9216 / 8000 = 10.4; both are cut to whole seconds. The 3920 case gives (7299072 +
    // 50) / 22050 = 331. A frame count of 0 leaves channels and rate at 0 too, although the header
    // names them.
    const Case kCases[] = {
        {"3990", MacHeader(3990, 2, 44100, 294912, 1000, 10), 2, 44100, 60},
        {"3970, old layout", OldMacHeader(3970, 2000, 2, 44100, 10, 1000), 2, 44100, 60},
        {"3920", OldMacHeader(3920, 2000, 1, 22050, 100, 50), 1, 22050, 331},  // 99 x 73728
        {"3810 extra high", OldMacHeader(3810, 4000, 2, 8000, 10, 0), 2, 8000, 82},
        {"3810", OldMacHeader(3810, 2000, 2, 8000, 10, 0), 2, 8000, 10},  // 9 x 9216
        {"no frames", OldMacHeader(3970, 2000, 2, 44100, 0, 0), 0, 0, 0},
        {"descriptor not 52 bytes",
         [] {
             Bytes h = MacHeader(3990, 2, 44100, 294912, 1000, 10);
             // Byte 8 begins the descriptor's length, so this turns 52 into 60 and the header must
             // be refused.
             h[8] = 60;
             return h;
         }(),
         0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes file = Concat({c.header, Bytes(1000, 0)});
        auto result = ReadTags(u"a.ape", file);
        // Without an APE tag: not read as its format, yet the figures are there.
        EXPECT_FALSE(result->ok);
        EXPECT_EQ(result->info.kind, MediaKind::None);
        EXPECT_EQ(result->info.channels, c.channels);
        EXPECT_EQ(result->info.sampleRateHz, c.rate);
        EXPECT_EQ(result->info.durationSec, c.duration);
        // The bit rate is taken over the whole file, header included, with integer division. The
        // condition keeps the test from dividing by zero and demands a rate of 0 when there is no
        // duration.
        EXPECT_EQ(result->info.bitRateBps, c.duration ? file.size() * 8 / c.duration : 0);
    }
    // Behind an ID3v2 tag.
    Bytes id3 = Id3v2Writer(3).Text("TIT2", Id3Encoding::Ansi, u"Id3").Build();
    // With no APE tag at the end, the title has to come from the ID3v2 tag, and the audio header
    // has to be looked for behind that tag rather than at byte 0.
    auto tagged = ReadTags(u"a.ape", Concat({id3, MacFile({})}));
    EXPECT_EQ(tagged->Title(), u"Id3");
    EXPECT_EQ(tagged->info.durationSec, 60u);
}

TEST(WavPackTagReaderTest, FiguresFromTheBlocks) {
    // The arguments are bytes per sample, mono, bits per sample and the index of the sample rate:
    // 9 stands for 44100 Hz, 5 for 16000, and 15 for a rate the flags do not name.
    DWORD stereo16 = WavPackFlags(2, false, 16, 9);  // 44100 Hz
    DWORD mono8 = WavPackFlags(1, true, 8, 5);       // 16000 Hz
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
        DWORD channels, rate, duration;
    };
    // The two blocks hold only 22050 samples each, one second together. The expected 10 seconds
    // can therefore come only from the total in the block header, 441000 / 44100.
    Bytes known = Concat({WavPackBlock(441000, 0, 22050, stereo16, 1000),
                          WavPackBlock(441000, 22050, 22050, stereo16, 1000)});
    // Unknown total: each frame of four channels is two blocks; only the first counts samples.
    DWORD first = WavPackFlags(2, false, 16, 9, true, false);
    DWORD second = WavPackFlags(2, false, 16, 9, false, true);
    Bytes summed;
    // Ten frames of 44100 samples make 441000, or 10 seconds; counting the second block of each
    // frame as well would give 20. The junk forces the reader to search for the next block instead
    // of trusting that blocks touch.
    for (int i = 0; i < 10; ++i)
        summed = Concat({summed, WavPackBlock(0xFFFFFFFF, i * 44100, 44100, first, 500),
                         Bytes(3, 0x77),  // junk between blocks
                         WavPackBlock(0xFFFFFFFF, i * 44100, 44100, second, 500)});
    // The 24-bit and float files return false but still report channels, rate and duration. An
    // unknown rate is no failure: rate and duration stay 0, as there is nothing to divide by.
    const Case kCases[] = {
        {"known total", known, true, 2, 44100, 10},
        {"unknown total", summed, true, 2, 44100, 10},
        {"mono 8-bit", WavPackBlock(160000, 0, 160000, mono8, 10), true, 1, 16000, 10},
        {"24-bit", WavPackBlock(441000, 0, 441000, WavPackFlags(3, false, 24, 9), 10), false, 2,
         44100, 10},
        {"32-bit float", WavPackBlock(441000, 0, 441000, WavPackFlags(4, false, 32, 9), 10),
         false, 2, 44100, 10},
        {"unknown rate", WavPackBlock(441000, 0, 441000, WavPackFlags(2, false, 16, 15), 10),
         true, 2, 0, 0},
        {"no block", Bytes(3000, 0x76), false, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = ReadTags(u"a.wv", c.file);
        EXPECT_EQ(result->ok, c.ok);
        // Expected in every case, even for a file without a block, so here the kind alone does not
        // tell that the file was read; the result does.
        EXPECT_EQ(result->info.kind, MediaKind::WavPack);
        EXPECT_EQ(result->info.channels, c.channels);
        EXPECT_EQ(result->info.sampleRateHz, c.rate);
        EXPECT_EQ(result->info.durationSec, c.duration);
    }
    auto result = ReadTags(u"a.wv", summed);
    // A block's size field leaves out the first 8 bytes of its 32-byte header, so each block
    // counts 24 + 500 bytes. Twenty blocks give 10480; the junk between them is not counted.
    EXPECT_EQ(result->info.byteCount, 20u * (24 + 500));  // the block sizes summed
}

TEST(MpcTagReaderTest, StreamVersion7AndOthers) {
    struct Case {
        const char* name;
        Bytes header;
        bool ok;
        DWORD rate;
        std::uint64_t samples;  // 0: the bit rate is given below
        DWORD bitRate;
    };
    // A frame holds 1152 samples. Without the gapless flag 1000 frames count as 1152000 - 481 =
    // 1151519; with it the last frame counts by its own length, 999 x 1152 + 100 = 1150948, and a
    // length of 0 means a full frame. Where samples is 0 the last column is expected as it stands,
    // 262000 for stream version 6.
    const Case kCases[] = {
        {"1000 frames", MpcHeader(7, 1000, 0), true, 44100, 1151519, 0},
        {"gapless, 100 samples in the last frame", MpcHeader(7, 1000, 1, true, 100), true, 48000,
         999 * 1152 + 100, 0},
        {"gapless, 0 counts as a full frame", MpcHeader(7, 1000, 3, true, 0), true, 32000,
         1152000, 0},
        {"no frames", MpcHeader(7, 0, 0), true, 44100, 0, 0},
        {"stream version 6", MpcHeader(6, 1000, 0), true, 44100, 0, (6 + 256) * 1000},
        {"stream version 8", MpcHeader(8, 1000, 0), false, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes tag = ApeTag({{"Title", AsciiBytes("Mpc")}});
        Bytes file = Concat({c.header, Bytes(5000, 0x44), tag});
        auto result = ReadTags(u"a.mpc", file);
        EXPECT_EQ(result->ok, c.ok);
        EXPECT_EQ(result->info.kind, c.ok ? MediaKind::Musepack : MediaKind::None);
        EXPECT_EQ(result->Title(), u"Mpc");  // the APE tag is read in every case
        EXPECT_EQ(result->info.sampleRateHz, c.rate);
        // The reader gives no duration for this format, so 0 is expected even where the sample
        // count is known.
        EXPECT_EQ(result->info.durationSec, 0u);
        // The size is that of the whole file, APE tag included, times 8 bits and the sample rate,
        // divided by the samples and cut to a whole number.
        DWORD expected = c.samples ? DWORD(file.size() * c.rate * 8 / c.samples) : c.bitRate;
        EXPECT_EQ(result->info.bitRateBps, expected);
    }
}

TEST(TtaTagReaderTest, HeaderBehindTheId3Tag) {
    Bytes id3 = Id3v2Writer(4).Text("TIT2", Id3Encoding::Utf8, u"Tta").Build();
    Bytes file = Concat({id3, TtaHeader(2, 16, 44100, 441000), Bytes(2000, 0)});
    auto result = ReadTags(u"a.tta", file);
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->info.kind, MediaKind::Tta);
    EXPECT_EQ(result->Title(), u"Tta");
    EXPECT_EQ(result->info.channels, 2u);
    EXPECT_EQ(result->info.durationSec, 10u);
    // The ID3 tag's bytes count towards the bit rate as well; the divisor is the duration, 441000
    // / 44100 = 10 seconds.
    EXPECT_EQ(result->info.bitRateBps, file.size() * 8 / 10);

    // A sample rate of 0 must not lead to a division: the file is still read as its format, with
    // duration and bit rate left at 0.
    auto zeroRate = ReadTags(u"a.tta", Concat({TtaHeader(2, 16, 0, 441000), Bytes(10, 0)}));
    EXPECT_TRUE(zeroRate->ok);
    EXPECT_EQ(zeroRate->info.durationSec, 0u);
    EXPECT_EQ(zeroRate->info.bitRateBps, 0u);
    EXPECT_FALSE(ReadTags(u"a.tta", Bytes(100, 0))->ok);
}

TEST(WavTagReaderTest, KindsByFormatTagAndChunksBeforeTheFormat) {
    struct Case {
        const char* name;
        WORD formatTag;
        std::vector<RiffChunk> before;
        bool ok;
        MediaKind kind;
    };
    // The 7 bytes of the odd chunk take up 8 in the file. A reader that skips only 7 lands one
    // byte early, takes the next chunk's id from the wrong place and never reaches the format.
    const Case kCases[] = {
        {"PCM", 1, {}, true, MediaKind::WavPcm},
        {"Microsoft ADPCM", 2, {}, true, MediaKind::WavMsAdpcm},
        {"IMA ADPCM", 17, {}, true, MediaKind::WavImaAdpcm},
        {"floating point", 3, {}, false, MediaKind::None},
        {"extensible", 0xFFFE, {}, false, MediaKind::None},
        // An odd-sized chunk is followed by its pad byte.
        {"after an odd chunk", 1, {{"LIST", Bytes(7, 'x')}, {"junk", Bytes(2, 0)}}, true,
         MediaKind::WavPcm},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The byte rate is 44100 x 2 channels x 2 bytes = 176400, which gives 1411200 bits per
        // second; twice that many data bytes give the 2 seconds expected below.
        Bytes file = WavFile(c.formatTag, 2, 44100, 176400, c.before, 176400 * 2);
        auto result = ReadTags(u"a.wav", file);
        EXPECT_EQ(result->ok, c.ok);
        EXPECT_EQ(result->info.kind, c.kind);
        if (c.ok) {
            EXPECT_EQ(result->info.channels, 2u);
            EXPECT_EQ(result->info.sampleRateHz, 44100u);
            EXPECT_EQ(result->info.bitRateBps, 1411200u);
            EXPECT_EQ(result->info.durationSec, 2u);
        }
    }
    Bytes noFormat = WavFile(1, 2, 44100, 176400, {}, 0);
    // The first chunk starts at byte 12, behind "RIFF", the size and "WAVE". Renaming it leaves a
    // file with no format chunk.
    noFormat[12] = 'x';  // the "fmt " chunk's id
    EXPECT_FALSE(ReadTags(u"a.wav", noFormat)->ok);
    Bytes hugeChunk = WavFile(1, 2, 44100, 176400, {{"LIST", Bytes(4, 0)}}, 0);
    // Sets the size of the "LIST" chunk to 0xFFFFFFFF. Added to its data offset of 20 in 32 bits,
    // that would wrap round to 19, back inside the file; the reader has to fail instead.
    hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF;
    EXPECT_FALSE(ReadTags(u"a.wav", hugeChunk)->ok);
}

TEST(ApeFamilyReadersTest, FilesEncodedByFfmpeg) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* name;
        const char* options;
        const char* extension;
        const char16_t* fileName;
        MediaKind kind;
        bool tags;
        // The WAV duration comes from the header's average byte rate, which the tool's ADPCM
        // encoders do not fill with the stream's real rate.
        bool duration;
    };
    // Each case passes the title and artist to the tool, but they are checked only where tags is
    // set. The fileName's extension selects the reader under test.
    const Case kCases[] = {
        {"wavpack", "-c:a wavpack -sample_fmt s16p", "wv", u"t.wv", MediaKind::WavPack, true,
         true},
        {"tta", "-c:a tta -sample_fmt s16", "tta", u"t.tta", MediaKind::Tta, false, true},
        {"wav pcm", "-c:a pcm_s16le", "wav", u"t.wav", MediaKind::WavPcm, false, true},
        {"wav ms adpcm", "-c:a adpcm_ms", "wav", u"t.wav", MediaKind::WavMsAdpcm, false, false},
        {"wav ima adpcm", "-c:a adpcm_ima_wav", "wav", u"t.wav", MediaKind::WavImaAdpcm, false,
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto file = EncodeTone(4.0,
                               std::string("-ac 2 ") + c.options +
                                   " -metadata title=Tone -metadata artist=Maker",
                               c.extension);
        // Stops the test when encoding fails, since the next line dereferences the result.
        ASSERT_TRUE(file);
        auto result = ReadTags(c.fileName, *file);
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->info.kind, c.kind);
        EXPECT_EQ(result->info.channels, 2u);
        EXPECT_EQ(result->info.sampleRateHz, 44100u);
        if (c.duration) {
            // The field holds whole seconds, so anything from 3 to 5 passes for the 4-second tone.
            EXPECT_NEAR(double(result->info.durationSec), 4, 1);
        }
        if (c.tags) {
            EXPECT_EQ(result->Title(), u"Tone");
            EXPECT_EQ(result->Artist(), u"Maker");
        }
    }
}

}  // namespace
