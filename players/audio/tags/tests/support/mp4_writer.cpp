// MP4 audio files for the tests.
#include "support/mp4_writer.h"

namespace tunora::testing {
namespace {

// Builds MP4 files from the inside out: the content of a box is complete before Mp4Box puts the
// size in front, so no size needs patching later. M4aFile nests the sample table in the track, and
// the track and the tag items in moov, then places moov before or after the media data. The layout
// is handed down unchanged, and each helper takes from it the fields that it writes. FullBox adds
// the four zero bytes of version and flags that many box types begin with.
Bytes FullBox(std::string_view type, std::span<const BYTE> content) {
    return Mp4Box(type, Concat({Bytes{0, 0, 0, 0}, content}));
}

Bytes SampleDescription(const M4aLayout& l) {
    ByteBuilder entry;
    entry.Fill(6, 0).U16BE(1);              // reserved, data reference index
    entry.U16BE(0).U16BE(0).U32BE(0);       // version, revision, vendor
    entry.U16BE(l.channels).U16BE(16).U16BE(0).U16BE(0);
    // The rate is a 16.16 fixed-point number; the second field is its fraction.
    entry.U16BE(l.sampleRate).U16BE(0);
    if (l.format == "mp4a") {
        ByteBuilder esds;
        esds.U32BE(0);
        // Lengths count the nested descriptors: 25 is 3 own bytes, 2 + 17 for the decoder
        // configuration and 2 + 1 for the last one. The 17 is likewise 13 + 2 + 2. Adding a byte
        // inside means raising every length around it.
        esds.U8(3).U8(25).U16BE(1).U8(0);                      // ES descriptor
        esds.U8(4).U8(17).U8(0x40).U8(0x15).U24BE(0).U32BE(128000).U32BE(128000);
        esds.U8(5).U8(2).U8(0x12).U8(0x10);                    // AAC LC, 44100, stereo
        esds.U8(6).U8(1).U8(2);
        entry.Append(Mp4Box("esds", esds.Get()));
    } else {
        entry.Append(Mp4Box("alac", Bytes(28, 0)));
    }
    Bytes sampleEntry = Mp4Box(l.format, entry.Get());
    ByteBuilder stsd;
    stsd.U32BE(1).Append(sampleEntry);
    return FullBox("stsd", stsd.Get());
}

Bytes SampleTable(const M4aLayout& l) {
    ByteBuilder stts;
    // Each entry is a run of samples with one duration: the default 1000 samples of 1024 units at
    // 44100 per second last about 23.2 s.
    stts.U32BE(std::uint32_t(l.timeToSample.size()));
    for (auto [count, delta] : l.timeToSample)
        stts.U32BE(count).U32BE(delta);
    ByteBuilder stsz;
    // The leading zero says that there is no common sample size, so readers take the sizes from
    // the list.
    stsz.U32BE(0).U32BE(std::uint32_t(l.sampleSizes.size()));
    for (DWORD size : l.sampleSizes)
        stsz.U32BE(size);
    ByteBuilder stsc;
    // A single entry puts all samples into one chunk: first chunk 1, the sample count, description
    // 1.
    stsc.U32BE(1).U32BE(1).U32BE(std::uint32_t(l.sampleSizes.size())).U32BE(1);
    ByteBuilder stco;
    stco.U32BE(1).U32BE(0);
    return Mp4Box("stbl", Concat({SampleDescription(l), FullBox("stts", stts.Get()),
                                  FullBox("stsc", stsc.Get()), FullBox("stsz", stsz.Get()),
                                  FullBox("stco", stco.Get())}));
}

Bytes Track(const M4aLayout& l) {
    Bytes mediaHeader = l.soundHeader ? FullBox("smhd", Bytes(4, 0)) : FullBox("vmhd", Bytes(8, 0));
    Bytes dinf = Mp4Box("dinf", FullBox("dref", Bytes{0, 0, 0, 1, 0, 0, 0, 12, 'u', 'r', 'l', ' ',
                                                      0, 0, 0, 1}));
    Bytes minf = Mp4Box("minf", Concat({mediaHeader, dinf, SampleTable(l)}));
    ByteBuilder mdhd;
    // The duration is left 0, as in the zero-filled movie and track headers, so a length has to
    // come from the sample table. 0x55C4 is the packed language code "und".
    mdhd.U32BE(0).U32BE(0).U32BE(l.timeScale).U32BE(0).U16BE(0x55C4).U16BE(0);
    ByteBuilder hdlr;
    hdlr.U32BE(0).Ascii("soun").Fill(12, 0).Ascii("SoundHandler").U8(0);
    Bytes mdia = Mp4Box("mdia", Concat({FullBox("mdhd", mdhd.Get()), FullBox("hdlr", hdlr.Get()),
                                        minf}));
    return Mp4Box("trak", Concat({FullBox("tkhd", Bytes(80, 0)), mdia}));
}

}  // namespace

Bytes Mp4Box(std::string_view type, std::span<const BYTE> content) {
    ByteBuilder box;
    // The size includes the 8 header bytes, so 1000 bytes of content give 1008. The type must have
    // four characters.
    box.U32BE(std::uint32_t(8 + content.size())).Ascii(type).Append(content);
    return box.Take();
}

Bytes Mp4Item(std::string_view type, DWORD typeIndicator,
              std::initializer_list<std::span<const BYTE>> values) {
    ByteBuilder content;
    for (auto value : values) {
        ByteBuilder data;
        // The second zero is the locale. A two-byte value makes a data box of 18 bytes and an item
        // of 26.
        data.U32BE(typeIndicator).U32BE(0).Append(value);
        content.Append(Mp4Box("data", data.Get()));
    }
    return Mp4Box(type, content.Get());
}

Bytes M4aFile(const M4aLayout& l) {
    ByteBuilder ftyp;
    ftyp.Ascii(l.brand).U32BE(0).Ascii("M4A mp42isom");
    ByteBuilder metaHandler;
    metaHandler.U32BE(0).U32BE(0).Ascii("mdir").Ascii("appl").Fill(9, 0);
    Bytes meta = FullBox("meta", Concat({FullBox("hdlr", metaHandler.Get()),
                                         Mp4Box("ilst", l.items)}));
    ByteBuilder mvhd;
    mvhd.Fill(96, 0);
    Bytes moov = Mp4Box("moov", Concat({FullBox("mvhd", mvhd.Get()), Track(l),
                                        Mp4Box("udta", meta)}));
    Bytes mdat = Mp4Box("mdat", Bytes(l.mediaDataBytes, 0x5A));
    Bytes head = Mp4Box("ftyp", ftyp.Get());
    // With the media data first, a reader has to step over free and mdat by their sizes to reach
    // moov.
    return l.mediaDataFirst ? Concat({head, Mp4Box("free", Bytes(8, 0)), mdat, moov})
                            : Concat({head, moov, mdat});
}

}  // namespace tunora::testing
