// Allocation through the host: every block the engine holds comes from the host's allocator
// with a site number naming its purpose, and goes back through the host's free routine, which
// also clears the pointer that held it.
#pragma once

#include "engine/dic_types.h"

// Allocation sites passed to the host allocator. Sites 20, 30 and 40 are bases to which the
// sub-table index is added.
enum DicAllocSite : std::uint32_t {
    kDicSiteEngine = 1,
    kDicSiteEntryText = 2,
    kDicSiteDisplay = 3,
    kDicSiteDisplayWords = 4,
    kDicSiteDisplayStyles = 5,
    kDicSiteDatabase = 6,
    kDicSiteSuidInfo = 7,
    kDicSitePath = 8,
    kDicSiteVersionText = 9,
    kDicSiteOptionsText = 10,
    kDicSiteSubTableArray = 11,
    kDicSiteSuidTable = 12,
    kDicSiteSubTable = 20,
    kDicSiteDirectoryPairs = 30,
    kDicSiteDirectoryText = 40,
    kDicSiteDecodedBlock = 51,
    kDicSiteBlockOffsets = 52,
    kDicSiteReadBuffer = 53,
    kDicSiteHeader = 63,
    kDicSiteIndexInfo = 64,
};

// allocator(size, site, 0, site): the block or null.
void* DicAlloc(DicMallocFn allocator, std::uint32_t size, std::uint32_t site);

// free(*slot, 0), then *slot = null. A null *slot is passed on unchanged.
void DicFree(DicFreeFn freeRoutine, void** slot);

// Typed form of DicFree for any pointer member.
template <typename T>
void DicFreeAs(DicFreeFn freeRoutine, T*& slot) {
    void* block = const_cast<void*>(static_cast<const void*>(slot));
    DicFree(freeRoutine, &block);
    slot = nullptr;
}

// Replaces the block in *slot by a new one of size bytes. The new block is allocated first:
// only when that succeeds is the old block freed and the new one stored in *slot, so a failed
// allocation leaves the caller's block (and whatever points into it) as it was. The old
// contents are not kept. Returns the new block, or null when the allocation failed.
void* DicReplaceBlock(DicMallocFn allocator, DicFreeFn freeRoutine, void** slot, std::uint32_t size,
                      std::uint32_t site);

// The fixed sizes the engine reports for its allocation sites (the device's record sizes):
// 1 -> 3412, 2 -> 0x14000, 3 -> 55376, 4 -> 39212, 5 -> 80008, 6 -> 144, 7 -> 20, 20 -> 40,
// any other site -> 0.
std::uint32_t DicGetAllocSize(std::uint32_t site);
