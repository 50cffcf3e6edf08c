// The emulated physical regions on devicehost's side: made when first mapped, freed when the
// last process that mapped them has ended.
#include "devicehost/physical_regions.h"

#include <winerror.h>

#include <gtest/gtest.h>

#include <cstring>

namespace nemar::host {
namespace {

TEST(PhysicalRegions, ARegionLivesWhileAProcessHoldsIt) {
    PhysicalRegions regions;
    PhysicalRegions::Mapping mapping;
    const std::uint32_t plane = kCodecMemoryBase + kOverlayPlaneOffset;
    EXPECT_EQ(regions.View(plane, 16), nullptr);  // nobody mapped it yet
    ASSERT_EQ(regions.Map(7, plane, 0x1000, &mapping), 0u);
    EXPECT_EQ(mapping.offsetBytes, kOverlayPlaneOffset);
    ASSERT_EQ(regions.Map(8, plane, 0x1000, &mapping), 0u);
    std::memset(const_cast<std::uint8_t*>(regions.View(plane, 16)), 0xAB, 16);
    regions.ProcessEnded(7);
    ASSERT_NE(regions.View(plane, 16), nullptr);  // process 8 still holds it
    EXPECT_EQ(regions.View(plane, 16)[0], 0xAB);
    regions.ProcessEnded(8);
    EXPECT_EQ(regions.View(plane, 16), nullptr);
    ASSERT_EQ(regions.Map(9, plane, 0x1000, &mapping), 0u);
    EXPECT_EQ(regions.View(plane, 16)[0], 0);  // made anew
    EXPECT_EQ(regions.Map(9, plane + 4, 0x1000, &mapping),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace nemar::host
