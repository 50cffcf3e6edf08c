// VirtualAlloc and VirtualFree over mmap and mprotect. A reservation is a PROT_NONE mapping
// whose base is aligned to the device's 64 KiB allocation unit; committing changes the pages'
// protection, decommitting drops their contents. The process keeps its regions, so a commit
// or release can be checked against them instead of touching someone else's mapping.
#include "errno_map.h"

#include "kernel/virtual_memory.h"

#include <errhandlingapi.h>
#include <memoryapi.h>
#include <winerror.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace {

using nemar::kernel::kAllocationUnit;

// Hands out address space and tracks each reservation by its base and length. Reserve maps the
// space and records it, while Commit, MapIntoReservation and a decommit first check that their
// whole page range lies inside one recorded region. Only a release removes an entry. The table
// does not record which pages are committed; that shows only in the pages' protection. Failures
// reach the API caller as null or FALSE with the last error set, but MapIntoReservation returns
// its error code instead.
struct Regions {
    // Held from a region lookup through the system call that relies on it, so another thread
    // cannot release the region in between.
    std::mutex mutex;
    std::map<std::uintptr_t, std::size_t> sizes;  // base -> length, both whole pages
};

Regions& AllRegions() {
    // Never deleted, so memory calls made while static objects are being destroyed still find the
    // table.
    static Regions* regions = new Regions;
    return *regions;
}

std::uintptr_t PageSize() {
    static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::uintptr_t RoundDown(std::uintptr_t value, std::uintptr_t unit) {
    // Works only for a unit that is a power of two.
    return value & ~(unit - 1);
}

std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t unit) {
    // Near the top of the address space the sum wraps to a small value, so callers compare the
    // result with their start.
    return RoundDown(value + unit - 1, unit);
}

std::optional<int> HostProtection(DWORD protect) {
    // PAGE_NOCACHE and PAGE_GUARD are accepted but have no effect on the host mapping. Any other
    // unlisted value or combination is refused.
    switch (protect & ~static_cast<DWORD>(PAGE_NOCACHE | PAGE_GUARD)) {
        case PAGE_NOACCESS: return PROT_NONE;
        case PAGE_READONLY: return PROT_READ;
        case PAGE_READWRITE: return PROT_READ | PROT_WRITE;
        case PAGE_EXECUTE: return PROT_EXEC;
        case PAGE_EXECUTE_READ: return PROT_READ | PROT_EXEC;
        case PAGE_EXECUTE_READWRITE: return PROT_READ | PROT_WRITE | PROT_EXEC;
        default: return std::nullopt;
    }
}

