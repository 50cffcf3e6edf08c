// The emulated physical memory of the device's system-on-chip, as far as the programs map it
// (the map-physical request of KernelIoControl): the codec memory (the scaler's and rotation
// buffers, the HDMI overlay plane, the work, bit-stream, video and conversion areas) and the
// scaler's register blocks. Each region is a memfd of devicehost, made when a process first
// maps it and freed when the last process that mapped it has ended. A renderer's frame planes
// are regions too; video_layers.h keeps those.
#pragma once

#include <windef.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace nemar::host {

struct RegionSpec {
    const char* name;
    std::uint32_t base;
    std::uint32_t bytes;
};

// The codec memory starts at the image's CODEC_BASE - VIRTUAL_OFFSET (0x86000000 -
// 0x40000000, HKLM Drivers\Oriel\CONFIG and Drivers\Corvus\CONFIG) and reaches past the end of
// the conversion area at 0x45E2000 + 0x1771000; the overlay plane lies at 0x800000 in it.
inline constexpr std::uint32_t kCodecMemoryBase = 0x46000000u;
inline constexpr std::uint32_t kCodecMemoryBytes = 0x06000000u;
inline constexpr std::uint32_t kOverlayPlaneOffset = 0x800000u;

// The region that holds [physical, physical + bytes) wholly, or null.
const RegionSpec* FindRegionSpec(std::uint32_t physical, std::uint32_t bytes);

class PhysicalRegions {
public:
    PhysicalRegions();
    ~PhysicalRegions();
    PhysicalRegions(const PhysicalRegions&) = delete;
    PhysicalRegions& operator=(const PhysicalRegions&) = delete;

    struct Mapping {
        int fd = -1;
        std::uint32_t offsetBytes = 0;
        std::uint32_t serial = 0;
    };
    // The region of the range for process pid, made when none holds it; ERROR_INVALID_PARAMETER
    // for a range outside every region or not 4096-aligned, ERROR_NOT_ENOUGH_MEMORY.
    DWORD Map(std::uint32_t pid, std::uint32_t physical, std::uint32_t bytes, Mapping* mapping);
    // Regions the process held and nobody else does are freed.
    void ProcessEnded(std::uint32_t pid);

    // devicehost's own view of [physical, physical + bytes) while a process holds its region;
    // null otherwise (nothing mapped there: nothing to show).
    const std::uint8_t* View(std::uint32_t physical, std::uint32_t bytes) const;
    // The same view for devicehost's own writes (the emulated scaler's).
    std::uint8_t* Bits(std::uint32_t physical, std::uint32_t bytes);

private:
    struct Region {
        const RegionSpec* spec = nullptr;
        int fd = -1;
        std::uint32_t serial = 0;
        std::uint8_t* bits = nullptr;  // devicehost's own mapping
        std::set<std::uint32_t> holders;
    };
    void Free(Region& region);

    std::vector<Region> m_regions;  // one per RegionSpec
    std::uint32_t m_nextSerial = 1;
};

}  // namespace nemar::host
