// Writes MP4 audio files for the tests: boxes by hand, and a whole M4A file whose parts a test
// can change (brand, box order, tables, tracks, items).
#pragma once

#include "support/byte_builder.h"

#include <string>
#include <utility>

namespace tunora::testing {

// A box: 32-bit size, type, content.
Bytes Mp4Box(std::string_view type, std::span<const BYTE> content);
// An item of the user data ("\xA9nam", "covr", ...) with one "data" box per value.
Bytes Mp4Item(std::string_view type, DWORD typeIndicator,
              std::initializer_list<std::span<const BYTE>> values);

struct M4aLayout {
    std::string brand = "M4A ";
    bool mediaDataFirst = false;        // ftyp, mdat, moov instead of ftyp, moov, mdat
    std::string format = "mp4a";        // the sample entry
    WORD channels = 2;
    WORD sampleRate = 44100;
    DWORD timeScale = 44100;            // of the media header
    std::vector<std::pair<DWORD, DWORD>> timeToSample = {{1000, 1024}};
    std::vector<DWORD> sampleSizes = {300, 310, 290};
    bool soundHeader = true;            // false: a video media header in its place
    Bytes items;                        // the ilst content (Mp4Item results)
    size_t mediaDataBytes = 1000;
};

Bytes M4aFile(const M4aLayout& layout);

}  // namespace tunora::testing
