// Basic types of the dictionary engine: the result codes every entry point returns, the host's
// file record and the allocation routines the host hands over. The engine is pure code: it
// reaches files, memory and code pages only through the host callbacks (dic_host_callbacks.h),
// so nothing here includes a platform header.
#pragma once

#include <cstdint>

// Result of every entry point: 0 for success, otherwise one of the codes below. The texts of
// the codes are in dic_errors.h.
using DicStatus = std::uint32_t;

inline constexpr DicStatus kDicOk = 0;
// LZMA decode failures of a block (the decoder's -1 to -4).
inline constexpr DicStatus kDicErrLzmaArgument = 20;
inline constexpr DicStatus kDicErrLzma2 = 21;
inline constexpr DicStatus kDicErrLzma3 = 22;
inline constexpr DicStatus kDicErrLzma4 = 23;
inline constexpr DicStatus kDicErrNoMemory = 1000;
inline constexpr DicStatus kDicErrOpen = 1100;
inline constexpr DicStatus kDicErrRead = 1101;
inline constexpr DicStatus kDicErrWrite = 1102;
inline constexpr DicStatus kDicErrSeek = 1103;
inline constexpr DicStatus kDicErrBadHandle = 1200;
inline constexpr DicStatus kDicErrNullArgument = 1201;
inline constexpr DicStatus kDicErrBadMagic = 1302;
inline constexpr DicStatus kDicErrBadVersion = 1303;
inline constexpr DicStatus kDicErrNoSuid = 1306;
inline constexpr DicStatus kDicErrHeaderSum = 1307;
inline constexpr DicStatus kDicErrUnsupportedPacking = 1308;
inline constexpr DicStatus kDicErrBadTrailer = 1309;
inline constexpr DicStatus kDicErrAlreadyOpen = 1310;
inline constexpr DicStatus kDicErrTableSize = 1311;
inline constexpr DicStatus kDicErrUnsupportedDatabase = 1312;
inline constexpr DicStatus kDicErrFileSum = 1313;
inline constexpr DicStatus kDicErrUnpack = 1314;
inline constexpr DicStatus kDicErrNoEntry = 1400;
inline constexpr DicStatus kDicErrNotSupported = 1401;
inline constexpr DicStatus kDicErrNotOpen = 1402;
inline constexpr DicStatus kDicErrNotFound = 1403;
inline constexpr DicStatus kDicErrSearchNotOffered = 1404;
inline constexpr DicStatus kDicErrWildcard = 1405;
inline constexpr DicStatus kDicErrNoWordIndex = 1406;
inline constexpr DicStatus kDicErrWordHeader = 1407;
inline constexpr DicStatus kDicErrEmptyPostings = 1408;
inline constexpr DicStatus kDicErrNoRandom = 1409;     // the host gave no random callback
inline constexpr DicStatus kDicErrBadCategory = 1410;  // an entry category above 30
inline constexpr DicStatus kDicErrNoWalk = 1500;
inline constexpr DicStatus kDicErrNoMatchingDatabase = 1501;
inline constexpr DicStatus kDicErrWalkDone = 1502;
inline constexpr DicStatus kDicErrNotImplemented = 1600;
inline constexpr DicStatus kDicErrConversion = 1601;
inline constexpr DicStatus kDicErrLogTooLong = 1602;
inline constexpr DicStatus kDicErrReopen = 1603;
inline constexpr DicStatus kDicErrUnexpected = 1604;
inline constexpr DicStatus kDicErrDisplayMemory = 2000;
inline constexpr DicStatus kDicErrTooManyTags = 2001;
inline constexpr DicStatus kDicErrTooManyWords = 2002;
inline constexpr DicStatus kDicErrTagStack = 2003;
inline constexpr DicStatus kDicErrNoteCut = 2004;
inline constexpr DicStatus kDicErrUnbalancedTag = 2005;
inline constexpr DicStatus kDicErrCallbacks = 2006;

// The host's record of one open file. The host's open callback clears it and keeps its own
// handle in the first word; the engine only tests whether the first two words are both zero
// (no file open) and never looks further inside.
struct DicFileRec {
    void* handle;
    std::uintptr_t word1;
    std::uintptr_t word2;
};

inline bool DicFileIsOpen(const DicFileRec& file) {
    return file.handle != nullptr || file.word1 != 0;
}

// Host allocator: (byte count, allocation site, 0, allocation site) -> block or null. The site
// names the purpose of the block (dic_alloc.h lists them); the host may ignore it.
using DicMallocFn = void* (*)(std::uint32_t size, std::uint32_t site, std::uint32_t zero,
                              std::uint32_t site2);
// Host free routine: (block, 0). A null block is allowed.
using DicFreeFn = void (*)(void* block, std::uint32_t zero);
