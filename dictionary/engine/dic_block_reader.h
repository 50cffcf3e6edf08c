// Reading one block of a database file: headword blocks, entry blocks, SUID blocks and word
// blocks all share one layout, a small header followed by stored or LZMA-packed data.
//
//   header digit 4: u32 packed size, u32 unpacked size, u32 third field (12 bytes)
//   any other:      u16 packed size, u16 unpacked size, u16 third field (6 bytes)
//
// The third field is the block's record count.
#pragma once

#include "engine/dic_types.h"

struct DicEngine;

inline constexpr std::uint32_t kDicPackStored = 0;
inline constexpr std::uint32_t kDicPackLzma = 1;

// A block read into memory. The caller owns data and frees it through the host's free
// callback.
struct DicBlockRecord {
    std::uint8_t* data;  // unpackedSize + 2 bytes, the last two zero
    std::uint32_t unpackedSize;
    std::uint32_t recordCount;  // the header's third field
    std::uint32_t reserved;     // 0
};

// Reads the block at fileOffset of an open database file and unpacks it by method (0 stored,
// 1 LZMA) after a header of the given kind. 0, or 1103 (seek), 1101 (short read, or a block
// that runs past the end of the file), 1000 (memory), 1314 (an unknown method, or sizes no
// valid block has: stored data shorter than the block, LZMA data without its header, a block
// larger than kDicMaxBlockBytes), 20 (LZMA data missing), 1604 (any other LZMA failure). No
// partial block is handed out: on failure the record holds null and zero sizes.
DicStatus DicReadBlock(DicEngine* engine, DicFileRec* file, std::uint32_t fileOffset,
                       DicBlockRecord* block, std::uint32_t method, std::uint32_t headerKind);

// Unpacks packedSize bytes into output (unpackedSize bytes) by method, with DicReadBlock's
// result codes. slackBytes readable zero bytes follow the packed data (see DicLzmaDecode);
// the result is the same with or without them. Shared by the code-page table loader.
DicStatus DicUnpack(DicEngine* engine, std::uint32_t method, const std::uint8_t* packed,
                    std::uint32_t packedSize, std::uint32_t slackBytes, std::uint8_t* output,
                    std::uint32_t unpackedSize);

// The size of an open file (seek to its end and tell), the position left at its start.
// 0, or 1103 when the host cannot seek or tell.
DicStatus DicFileSize(DicEngine* engine, DicFileRec* file, std::uint32_t* size);
