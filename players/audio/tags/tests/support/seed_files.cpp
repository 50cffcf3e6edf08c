// The seed files, format by format. Audio is a few frames of the smallest kind so each file
// stays within a few hundred bytes.
#include "support/seed_files.h"

#include "support/ape_writer.h"
#include "support/asf_writer.h"
#include "support/id3_writer.h"
#include "support/lyrics_writer.h"
#include "support/mp4_writer.h"
#include "support/vorbis_writer.h"

namespace tunora::testing {
namespace {

// MPEG-2 Layer III at 8 kbit/s and 24 kHz: 24-byte frames.
constexpr MpegStream kTinyStream{2, 1, 1, 1, 3};

void AddMpegSeeds(std::vector<SeedFile>& seeds) {
    // FF E0 inside makes unsynchronisation insert a byte: the 7 bytes become 8 in the 2.4 tag
    // below.
    const Bytes image = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0xFF, 0xD9};
    Bytes v23 = Id3v2Writer(3)
                    .Text("TIT2", Id3Encoding::Utf16Bom, u"Title")
                    .Text("TPE1", Id3Encoding::Ansi, u"Artist")
                    .Text("TCON", Id3Encoding::Ansi, u"(17)")
                    .Frame("APIC", Id3PictureData(false, Id3Encoding::Ansi, "image/jpeg", 3,
                                                  u"d", image))
                    .Build();
    // The ID3v1 tag must come last, as readers look for it in the final 128 bytes. Its texts
    // differ from the ID3v2 ones, so a result shows which tag it came from.
    seeds.push_back({"mp3", "v23_v1.mp3",
                     Concat({v23, MpegFrames(kTinyStream, 6), Id3v1Tag("T", "A", "B", 8)})});
    // Unsynchronised comes before the frames because Frame checks it as each one is added.
    Bytes v24 = Id3v2Writer(4)
                    .Unsynchronised()
                    .ExtendedHeader(0)
                    .Text("TALB", Id3Encoding::Utf8, u"Album \U0001D11E")
                    .Frame("APIC", Id3PictureData(false, Id3Encoding::Utf16BE, "image/png", 4,
                                                  u"", image))
                    .Footer()
                    .Build();
    // The Xing frame uses bit rate index 8, which gives 192 bytes; a 24-byte frame of kTinyStream
    // could not hold the header. Its counts, 10 frames and 300 bytes, are fixed values and are not
    // computed from the frames that follow.
    seeds.push_back({"mp3", "v24_unsync_xing.mp3",
                     Concat({v24, XingFrame(MpegStream{2, 1, 8, 1, 3}, 10, 300),
                             MpegFrames(kTinyStream, 4)})});
    Bytes v22 = Id3v2Writer(2)
                    .Text("TT2", Id3Encoding::Ansi, u"Old")
                    .Frame("PIC", Id3PictureData(true, Id3Encoding::Ansi, "JPG", 0, u"", image))
                    .Build();
    // Seven bytes that are no frame header lie between tag and audio, so the first frame has to be
    // searched for.
    seeds.push_back({"mp3", "v22.mp3", Concat({v22, Bytes(7, 0x33), MpegFrames(kTinyStream, 5)})});
}

void AddAsfSeeds(std::vector<SeedFile>& seeds) {
    AsfWriter asf;
    // The play duration is 3 s in 100 ns units and includes the preroll of 1000 ms, which leaves 2
    // s of sound.
    asf.FileProperties(4, 30'000'000, 1000)
        .Stream(kAsfAudioMedia, 0x161, 2, 44100, 16000)
        .ContentDescription(AsfText(u"Title"), AsfText(u"Author"))
        .ExtendedContent({{u"WM/AlbumTitle", 0, AsfText(u"Album")},
                          {u"WM/Genre", 0, AsfText(u"Pop")}})
        .Branding(2, Bytes{0xFF, 0xD8, 0xFF, 0xD9});
    seeds.push_back({"wma", "tagged.wma", asf.Build()});
}

void AddMp4Seeds(std::vector<SeedFile>& seeds) {
    M4aLayout layout;
    // 10 * 1024 + 300 is 10540 units, about 0.24 s at the default time scale of 44100.
    layout.timeToSample = {{10, 1024}, {1, 300}};
    layout.sampleSizes = {9, 9, 9};
    // Equals the sum of the sample sizes, 3 * 9; change them together.
    layout.mediaDataBytes = 27;
    // The escape ends after A9 because n is not a hex digit. The gnre value is the ID3v1 genre
    // number plus one, so 18 means 17. The covr item holds two values and so gets two data boxes.
    layout.items = Concat({Mp4Item("\xA9nam", 1, {AsciiBytes("Title")}),
                           Mp4Item("gnre", 0, {Bytes{0, 18}}),
                           Mp4Item("covr", 13, {Bytes{0xFF, 0xD8}, Bytes{0x89, 'P'}})});
    seeds.push_back({"m4a", "moov_first.m4a", M4aFile(layout)});
    // The second file keeps the items and tables and changes only the box order and the sample
    // entry.
    layout.mediaDataFirst = true;
    layout.format = "alac";
    seeds.push_back({"m4a", "mdat_first.m4a", M4aFile(layout)});
}

void AddVorbisSeeds(std::vector<SeedFile>& seeds) {
    // Vorbis field names ignore case, and the lower-case "artist" exercises that.
    std::vector<std::string> comments = {"TITLE=Title", "artist=Artist", "ALBUM=Album",
                                         "GENRE=Genre"};
    // The numbers are FLAC block types: stream information, which the format wants first, then
    // comments, picture and padding.
    seeds.push_back({"flac", "tagged.flac",
                     FlacFile({{0, FlacStreamInfo(44100, 2, 441000)},
                               {4, VorbisComments("v", comments)},
                               {6, FlacPicture(3, "image/jpeg", Bytes{0xFF, 0xD8, 0xFF, 0xD9})},
                               {1, Bytes(8, 0)}})});
    // Pages of at most 40 bytes, so the comment packet spans pages.
    seeds.push_back({"ogg", "spanning.ogg",
                     OggPages(7, {VorbisIdentification(2, 44100, 96000),
                                  VorbisCommentPacket(comments), Bytes(20, 1)},
                              40)});
}

void AddApeFamilySeeds(std::vector<SeedFile>& seeds) {
    // Shared by the ape, wv and mpc files below.
    Bytes tag = ApeTag({{"Title", AsciiBytes("Title")},
                        {"Artist", AsciiBytes("Artist")},
                        {"Cover Art (front)", ApeCover("c", Bytes{0xFF, 0xD8, 0xFF, 0xD9})}});
    Bytes id3v1 = Id3v1Tag("T", "A", "B", 1);
    seeds.push_back({"ape", "new.ape",
                     Concat({MacHeader(3990, 2, 44100, 294912, 1000, 10), Bytes(16, 0), tag})});
    // The APE tag stands before the ID3v1 tag, so a reader that looks only at the very end of the
    // file misses it.
    seeds.push_back({"ape", "old_id3v1.ape",
                     Concat({OldMacHeader(3970, 2000, 2, 44100, 10, 1000), tag, id3v1})});
    DWORD first = WavPackFlags(2, false, 16, 9, true, false);
    DWORD second = WavPackFlags(2, false, 16, 9, false, true);
    // All ones is WavPack's mark for an unknown total, in contrast to the 4410 of the next file.
    seeds.push_back({"wv", "unknown_total.wv",
                     Concat({WavPackBlock(0xFFFFFFFF, 0, 4410, first, 8),
                             WavPackBlock(0xFFFFFFFF, 0, 4410, second, 8), tag})});
    seeds.push_back({"wv", "known_total.wv",
                     Concat({WavPackBlock(4410, 0, 4410, WavPackFlags(2, true, 16, 9), 8), tag})});
    seeds.push_back({"mpc", "sv7.mpc", Concat({MpcHeader(7, 10, 0, true, 100), Bytes(8, 0), tag})});
    Bytes id3 = Id3v2Writer(3).Text("TIT2", Id3Encoding::Ansi, u"T").Build();
    // The ID3v2 tag in front moves the TTA header away from offset 0.
    seeds.push_back({"tta", "tagged.tta", Concat({id3, TtaHeader(2, 16, 44100, 4410), id3v1})});
    // The LIST content has an odd length, and RIFF chunks start at even offsets, so readers must
    // allow for a pad byte.
    seeds.push_back({"wav", "odd_chunk.wav", WavFile(1, 2, 44100, 176400, {{"LIST", Bytes(3, 'x')}}, 8)});
    // Format tag 17 is IMA ADPCM, against plain PCM, tag 1, in the file before.
    seeds.push_back({"wav", "ima.wav", WavFile(17, 1, 22050, 11100, {}, 8)});
}

void AddLyricsSeeds(std::vector<SeedFile>& seeds) {
    // Times are in 10 ms units, so the lines start at 1, 2 and 3 s. The last text is one character
    // outside the 16-bit range: a surrogate pair in UTF-16 and four bytes in UTF-8.
    std::vector<LyricsLine> lines = {{100, u"One"}, {200, u"  Two"}, {300, u"\U0001D11E"}};
    // The bias is added to each stamp, so 150, 250 and 350 are stored.
    Bytes utf16 = LyricsBlock(lines, {.timeBias = 50});
    seeds.push_back({"lyrics", "uslt.mp3",
                     Concat({Id3v2Writer(4).Frame("USLT", UsltFrameData(utf16)).Build(),
                             MpegFrames(kTinyStream, 2)})});
    AsfWriter asf;
    // This file has neither file properties nor a stream object, so the lyrics must be found
    // without them.
    asf.ExtendedContent({{u"WM/Lyrics", 1, utf16}});
    seeds.push_back({"lyrics", "lyrics.wma", asf.Build()});
    Bytes utf8 = LyricsBlock(lines, {.oggForm = true});
    // The lyrics comment alone is longer than the 60-byte page limit, so its packet is spread over
    // several pages.
    seeds.push_back({"lyrics", "lyrics.ogg",
                     OggPages(3, {VorbisIdentification(1, 22050, 0),
                                  VorbisCommentPacket({"TITLE=t", OggLyricsComment(utf8)}),
                                  Bytes(4, 0)},
                              60)});
}

}  // namespace

std::vector<SeedFile> SeedFiles() {
    std::vector<SeedFile> seeds;
    // Each helper appends to the same vector, so the list keeps the order of these calls.
    AddMpegSeeds(seeds);
    AddAsfSeeds(seeds);
    AddMp4Seeds(seeds);
    AddVorbisSeeds(seeds);
    AddApeFamilySeeds(seeds);
    AddLyricsSeeds(seeds);
    return seeds;
}

}  // namespace tunora::testing
