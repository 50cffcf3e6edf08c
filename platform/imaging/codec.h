// The decoders of the component, one per file format, each behind the same three functions:
// does the file start like this format, what are its facts, and its pixels at a size at least
// as large as a box (the JPEG decoder shrinks in the DCT; the others decode at their own size).
#pragma once

#include "picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace nemar::imaging {

using Bytes = std::span<const std::uint8_t>;

struct Codec {
    const char* name;
    bool (*matches)(Bytes file);
    std::optional<SourceFacts> (*readFacts)(Bytes file);
    // boxWidth/boxHeight 0: the picture's own size. Never smaller than the box, never larger
    // than the picture.
    std::optional<Picture> (*decode)(Bytes file, UINT boxWidth, UINT boxHeight);
    // The picture at exactly width x height, the same pixels as decode followed by Resample,
    // made without holding the decoded picture whole; null where the format has no such path.
    std::optional<Picture> (*decodeScaled)(Bytes file, UINT width, UINT height) = nullptr;
};

// The codec that reads a file, by its first bytes; null for none.
const Codec* FindCodec(Bytes file);

// Each format's codec.
extern const Codec kJpegCodec;
extern const Codec kPngCodec;
extern const Codec kGifCodec;
extern const Codec kBmpCodec;
extern const Codec kIconCodec;
extern const Codec kTiffCodec;
extern const Codec kPnmCodec;

}  // namespace nemar::imaging