LPVOID FailNull(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// Maps length bytes of inaccessible address space at a 64 KiB boundary (at address when given).
std::uintptr_t ReserveSpace(std::uintptr_t address, std::size_t length) {
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
    if (address) {
        // NOREPLACE makes an overlap with an existing mapping fail with EEXIST rather than
        // overwrite it; Reserve reports that as ERROR_INVALID_ADDRESS.
        void* at = mmap(reinterpret_cast<void*>(address), length, PROT_NONE,
                        flags | MAP_FIXED_NOREPLACE, -1, 0);
        if (at == MAP_FAILED)
            return 0;
        if (reinterpret_cast<std::uintptr_t>(at) != address) {  // a kernel without NOREPLACE
            munmap(at, length);
            // Set after munmap, which could change errno itself.
            errno = EEXIST;
            return 0;
        }
        return address;
    }
    // Map one unit more than asked and trim both ends to the aligned part.
    void* at = mmap(nullptr, length + kAllocationUnit, PROT_NONE, flags, -1, 0);
    if (at == MAP_FAILED)
        return 0;
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    // For length 0x3000 and a start ending in 0x5000, the base ends in 0x10000: 0xB000 bytes are
    // trimmed in front and 0x5000 behind.
    const std::uintptr_t base = RoundUp(start, kAllocationUnit);
    if (base > start)
        munmap(at, base - start);
    const std::uintptr_t end = start + length + kAllocationUnit;
    if (end > base + length)
        munmap(reinterpret_cast<void*>(base + length), end - (base + length));
    return base;
}

// The region that holds [start, end), with the table locked by the caller.
std::map<std::uintptr_t, std::size_t>::iterator FindRegionLocked(Regions& regions,
                                                                 std::uintptr_t start,
                                                                 std::uintptr_t end) {
    // Gives the first region based above start, so the one before it is the only region that can
    // contain start.
    auto it = regions.sizes.upper_bound(start);
    if (it == regions.sizes.begin())
        return regions.sizes.end();
    --it;
    // The range must end in the same region; one that runs across two neighbouring reservations is
    // refused.
    if (end > it->first + it->second)
        return regions.sizes.end();
    return it;
}

LPVOID Reserve(std::uintptr_t address, SIZE_T size, bool commit, int protection) {
    std::uintptr_t base = RoundDown(address, kAllocationUnit);
    // The length also covers the gap from the rounded base. Address 0x1234F000 with size 0x2000
    // gives base 0x12340000 and length 0x11000.
    const std::size_t length = RoundUp(address + size, PageSize()) - base;
    if (length < size)
        return FailNull(ERROR_INVALID_PARAMETER);  // wrapped around
    base = ReserveSpace(base, length);
    if (!base)
        return FailNull(errno == EEXIST ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY);
    // Commits the whole rounded region, including pages before the requested address. On failure
    // the mapping is undone before anything was recorded.
    if (commit && mprotect(reinterpret_cast<void*>(base), length, protection) != 0) {
        munmap(reinterpret_cast<void*>(base), length);
        return FailNull(ERROR_NOT_ENOUGH_MEMORY);
    }
    auto& regions = AllRegions();
    // VirtualFree unmaps and erases under this lock, so if the host reuses a base at once, the old
    // entry is gone before the new one is stored.
    std::lock_guard lock(regions.mutex);
    regions.sizes[base] = length;
    return reinterpret_cast<LPVOID>(base);
}

LPVOID Commit(std::uintptr_t address, SIZE_T size, int protection) {
    const std::uintptr_t start = RoundDown(address, PageSize());
    // Every page the range touches is included: two bytes at 0x1FFF commit the pages at 0x1000 and
    // 0x2000.
    const std::uintptr_t end = RoundUp(address + size, PageSize());
    auto& regions = AllRegions();
    std::lock_guard lock(regions.mutex);
    if (end <= start || FindRegionLocked(regions, start, end) == regions.sizes.end())
        return FailNull(ERROR_INVALID_ADDRESS);
    // Changes protection only, so committing pages again keeps their contents.
    if (mprotect(reinterpret_cast<void*>(start), end - start, protection) != 0)
        return FailNull(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<LPVOID>(start);
}

}  // namespace

namespace nemar::kernel {

DWORD MapIntoReservation(void* address, std::size_t bytes, int fd, std::uint64_t offsetBytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t end = RoundUp(start + bytes, PageSize());
    auto& regions = AllRegions();
    std::lock_guard lock(regions.mutex);
    // The start must already be page-aligned, since it is passed on to MAP_FIXED unrounded.
    if (bytes == 0 || start % PageSize() || end <= start ||
        FindRegionLocked(regions, start, end) == regions.sizes.end())
        return ERROR_INVALID_ADDRESS;
    // MAP_FIXED silently replaces whatever is mapped there, hence the region check first. The
    // table entry stays, so releasing the reservation also unmaps this view.
    void* at = mmap(address, end - start, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd,
                    static_cast<off_t>(offsetBytes));
    return at == MAP_FAILED ? ERROR_NOT_ENOUGH_MEMORY : 0;
}

}  // namespace nemar::kernel

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    const DWORD known = MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN;
    const bool reserve = (allocationType & MEM_RESERVE) != 0;
    const bool commit = (allocationType & MEM_COMMIT) != 0;
    auto protection = HostProtection(protect);
    // The protection must be valid even for a plain reserve, which does not apply it. MEM_TOP_DOWN
    // is accepted but does not affect placement.
    if (size == 0 || (allocationType & ~known) != 0 || (!reserve && !commit) || !protection)
        return FailNull(ERROR_INVALID_PARAMETER);
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // A commit without an address reserves as well, as on the device.
    if (reserve || !address)
        return Reserve(at, size, commit, *protection);
    return Commit(at, size, *protection);
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    auto& regions = AllRegions();
    std::lock_guard lock(regions.mutex);
    if (freeType == MEM_RELEASE) {
        // A release needs the exact base and size 0; part of a region cannot be released.
        auto it = regions.sizes.find(at);
        if (size != 0 || it == regions.sizes.end())
            return nemar::kernel::FailWith(ERROR_INVALID_PARAMETER);
        munmap(address, it->second);
        regions.sizes.erase(it);
        return TRUE;
    }
    if (freeType == MEM_DECOMMIT) {
        auto region = regions.sizes.find(at);
        const std::uintptr_t start = RoundDown(at, PageSize());
        // Size 0 at a region's base means the whole region. At another page-aligned address it
        // gives an empty range, which fails below.
        const std::uintptr_t end = size == 0 && region != regions.sizes.end()
                                       ? at + region->second
                                       : RoundUp(at + size, PageSize());
        if (end <= start || FindRegionLocked(regions, start, end) == regions.sizes.end())
            return nemar::kernel::FailWith(ERROR_INVALID_ADDRESS);
        void* pages = reinterpret_cast<void*>(start);
        // Drops the contents first, then blocks access. The address range stays reserved and can
        // be committed again; private anonymous pages then read as zero.
        if (madvise(pages, end - start, MADV_DONTNEED) != 0 ||
            mprotect(pages, end - start, PROT_NONE) != 0)
            return nemar::kernel::FailWithErrno();
        return TRUE;
    }
    // Also reached when MEM_RELEASE and MEM_DECOMMIT are combined, because each is tested by
    // equality.
    return nemar::kernel::FailWith(ERROR_INVALID_PARAMETER);
}
