// Which decoder reads a file: the first whose signature the file's first bytes match.
#include "codec.h"

namespace nemar::imaging {

namespace {

const Codec* const kCodecs[] = {&kJpegCodec, &kPngCodec, &kGifCodec, &kBmpCodec,
                                &kIconCodec, &kTiffCodec, &kPnmCodec};

}  // namespace

const Codec* FindCodec(Bytes file) {
    for (const Codec* codec : kCodecs)
        if (codec->matches(file))
            return codec;
    return nullptr;
}

}  // namespace nemar::imaging
