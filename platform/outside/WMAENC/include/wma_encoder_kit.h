// The chip vendor's WMA encoder kit as the recorder links it (folder: platform/outside/WMAENC):
// one entry point that creates an encoder, turns 2048-sample frames of 16-bit PCM into whole
// ASF data packets of one fixed size, and at the end gives the 512-byte ASF header that goes at
// the start of the file (the header object with the final size, duration and packet count, a
// padding object, then the head of the data object). The caller reserves those 512 bytes, writes
// the packets behind them and the header over them when it finishes.
//
// Programs include this as <wma_encoder_kit.h>.
#pragma once

#include <cstddef>
#include <cstdint>

// The run-time library functions the kit allocates and copies with.
struct WmaEncAllocator {
    void* (*malloc)(std::size_t bytes);
    void (*free)(void* block);
    void* (*memcpy)(void* to, const void* from, std::size_t bytes);
    void* (*memset)(void* to, int value, std::size_t bytes);
    void* (*realloc)(void* block, std::size_t bytes);
    void* (*memmove)(void* to, const void* from, std::size_t bytes);
};

// Operation 0's first record.
struct WmaEncSettings {
    WmaEncAllocator* allocator;
    std::uint32_t sampleRate;       // 44100
    std::uint32_t channels;         // 1 or 2
    std::uint32_t bitsPerSample;    // 16
    std::uint32_t samplesPerFrame;  // 2048: the PCM of one operation 2
    std::uint32_t bitRate;          // bits per second
    std::uint32_t vendorParam1;     // the vendor's own tuning values; not used by this kit
    std::uint32_t vendorParam2;
    std::uint32_t outputBytes;  // the size of the buffer the caller hands to operation 2
};

// Operation 2's first record: one frame, channels x samplesPerFrame interleaved 16-bit samples.
struct WmaEncInput {
    const void* pcm;
};

// Operation 2's and 48's second record. For 2 the caller sets buffer and capacity and the kit
// sets length to the bytes of whole packets it wrote there; for 48 the kit points buffer at its
// 512-byte header (valid until operation 3) and sets length to 512.
struct WmaEncOutput {
    std::uint8_t* buffer;
    std::uint32_t length;
    std::uint32_t capacity;
};

enum WmaEncOperation : int {
    kWmaEncCreate = 0,   // first: WmaEncSettings*; *handle receives the encoder
    kWmaEncFrame = 2,    // first: WmaEncInput*, second: WmaEncOutput*
    kWmaEncClose = 3,    // frees the encoder; *handle becomes null
    kWmaEncFinish = 48,  // second: WmaEncOutput*, which then points at the header
};

// The ASF header's size and the data object's head at its end.
inline constexpr std::uint32_t kWmaEncHeaderBytes = 512;

// Results: 0 done (operation 2: the output holds packets to write); 1 operation 2 kept the frame
// without a packet yet; negative a failure (a bad record, an unsupported setting, a full output
// buffer, an encoder error).
inline constexpr int kWmaEncOk = 0;
inline constexpr int kWmaEncNoOutput = 1;
inline constexpr int kWmaEncBadArgument = -1;
inline constexpr int kWmaEncUnsupported = -2;
inline constexpr int kWmaEncOutputFull = -3;
inline constexpr int kWmaEncEncoderError = -4;

extern "C" int WmaEncEntry(int operation, void** handle, void* first, void* second) noexcept;
using WmaEncEntryFunction = int (*)(int operation, void** handle, void* first, void* second);
