// The kit's one entry point: checks the records it is handed and calls the encoder.
#include "wma_encoder.h"

#include <wma_encoder_kit.h>

#include <new>

using wmaenc::WmaEncoder;

namespace {

// Leaves `*handle` untouched on each failing path, so the caller finds a new value there only
// together with kWmaEncOk.
int Create(void** handle, const WmaEncSettings* settings) {
    if (!settings)
        return kWmaEncBadArgument;
    // The unique_ptr owns the encoder until `release` hands it to the caller's handle; from then
    // on only the kWmaEncClose operation deletes it.
    std::unique_ptr<WmaEncoder> encoder = WmaEncoder::Create(*settings);
    if (!encoder)
        return kWmaEncUnsupported;
    *handle = encoder.release();
    return kWmaEncOk;
}

int Frame(WmaEncoder* encoder, const WmaEncInput* input, WmaEncOutput* output) {
    if (!input || !input->pcm || !output || !output->buffer)
        return kWmaEncBadArgument;
    // `length` receives the count of bytes written, and `capacity` bounds all packets of this one
    // frame together.
    return encoder->EncodeFrame(static_cast<const std::int16_t*>(input->pcm), output->buffer,
                                output->capacity, &output->length);
}

int Finish(WmaEncoder* encoder, WmaEncOutput* output) {
    if (!output)
        return kWmaEncBadArgument;
    // A reference into the encoder, not a copy. A header that could not be built comes back empty,
    // so the size check below also catches that case.
    const std::vector<std::uint8_t>& header = encoder->Finish();
    if (header.size() != kWmaEncHeaderBytes)
        return kWmaEncEncoderError;
    // The caller writes the header from the kit's copy, which lives until operation 3.
    output->buffer = const_cast<std::uint8_t*>(header.data());
    output->length = kWmaEncHeaderBytes;
    return kWmaEncOk;
}

}  // namespace

// Nothing may throw past this function, since noexcept would end the process; running out of
// memory is therefore turned into a result code.
extern "C" int WmaEncEntry(int operation, void** handle, void* first, void* second) noexcept {
    if (!handle)
        return kWmaEncBadArgument;
    try {
        // Handled before `*handle` is read, because at creation the handle need not hold an
        // encoder yet.
        if (operation == kWmaEncCreate)
            return Create(handle, static_cast<const WmaEncSettings*>(first));
        auto* encoder = static_cast<WmaEncoder*>(*handle);
        if (!encoder)
            return kWmaEncBadArgument;
        switch (operation) {
            case kWmaEncFrame:
                return Frame(encoder, static_cast<const WmaEncInput*>(first),
                             static_cast<WmaEncOutput*>(second));
            case kWmaEncFinish:
                return Finish(encoder, static_cast<WmaEncOutput*>(second));
            case kWmaEncClose:
                // The handle is cleared after the delete, so a later call with it stops at the
                // null check above instead of reaching the freed encoder.
                delete encoder;
                *handle = nullptr;
                return kWmaEncOk;
            default:
                return kWmaEncBadArgument;
        }
    } catch (const std::bad_alloc&) {
        return kWmaEncEncoderError;
    }
}
