// LZMA blocks through the SDK's one-call decoder, decoding straight into the caller's buffer
// (the output serves as the decoder's dictionary, so no window is allocated), reading ahead
// into the slack a caller leaves after the packed data.
#include "engine/dic_lzma.h"

#include "engine/dic_alloc.h"

#include <LzmaDec.h>

namespace {

inline constexpr std::uint32_t kSiteLzmaState = 70;
inline constexpr std::uint32_t kSizeNotGiven = 0xFFFFFFFF;

// The SDK's allocator interface over the host's callbacks.
struct HostAlloc {
    ISzAlloc base;
    DicMallocFn allocator;
    DicFreeFn freeRoutine;
};

void* AllocThroughHost(void* self, size_t size) {
    auto* host = static_cast<HostAlloc*>(self);
    if (size > 0xFFFFFFFFu)
        return nullptr;
    return DicAlloc(host->allocator, static_cast<std::uint32_t>(size), kSiteLzmaState);
}

void FreeThroughHost(void* self, void* address) {
    auto* host = static_cast<HostAlloc*>(self);
    if (address != nullptr)
        host->freeRoutine(address, 0);
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

static_assert(kDicLzmaSlackBytes == LZMA_REQUIRED_INPUT_MAX,
              "the slack is the decoder's look-ahead for one symbol");

int DicLzmaDecode(DicMallocFn allocator, DicFreeFn freeRoutine, const std::uint8_t* packed,
                  std::uint32_t packedSize, std::uint32_t slackBytes, std::uint8_t* output,
                  std::uint32_t* outputSize) {
    // The device took packedSize - 13 as the stream length without looking; a packed size
    // below 13 then read far past the block. Such a block has no stream at all.
    if (packed == nullptr || packedSize < kDicLzmaHeaderBytes || output == nullptr ||
        outputSize == nullptr)
        return -1;
    const std::uint32_t capacity = *outputSize;
    const std::uint32_t declared = ReadLe32(packed + LZMA_PROPS_SIZE);
    const bool sizeGiven = declared != kSizeNotGiven;
    if (sizeGiven && declared > capacity) {
        *outputSize = 0;
        return SZ_ERROR_DATA;
    }

    HostAlloc host{{AllocThroughHost, FreeThroughHost}, allocator, freeRoutine};
    // Without a stated size the decoder must also meet the end marker once the output is full.
    SizeT produced = sizeGiven ? declared : capacity;
    const SizeT stream = packedSize - kDicLzmaHeaderBytes;
    SizeT streamBytes = stream + slackBytes;  // on return: the bytes the decoder consumed
    ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
    SRes result = LzmaDecode(output, &produced, packed + kDicLzmaHeaderBytes, &streamBytes, packed,
                             LZMA_PROPS_SIZE, sizeGiven ? LZMA_FINISH_ANY : LZMA_FINISH_END,
                             &status, &host.base);
    *outputSize = static_cast<std::uint32_t>(produced);
    if (result != SZ_OK)
        return result;
    // What the decoder read of the slack was not the stream's: without the slack it would
    // have stopped there for want of input.
    if (streamBytes > stream)
        return SZ_ERROR_INPUT_EOF;
    if (sizeGiven && produced != declared)
        return SZ_ERROR_DATA;  // the stream ended before the stated size
    if (!sizeGiven && status != LZMA_STATUS_FINISHED_WITH_MARK)
        return SZ_ERROR_DATA;  // no end marker within the capacity
    return SZ_OK;
}
