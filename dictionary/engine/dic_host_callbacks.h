// The record of host callbacks the caller fills once and hands to DicEngineOpen: everything the
// engine needs from the platform (files, memory, code-page conversion, random numbers) comes
// through it. The fields keep the device's word order; words 9 and 0 carry nothing.
#pragma once

#include "engine/dic_types.h"

// open(path, record, write flag, 0): non-zero on success; the host clears the record and keeps
// its file handle in the first word.
using DicOpenFn = int (*)(const char16_t* path, DicFileRec* file, std::uint32_t write,
                          std::uint32_t zero);
// close(record): the host's result.
using DicCloseFn = int (*)(DicFileRec* file);
// read(record, buffer, byte count, 0): the number of bytes read.
using DicReadFn = std::uint32_t (*)(DicFileRec* file, void* buffer, std::uint32_t count,
                                    std::uint32_t zero);
// seek(record, signed offset, origin 0 start / 1 current / 2 end, 0): non-zero on success.
using DicSeekFn = int (*)(DicFileRec* file, std::int32_t offset, std::uint32_t origin,
                          std::uint32_t zero);
// tell(record): the current position.
using DicTellFn = std::int32_t (*)(DicFileRec* file);
// code page to UTF-16(code page, NUL-terminated 8-bit text, output, out length): characters
// written.
using DicCodePageToWideFn = std::uint32_t (*)(std::uint32_t codePage, const char* text,
                                              char16_t* output, std::uint32_t* outLength);
using DicRandFn = int (*)();

inline constexpr std::uint32_t kDicSeekStart = 0;
inline constexpr std::uint32_t kDicSeekCurrent = 1;
inline constexpr std::uint32_t kDicSeekEnd = 2;

struct DicHostCallbacks {
    std::uint32_t reserved;             // word 0: the study player passes 0
    std::uint32_t checkTrailer;         // word 1: non-zero checks each file's 13-byte trailer
    std::uint32_t checkFileSum;         // word 2: non-zero verifies each whole-file checksum
    const char16_t* codePageTablePath;  // word 3: code-page table file; null loads none
    DicOpenFn open;                     // words 4 to 8: required
    DicCloseFn close;
    DicReadFn read;
    DicSeekFn seek;
    DicTellFn tell;
    void* unused;                        // word 9
    DicCodePageToWideFn codePageToWide;  // word 10: optional
    DicMallocFn malloc;                  // words 11 and 12: required
    DicFreeFn free;
    DicRandFn rand;  // word 13: optional (random entries)
};

// The engine's copy of callback words 4 to 13, in that order.
struct DicHostFunctions {
    DicOpenFn open;
    DicCloseFn close;
    DicReadFn read;
    DicSeekFn seek;
    DicTellFn tell;
    void* unused;
    DicCodePageToWideFn codePageToWide;
    DicMallocFn malloc;
    DicFreeFn free;
    DicRandFn rand;
};
