// The map-physical request end to end: a program's reservation gets the emulated region it
// names (the same memory for every mapping of it, devicehost included), and every other range
// is refused without a mapping.
#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/window_peer.h>
#include <nemar/video_layer.h>
#include <pkfuncs.h>
#include <windows.h>

#include <cstring>

namespace nemar::devices {
namespace {

using PhysicalMapTest = nemar::testing::DeviceTest;

// Its low 8 bits are zero, so the shift by 8 in a map request loses nothing.
constexpr DWORD kOverlayPlane = 0x46800000;  // the codec memory's overlay plane
// A whole number of 4096-byte pages: 0x1D0000 / 0x1000 = 464.
constexpr DWORD kSmallPlane = 0x1D0000;

// Reserves address space and maps the range there: the address, or null with the error.
void* Map(DWORD physical, DWORD size, DWORD* error) {
    // VirtualAlloc itself fails on a size of 0, so at least one byte is reserved. That way a zero
    // size still reaches the request, and the refusal under test is the request's own.
    void* reserved = VirtualAlloc(nullptr, size ? size : 1, MEM_RESERVE, PAGE_NOACCESS);
    // The request carries the physical address in units of 256 bytes: 0x46800000 goes in as
    // 0x468000.
    MAP_PHYSICAL_REQUEST request{physical >> 8, reserved, size};
    if (KernelIoControl(IOCTL_HAL_MAP_PHYSICAL, &request, sizeof request, nullptr, 0, nullptr)) {
        *error = 0;
        return reserved;
    }
    *error = GetLastError();
    // The error is read before this call, which could replace the thread's last error. A refused
    // request leaves nothing reserved; after a success the caller owns the address and releases
    // it.
    VirtualFree(reserved, 0, MEM_RELEASE);
    return nullptr;
}

TEST_F(PhysicalMapTest, GivesTheNamedRegionAndRefusesOthers) {
    DWORD error = 0;
    auto* first = static_cast<std::uint16_t*>(Map(kOverlayPlane, kSmallPlane, &error));
    ASSERT_NE(first, nullptr) << error;
    first[0] = 0xF800;
    // The last 16-bit pixel of the range, index 0xE7FFF, shows that the mapping reaches its end.
    first[kSmallPlane / 2 - 1] = 0x07E0;
    // A second mapping of a part of it is the same memory.
    auto* second = static_cast<std::uint16_t*>(Map(kOverlayPlane + 0x1000, 0x1000, &error));
    ASSERT_NE(second, nullptr) << error;
    second[1] = 0x1234;
    // The second mapping starts 0x1000 bytes into the first, so its pixel 1 is pixel 0x801 of the
    // first.
    EXPECT_EQ(first[0x1000 / 2 + 1], 0x1234);
    EXPECT_EQ(first[kSmallPlane / 2 - 1], 0x07E0);
    // The scaler is always ready.
    auto* scaler = static_cast<DWORD*>(Map(0xF0220000, 100, &error));
    ASSERT_NE(scaler, nullptr) << error;
    // The register at byte offset 0x48 is DWORD 18 of the mapping; its lowest bit is the ready
    // flag.
    EXPECT_EQ(scaler[0x48 / 4] & 1, 1u);

    struct Case {
        const char* what;
        DWORD physical;
        DWORD size;
        DWORD expected;
    };
    // The misaligned case is off by 0x100, which survives the shift by 8 and so reaches the check.
    // The scaler case uses the base that was mapped above with 100 bytes, so only its length can
    // be the cause of the refusal.
    const Case kCases[] = {
        {"not 4096-aligned", kOverlayPlane + 0x100, 0x1000, ERROR_INVALID_PARAMETER},
        {"no region there", 0x10000000, 0x1000, ERROR_INVALID_PARAMETER},
        {"past the end of the codec memory", 0x4BFFF000, 0x2000, ERROR_INVALID_PARAMETER},
        {"past the scaler's registers", 0xF0220000, 0x2000, ERROR_INVALID_PARAMETER},
        {"nothing", kOverlayPlane, 0, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Map(c.physical, c.size, &error), nullptr);
        EXPECT_EQ(error, c.expected);
    }
    // An address the program did not reserve is never mapped over.
    std::uint64_t notReserved[512] = {};
    // The physical range is a good one and the array is exactly 4096 bytes long, so only the kind
    // of address is wrong.
    MAP_PHYSICAL_REQUEST stray{kOverlayPlane >> 8, notReserved, 4096};
    EXPECT_FALSE(KernelIoControl(IOCTL_HAL_MAP_PHYSICAL, &stray, sizeof stray, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    // The size argument is 12, where the other requests pass the size of the whole record. The
    // refusal is checked, not its error code.
    MAP_PHYSICAL_REQUEST shortRecord{};
    EXPECT_FALSE(KernelIoControl(IOCTL_HAL_MAP_PHYSICAL, &shortRecord, 12, nullptr, 0, nullptr));
    // Each mapping has a reservation of its own, even where two show the same memory, so each is
    // released by its own base address.
    for (void* mapped : {static_cast<void*>(first), static_cast<void*>(second),
                         static_cast<void*>(scaler)})
        EXPECT_TRUE(VirtualFree(mapped, 0, MEM_RELEASE));
}

TEST_F(PhysicalMapTest, ARenderersFramePlanesAreARegion) {
    DWORD error = 0;
    // 64 * 32 * 3 / 2 is 3072 bytes: a plane of 2048 bytes and half as much again.
    auto layer = nemar::VideoLayer::Create(64 * 32 * 3 / 2, &error);
    ASSERT_TRUE(layer) << error;
    layer->Buffer()[100] = 0x5A;
    auto* planes = static_cast<std::uint8_t*>(Map(layer->PhysicalAddress(), 64 * 32, &error));
    ASSERT_NE(planes, nullptr) << error;
    EXPECT_EQ(planes[100], 0x5A);
    // 4096 bytes are more than the buffer's 3072, although both fit in one page: the region ends
    // with the buffer, not with the page.
    EXPECT_EQ(Map(layer->PhysicalAddress(), 64 * 32 * 2, &error), nullptr);  // past its buffer
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    VirtualFree(planes, 0, MEM_RELEASE);
}

// One HDM1: request.
bool Hdmi(DWORD code, const void* in = nullptr, DWORD inBytes = 0) {
    return nemar::testing::DriverRequest(u"HDM1:", code, in, inBytes);
}

TEST_F(PhysicalMapTest, TheOverlayPlaneTheDriverPointsAtShowsOverTheHdmiPicture) {
    nemar::testing::PeerProcess peer("NemarPeer", "hdmi");
    // Blue fills the whole output. Waiting for the answer makes sure the picture is there before
    // the overlay is put over it.
    peer.Command("show 0 0 1280 720 0000ff");
    ASSERT_EQ(peer.ReadLine(), "shown");
    DWORD error = 0;
    auto* plane = static_cast<std::uint16_t*>(Map(kOverlayPlane, kSmallPlane, &error));
    ASSERT_NE(plane, nullptr) << error;
    constexpr DWORD kWidth = 64, kHeight = 32;
    for (DWORD i = 0; i < kWidth * kHeight; ++i)
        plane[i] = 0x1002;  // see-through
    // Rows are kWidth pixels apart, so this is a 4 by 4 block in the top left corner of the plane.
    for (DWORD y = 0; y < 4; ++y)
        for (DWORD x = 0; x < 4; ++x)
            plane[y * kWidth + x] = 0xF800;  // red
    // The driver refuses an address outside the emulated regions, the same one that the mapping
    // test finds no region at.
    const DWORD outside = 0x10000000;
    EXPECT_FALSE(Hdmi(IOCTL_HDMI_SET_OVERLAY_ADDRESS, &outside, sizeof outside));
    const DWORD size[2] = {kWidth, kHeight};
    // Unlike the map request, this one takes the physical address unshifted.
    ASSERT_TRUE(Hdmi(IOCTL_HDMI_SET_OVERLAY_ADDRESS, &kOverlayPlane, sizeof kOverlayPlane));
    ASSERT_TRUE(Hdmi(IOCTL_HDMI_SET_OVERLAY_SIZE, size, sizeof size));
    ASSERT_TRUE(Hdmi(IOCTL_HDMI_POWER_UP));
    ASSERT_TRUE(Hdmi(IOCTL_HDMI_START));
    // (0,0) and (3,3) are the ends of the red block. (4,4) and (63,31) lie in the plane but are
    // see-through, and (640,360) lies outside it, so all three show the blue below.
    EXPECT_TRUE(nemar::testing::OutputShows(Root(), "hdmi", 1280, 720,
                                            {{0, 0, 0xFF0000},
                                             {3, 3, 0xFF0000},
                                             {4, 4, 0x0000FF},
                                             {63, 31, 0x0000FF},
                                             {640, 360, 0x0000FF}}));
    VirtualFree(plane, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace nemar::devices
