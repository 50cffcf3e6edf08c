// APE tags and the headers of the smaller formats, for the tests.
#include "support/ape_writer.h"

namespace tunora::testing {

// Builds APE tags and the headers of several audio formats byte by byte, so that tests can choose
// each figure a reader should report. The functions share no state: each fills its own
// ByteBuilder, appending fields in file order, and returns the bytes. Size fields are worked out
// from the data, while fields that take no parameter get fixed values. Audio, where present, is
// only filler bytes, so the results suit header parsing and not decoding.
Bytes ApeTag(const std::vector<ApeItem>& items, DWORD version, bool header) {
    ByteBuilder body;
    // The size field counts the value alone, not the key or its zero. The value has no terminator,
    // so a reader must rely on that size.
    for (const ApeItem& item : items)
        body.U32LE(std::uint32_t(item.value.size())).U32LE(0).Ascii(item.key).U8(0).Append(item.value);
    // The tag size covers the items and the 32-byte footer but not the header. One item with key
    // "Title" and a 5-byte value takes 8 + 5 + 1 + 5 = 19 bytes, giving 51 with or without a
    // header.
    std::uint32_t tagBytes = std::uint32_t(body.Size() + 32);
    auto frame = [&](ByteBuilder& out, bool isHeader) {
        // Bit 31 says the tag has a header and is set in both header and footer; bit 29 marks the
        // header itself.
        DWORD flags = (header ? 1u << 31 : 0) | (isHeader ? 1u << 29 : 0);
        out.Ascii("APETAGEX").U32LE(version).U32LE(tagBytes).U32LE(std::uint32_t(items.size()));
        out.U32LE(flags).Fill(8, 0);
    };
    ByteBuilder out;
    if (header)
        frame(out, true);
    out.Append(body.Get());
    frame(out, false);
    return out.Take();
}

Bytes ApeCover(std::string_view description, std::span<const BYTE> image) {
    ByteBuilder out;
    out.Ascii(description).U8(0).Append(image);
    return out.Take();
}

Bytes MacHeader(WORD version, WORD channels, DWORD rate, DWORD blocksPerFrame,
                DWORD finalFrameBlocks, DWORD totalFrames) {
    ByteBuilder out;
    // The 52 is the length of this descriptor, through the 16 filler bytes, and 24 that of the
    // header after it. Both must change if fields are added.
    out.Ascii("MAC ").U16LE(version).U16LE(0).U32LE(52).U32LE(24);
    out.U32LE(0).U32LE(0).U32LE(1000).U32LE(0).U32LE(0).Fill(16, 0x3C);
    out.U16LE(2000).U16LE(0).U32LE(blocksPerFrame).U32LE(finalFrameBlocks).U32LE(totalFrames);
    out.U16LE(16).U16LE(channels).U32LE(rate);
    return out.Take();
}

Bytes OldMacHeader(WORD version, WORD compression, WORD channels, DWORD rate, DWORD totalFrames,
                   DWORD finalFrameBlocks) {
    ByteBuilder out;
    out.Ascii("MAC ").U16LE(version).U16LE(compression).U16LE(0).U16LE(channels).U32LE(rate);
    out.U32LE(0).U32LE(0).U32LE(totalFrames).U32LE(finalFrameBlocks);
    return out.Take();
}

Bytes WavPackBlock(DWORD totalSamples, DWORD blockIndex, DWORD blockSamples, DWORD flags,
                   size_t dataBytes) {
    ByteBuilder out;
    // The block size leaves out the id and the size field itself, hence 24 and not 32: 100 data
    // bytes give 124 in a block of 132.
    out.Ascii("wvpk").U32LE(std::uint32_t(24 + dataBytes)).U16LE(0x410).U8(0).U8(0);
    out.U32LE(totalSamples).U32LE(blockIndex).U32LE(blockSamples).U32LE(flags).U32LE(0);
    out.Fill(dataBytes, 0x5B);
    return out.Take();
}

DWORD WavPackFlags(int bytesPerSample, bool mono, int bitsPerSample, int rateIndex, bool initial,
                   bool final) {
    // Two bytes per sample, stereo, 16 bits, rate index 9, first and last block give 0x04BC1801.
    // Values are not masked, so more than 4 bytes or 32 bits per sample would spill into
    // neighbouring flags.
    return DWORD(bytesPerSample - 1) | (mono ? 4u : 0) | (initial ? 1u << 11 : 0) |
           (final ? 1u << 12 : 0) | (DWORD(bitsPerSample - 1) << 18) | (DWORD(rateIndex) << 23);
}

Bytes MpcHeader(int version, DWORD frames, int rateIndex, bool gapless, DWORD lastFrameSamples) {
    ByteBuilder out;
    out.Ascii("MP+").U8(version).U32LE(frames);
    out.U16LE(0).U8(rateIndex).U8(0);                          // bytes 8..11
    out.U32LE(0).U16LE(0);                                      // bytes 12..17
    out.U8(0);                                                  // byte 18
    // The last frame's sample count has 11 bits split over two bytes: 1000 (0x3E8) with gapless
    // set gives 0xBE here and 0x80 in the next. Counts above 2047 lose their high bits.
    out.U8((gapless ? 0x80 : 0) | ((lastFrameSamples >> 4) & 0x7F));  // byte 19
    out.U8((lastFrameSamples & 0x0F) << 4);                     // byte 20
    out.Fill(11, 0);
    return out.Take();
}

Bytes TtaHeader(WORD channels, WORD bits, DWORD rate, DWORD samples) {
    ByteBuilder out;
    out.Ascii("TTA1").U16LE(1).U16LE(channels).U16LE(bits).U32LE(rate).U32LE(samples);
    out.U32LE(0);  // CRC
    return out.Take();
}

Bytes WavFile(WORD formatTag, WORD channels, DWORD rate, DWORD averageBytesPerSecond,
              const std::vector<RiffChunk>& chunksBeforeFormat, size_t dataBytes) {
    ByteBuilder body;
    body.Ascii("WAVE");
    for (const RiffChunk& chunk : chunksBeforeFormat) {
        body.Ascii(chunk.id).U32LE(std::uint32_t(chunk.data.size())).Append(chunk.data);
        // The pad byte is not counted in the chunk's own size but is counted in the RIFF size: 3
        // bytes of data are stored as size 3 and occupy 12 bytes with the chunk header.
        if (chunk.data.size() & 1)
            body.U8(0);
    }
    body.Ascii("fmt ").U32LE(16).U16LE(formatTag).U16LE(channels).U32LE(rate);
    body.U32LE(averageBytesPerSecond).U16LE(4).U16LE(16);
    body.Ascii("data").U32LE(std::uint32_t(dataBytes)).Fill(dataBytes, 0);
    ByteBuilder out;
    out.Ascii("RIFF").U32LE(std::uint32_t(body.Size())).Append(body.Get());
    return out.Take();
}

}  // namespace tunora::testing
