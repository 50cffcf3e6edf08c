// PhysicalRegions: the region table, and making and freeing the regions' memfds.
#include "devicehost/physical_regions.h"

#include "devicehost/emulated_scaler.h"

#include <nemar/trace.h>
#include <winerror.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

// Backs a fixed table of physical address ranges with shared memfds, made on demand. Map finds the
// range, creates its memfd for the first holder and records the process; ProcessEnded removes that
// process and frees a region once its last holder is gone. View and Bits reach the same memory
// through the host's own mapping. m_regions runs parallel to kRegions, so a spec's index also
// finds its region.
NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {
namespace {

constexpr std::uint32_t kPageBytes = 4096;

constexpr RegionSpec kRegions[] = {
    {"codec memory", kCodecMemoryBase, kCodecMemoryBytes},
    {"scaler registers", kScalerRegistersBase, kPageBytes},
    {"display registers", 0xF0250000u, kPageBytes},
    {"bus registers", 0xF0401000u, kPageBytes},
    {"register block", 0xF0700000u, 2 * kPageBytes},
};

}  // namespace

// The end is summed in 64 bits so that it cannot wrap. In the codec memory, 0x4BFFF000 + 0x1000
// ends exactly at 0x4C000000 and fits, while + 0x2000 does not.
const RegionSpec* FindRegionSpec(std::uint32_t physical, std::uint32_t bytes) {
    for (const RegionSpec& spec : kRegions)
        if (physical >= spec.base && bytes <= spec.bytes &&
            std::uint64_t{physical} + bytes <= std::uint64_t{spec.base} + spec.bytes)
            return &spec;
    return nullptr;
}

PhysicalRegions::PhysicalRegions() : m_regions(std::size(kRegions)) {
    for (std::size_t i = 0; i < m_regions.size(); ++i)
        m_regions[i].spec = &kRegions[i];
}

PhysicalRegions::~PhysicalRegions() {
    for (Region& region : m_regions)
        Free(region);
}

DWORD PhysicalRegions::Map(std::uint32_t pid, std::uint32_t physical, std::uint32_t bytes,
                           Mapping* mapping) {
    // Only the start has to be page-aligned; the length may be any non-zero number that stays
    // inside the region.
    const RegionSpec* spec = bytes == 0 || physical % kPageBytes ? nullptr
                                                                 : FindRegionSpec(physical, bytes);
    if (!spec) {
        NEMAR_WARN("map-physical: %#x+%#x is no emulated region", physical, bytes);
        return ERROR_INVALID_PARAMETER;
    }
    Region& region = m_regions[static_cast<std::size_t>(spec - kRegions)];
    if (region.fd < 0) {
        const std::uint32_t serial = m_nextSerial++;
        const std::string name = "nemar-region-" + std::to_string(serial);
        // Sparse: only the pages the programs touch take memory.
        const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
        void* bits = MAP_FAILED;
        // ftruncate gives a new memfd its size, and its pages read as zero until written.
        if (fd >= 0 && ::ftruncate(fd, spec->bytes) == 0)
            bits = ::mmap(nullptr, spec->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (bits == MAP_FAILED) {
            if (fd >= 0)
                ::close(fd);
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        // The region is filled in only after every step has succeeded, so a failure leaves it
        // unmade and the next Map tries again.
        region.fd = fd;
        region.serial = serial;
        region.bits = static_cast<std::uint8_t*>(bits);
        // Written before the descriptor is handed out, so no program sees the scaler without its
        // ready status.
        if (spec->base == kScalerRegistersBase) {  // the scaler starts idle
            const std::uint32_t ready = kScalerReady;
            std::memcpy(region.bits + kScalerStatusOffset, &ready, sizeof ready);
        }
        NEMAR_TRACE("region %s made for process %u", spec->name, pid);
    }
    // Holders form a set: a process that maps a region twice counts once, and its end releases
    // both. The offset is relative to the region, so 0x46800000 gives 0x800000.
    region.holders.insert(pid);
    *mapping = Mapping{region.fd, physical - spec->base, region.serial};
    return 0;
}

void PhysicalRegions::ProcessEnded(std::uint32_t pid) {
    // The erase result limits this to regions the process really held.
    for (Region& region : m_regions)
        if (region.holders.erase(pid) && region.holders.empty())
            Free(region);
}

const std::uint8_t* PhysicalRegions::View(std::uint32_t physical, std::uint32_t bytes) const {
    // The cast is harmless because Bits changes no member; it only computes an address.
    return const_cast<PhysicalRegions*>(this)->Bits(physical, bytes);
}

std::uint8_t* PhysicalRegions::Bits(std::uint32_t physical, std::uint32_t bytes) {
    const RegionSpec* spec = FindRegionSpec(physical, bytes);
    if (!spec)
        return nullptr;
    Region& region = m_regions[static_cast<std::size_t>(spec - kRegions)];
    return region.bits ? region.bits + (physical - spec->base) : nullptr;
}

// The spec stays, and fd = -1 makes the next Map build a fresh, zeroed memfd under a new serial.
void PhysicalRegions::Free(Region& region) {
    if (region.bits)
        ::munmap(region.bits, region.spec->bytes);
    if (region.fd >= 0)
        ::close(region.fd);
    region.bits = nullptr;
    region.fd = -1;
    region.holders.clear();
}

}  // namespace nemar::host
