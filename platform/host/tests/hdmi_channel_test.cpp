// The HDMI output showing DSS1:'s channel, driven as the photo output drives it: a picture in
// the mapped codec memory, scaled by the emulated scaler into the planes the channel names,
// then the channel placed, enabled and updated; the HDMI screenshot shows the planes there
// (at twice the vertical place in the interlaced 1080-line raster), and nothing once disabled.
#include <nemar/driver_contract.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/screenshot.h>

#include <pkfuncs.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;
using nemar::testing::DriverRequest;

constexpr DWORD kCodecMemory = 0x46000000;
constexpr DWORD kSource = kCodecMemory + 0x1700000;  // the video area: a 64x32 picture
constexpr DWORD kDest = kCodecMemory;                // scaler buffer A: 128x64
constexpr int kSourceW = 64, kSourceH = 32, kDestW = 128, kDestH = 64;
constexpr DWORD kScalerRegisters = 0xF0220000;
// Red in limited-range BT.601.
constexpr BYTE kRedY = 81, kRedU = 90, kRedV = 240;

// Reserves and maps [physical, physical + bytes) as a program does; null when refused.
BYTE* Map(DWORD physical, DWORD bytes) {
    void* address = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
    MAP_PHYSICAL_REQUEST request{physical >> 8, address, bytes};
    if (!address ||
        !KernelIoControl(IOCTL_HAL_MAP_PHYSICAL, &request, sizeof request, nullptr, 0, nullptr))
        return nullptr;
    return static_cast<BYTE*>(address);
}

bool Dss(DWORD code, std::vector<DWORD> args) {
    DSS_REQUEST request{1, 0, static_cast<DWORD>(args.size()), args.data()};
    return DriverRequest(u"DSS1:", code, &request, sizeof request);
}

DWORD Halves(DWORD low, DWORD high) {
    return low | high << 16;
}

bool IsRed(std::uint32_t pixel) {
    return (pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) < 50 && (pixel & 0xFF) < 50;
}

using HdmiChannel = DeviceTest;

TEST_F(HdmiChannel, TheHdmiOutputShowsTheScaledPlanesWhereTheChannelLies) {
    BYTE* codec = Map(kCodecMemory, 0x2000000);
    auto* scaler = reinterpret_cast<volatile DWORD*>(Map(kScalerRegisters, 100));
    ASSERT_NE(codec, nullptr);
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler[0x48 / 4] & 1, 1u) << "an idle scaler reads ready";

    BYTE* source = codec + (kSource - kCodecMemory);
    const int luma = kSourceW * kSourceH;
    std::memset(source, kRedY, luma);
    std::memset(source + luma, kRedU, luma / 4);
    std::memset(source + luma * 5 / 4, kRedV, luma / 4);
    const DWORD destLuma = kDestW * kDestH;
    const DWORD program[][2] = {
        {0x00, kSource},
        {0x04, kSource + luma},
        {0x08, kSource + luma * 5 / 4},
        {0x0C, Halves(kSourceW, kSourceH)},
        {0x10, Halves(kSourceW, kSourceW / 2)},
        {0x14, 3},
        {0x20, kDest},
        {0x24, kDest + destLuma},
        {0x28, kDest + destLuma * 5 / 4},
        {0x2C, Halves(kDestW, kDestH)},
        {0x30, Halves(kDestW, kDestW / 2)},
        {0x34, 3},
        {0x40, Halves((kSourceW << 8) / kDestW, (kSourceH << 8) / kDestH)},
    };
    for (const auto& [offset, value] : program)
        scaler[offset / 4] = value;
    scaler[0x48 / 4] = scaler[0x48 / 4] | 1u << 4;
    scaler[0x44 / 4] = 3;
    scaler[0x44 / 4] = 2;

    // The format words whose active width is 1920: the interlaced 1080-line raster.
    const DWORD format1080[10] = {280, 0, 2200u << 12};
    struct Case {
        const char* what;
        bool fullHd;
        POINT inside, above;  // on the output: the channel's middle, and just above it
    };
    const Case kCases[] = {
        {"1280x720 progressive", false, {100 + 64, 50 + 32}, {100 + 64, 46}},
        {"1080i counts field lines", true, {100 + 64, 100 + 32}, {100 + 64, 96}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_POWER_UP));
        if (c.fullHd) {
            ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_FORMAT_WORDS, format1080,
                                      sizeof format1080));
        }
        ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_START));
        ASSERT_TRUE(Dss(IOCTL_DSS_PIXEL_FORMAT, {kDssFormatYuv420}));
        ASSERT_TRUE(Dss(IOCTL_DSS_SOURCE_PLANES, {kDest, kDest + destLuma, kDest + destLuma * 5 / 4}));
        ASSERT_TRUE(Dss(IOCTL_DSS_PLACE, {100, 50, kDestW, kDestH}));
        ASSERT_TRUE(Dss(IOCTL_DSS_LINE_OFFSETS, {kDestW, kDestW / 2}));
        ASSERT_TRUE(Dss(IOCTL_DSS_ENABLE, {1}));
        ASSERT_TRUE(Dss(IOCTL_DSS_CHANNEL_INFO, std::vector<DWORD>(kDssMaxArguments, 0)));

        EXPECT_EQ(scaler[0x44 / 4], 0u) << "the scaler ran its job";
        EXPECT_EQ(scaler[0x48 / 4], 1u | 1u << 4) << "and is idle again";
        EXPECT_EQ(codec[0], kRedY);
        EXPECT_EQ(codec[destLuma - 1], kRedY);
        EXPECT_EQ(codec[destLuma * 3 / 2 - 1], kRedV);

        std::optional<nemar::testing::Picture> hdmi = nemar::testing::TakeScreenshot(Root(), "hdmi");
        ASSERT_TRUE(hdmi);
        EXPECT_EQ(hdmi->width, c.fullHd ? 1920 : 1280);
        EXPECT_TRUE(IsRed(hdmi->At(c.inside.x, c.inside.y))) << std::hex << hdmi->At(c.inside.x, c.inside.y);
        EXPECT_FALSE(IsRed(hdmi->At(c.above.x, c.above.y)));

        ASSERT_TRUE(Dss(IOCTL_DSS_ENABLE, {0}));
        hdmi = nemar::testing::TakeScreenshot(Root(), "hdmi");
        ASSERT_TRUE(hdmi);
        EXPECT_FALSE(IsRed(hdmi->At(c.inside.x, c.inside.y))) << "a disabled channel shows nothing";
        ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_POWER_DOWN));
        // Another job for the next case.
        std::memset(codec, 0, destLuma);
        scaler[0x44 / 4] = 2;
    }
}

}  // namespace
}  // namespace nemar::host::testing
