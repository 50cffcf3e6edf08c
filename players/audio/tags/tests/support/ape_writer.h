// Writes APE tags and the headers of Monkey's Audio, WavPack, Musepack, TTA and WAV files for
// the tests.
#pragma once

#include "support/byte_builder.h"

#include <string>
#include <vector>

namespace tunora::testing {

struct ApeItem {
    std::string key;
    Bytes value;
};
// An APE tag: optional header, items, footer.
Bytes ApeTag(const std::vector<ApeItem>& items, DWORD version = 2000, bool header = true);
// A "Cover Art (front)" value: description, zero, image.
Bytes ApeCover(std::string_view description, std::span<const BYTE> image);

// Monkey's Audio headers: descriptor and header (version 3980 and later), or the old header.
Bytes MacHeader(WORD version, WORD channels, DWORD rate, DWORD blocksPerFrame,
                DWORD finalFrameBlocks, DWORD totalFrames);
Bytes OldMacHeader(WORD version, WORD compression, WORD channels, DWORD rate, DWORD totalFrames,
                   DWORD finalFrameBlocks);

// One WavPack block with dataBytes of audio after its 32-byte header.
Bytes WavPackBlock(DWORD totalSamples, DWORD blockIndex, DWORD blockSamples, DWORD flags,
                   size_t dataBytes);
// Block flags: bytes per sample, mono, first/last block of a frame, bits per sample, rate index.
DWORD WavPackFlags(int bytesPerSample, bool mono, int bitsPerSample, int rateIndex,
                   bool initial = true, bool final = true);

// A Musepack stream-version 7 header (32 bytes).
Bytes MpcHeader(int version, DWORD frames, int rateIndex, bool gapless = false,
                DWORD lastFrameSamples = 0);

// A TTA1 header (18 bytes).
Bytes TtaHeader(WORD channels, WORD bits, DWORD rate, DWORD samples);

struct RiffChunk {
    std::string id;
    Bytes data;
};
// "RIFF", "WAVE", the chunks (each padded to an even size), then "fmt " and "data".
Bytes WavFile(WORD formatTag, WORD channels, DWORD rate, DWORD averageBytesPerSecond,
              const std::vector<RiffChunk>& chunksBeforeFormat, size_t dataBytes);

}  // namespace tunora::testing
