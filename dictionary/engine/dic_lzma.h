// One LZMA block through the LZMA SDK decoder. Packed data: 5 property bytes, an 8-byte
// little-endian unpacked size (only its low 32 bits count; 0xFFFFFFFF means "not given"),
// then the stream: the .lzma form that `xz --format=lzma` writes.
#pragma once

#include "engine/dic_types.h"

inline constexpr std::uint32_t kDicLzmaHeaderBytes = 13;

// Zero bytes a caller may leave readable after the packed data. The decoder checks before
// each symbol of a stream's last 20 bytes that the symbol lies within them, which on blocks
// of a few hundred packed bytes costs a tenth of the decoding; with this much slack after the
// stream it decodes every symbol at full speed and the bytes it consumed are checked after.
inline constexpr std::uint32_t kDicLzmaSlackBytes = 20;

// Decodes packed (packedSize bytes) into output, whose capacity is *outputSize; on return
// *outputSize holds the bytes produced. With a given size, decoding stops when that size is
// produced and produces all of it or fails; without one the stream must end with its end
// marker within the capacity. The decoder's state is allocated through the host. Results: 0;
// -1 for missing data (null pointers, a packed size that cannot hold the 13-byte header);
// otherwise the decoder's code (1 data error, 2 memory, 4 unsupported properties, 6 input
// ended early).
//
// slackBytes (0 or kDicLzmaSlackBytes) readable bytes follow the packed data; the decoder may
// read them but a stream that needs them has ended early (6). A success, and the bytes it
// produced, are the same with and without slack; a stream running past its end may fail with
// 1 instead of 6 when the slack's zeros decode as bad data first.
int DicLzmaDecode(DicMallocFn allocator, DicFreeFn freeRoutine, const std::uint8_t* packed,
                  std::uint32_t packedSize, std::uint32_t slackBytes, std::uint8_t* output,
                  std::uint32_t* outputSize);
