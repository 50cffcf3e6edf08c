// Allocation through the host's callbacks, and the fixed sizes reported per allocation site.
#include "engine/dic_alloc.h"

void* DicAlloc(DicMallocFn allocator, std::uint32_t size, std::uint32_t site) {
    return allocator(size, site, 0, site);
}

void DicFree(DicFreeFn freeRoutine, void** slot) {
    freeRoutine(*slot, 0);
    *slot = nullptr;
}

void* DicReplaceBlock(DicMallocFn allocator, DicFreeFn freeRoutine, void** slot, std::uint32_t size,
                      std::uint32_t site) {
    // The device freed the old block before asking for the new one, so a failed request left
    // the slot empty and anything that pointed into the old block dangling. Asking first keeps
    // the old block usable when memory is short.
    void* block = allocator(size, site, 0, 0);
    if (block == nullptr)
        return nullptr;
    DicFree(freeRoutine, slot);
    *slot = block;
    return block;
}

std::uint32_t DicGetAllocSize(std::uint32_t site) {
    struct SiteSize {
        std::uint32_t site;
        std::uint32_t size;
    };
    // The record sizes of the device's 32-bit engine; callers only report them.
    static constexpr SiteSize kSizes[] = {
        {kDicSiteEngine, 3412},        {kDicSiteEntryText, 0x14000},   {kDicSiteDisplay, 55376},
        {kDicSiteDisplayWords, 39212}, {kDicSiteDisplayStyles, 80008}, {kDicSiteDatabase, 144},
        {kDicSiteSuidInfo, 20},        {kDicSiteSubTable, 40},
    };
    for (const SiteSize& entry : kSizes) {
        if (entry.site == site)
            return entry.size;
    }
    return 0;
}
