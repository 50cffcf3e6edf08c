// The HDMI overlay on a test device: the plane mapped from the emulated codec memory, a
// recording HDM1: for the driver controls. Construction clears and announces the plane,
// Update copies only inside the plane and inside the mapped bytes, deletion leaves the plane
// cleared and sized 0 x 0, and without the driver nothing is written.
#include "output/hdmi_overlay.h"

#include "device/physical_memory.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <nemar/testing/device_test.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace cinora {
namespace {

using nemar::devices::ScopedDriverFake;
using Bytes = std::vector<BYTE>;

constexpr DWORD kPlaneAddress = 0x86000000 - 0x40000000 + 0x800000;

Bytes Words(std::initializer_list<DWORD> words) {
    Bytes bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.begin(), bytes.size());
    return bytes;
}

class HdmiOverlayTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_view = static_cast<std::uint16_t*>(MapPhysical(kPlaneAddress, kOverlayBytesLarge));
        ASSERT_NE(m_view, nullptr);
        std::fill_n(m_view, kOverlayBytesLarge / 2, std::uint16_t{0xBEEF});
    }
    void TearDown() override {
        UnmapPhysical(m_view);
        DeviceTest::TearDown();
    }
    std::uint16_t Pixel(int width, int x, int y) const { return m_view[y * width + x]; }
    int CountNot(std::uint16_t value, std::size_t pixels) const {
        return int(std::count_if(m_view, m_view + pixels,
                                 [value](std::uint16_t p) { return p != value; }));
    }

    ScopedDriverFake m_hdmi{u"HDM1:"};
    std::uint16_t* m_view = nullptr;
};

TEST_F(HdmiOverlayTest, MadeClearedAndAnnounced) {
    HdmiOverlay overlay(true);
    ASSERT_TRUE(overlay.Ready());
    EXPECT_EQ(overlay.PlanePhysicalAddress(), kPlaneAddress);
    EXPECT_EQ(CountNot(kOverlayKey, kOverlayBytesLarge / 2), 0);
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_SET_OVERLAY_ADDRESS),
              (std::vector<Bytes>{Words({kPlaneAddress})}));
}

TEST_F(HdmiOverlayTest, UpdateCopiesOnlyInsideThePlane) {
    HdmiOverlay overlay(true);
    const int W = 64, H = 32;
    struct Case {
        const char* name;
        int x, y, w, h;
        int sourceX, sourceY;
        int expectedPixels;  // written inside the plane
    };
    const Case cases[] = {
        {"inside", 4, 4, 8, 2, 0, 0, 16},
        {"past the right and bottom", 60, 30, 8, 4, 0, 0, 4 * 2},
        {"before the left and top", -3, -1, 8, 4, 0, 0, 5 * 3},
        {"wholly outside", 70, 0, 8, 4, 0, 0, 0},
        {"source offset", 0, 0, 4, 1, 2, 1, 4},
    };
    for (const Case& c : cases) {
        overlay.Clear();
        // Source pixel (sx, sy) holds sy * 100 + sx + 1, w pixels a row.
        std::vector<std::uint16_t> source((c.h + c.sourceY) * c.w + c.sourceX + c.w);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = std::uint16_t((i / c.w) * 100 + i % c.w + 1);
        overlay.Update(W, H, c.x, c.y, c.w, c.h, source.data(), c.sourceX, c.sourceY);
        EXPECT_EQ(CountNot(kOverlayKey, kOverlayBytesLarge / 2), c.expectedPixels) << c.name;
        for (int r = std::max(c.y, 0); r < std::min(c.y + c.h, H); ++r)
            for (int col = std::max(c.x, 0); col < std::min(c.x + c.w, W); ++col)
                ASSERT_EQ(Pixel(W, col, r),
                          source[(r - c.y + c.sourceY) * c.w + (col - c.x + c.sourceX)])
                    << c.name << " at " << col << "," << r;
    }
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_SET_OVERLAY_SIZE).back(), Words({W, H}));
}

// The first variant maps 0x1D0000 bytes: 1080 lines of 1920 need 0x3F4800, so the lines past
// the mapping are not written (nothing after the mapped bytes changes).
TEST_F(HdmiOverlayTest, UpdateStaysInsideTheMappedBytes) {
    HdmiOverlay overlay(false);
    std::fill_n(m_view + kOverlayBytesSmall / 2, (kOverlayBytesLarge - kOverlayBytesSmall) / 2,
                std::uint16_t{0xBEEF});
    const std::vector<std::uint16_t> source(1920 * 1080, 0x07E0);
    overlay.Update(1920, 1080, 0, 0, 1920, 1080, source.data(), 0, 0);
    const int mappedRows = int(kOverlayBytesSmall / 2 / 1920);
    EXPECT_EQ(Pixel(1920, 1919, mappedRows - 1), 0x07E0);
    EXPECT_TRUE(std::all_of(m_view + kOverlayBytesSmall / 2, m_view + kOverlayBytesLarge / 2,
                            [](std::uint16_t p) { return p == 0xBEEF; }));
}

TEST_F(HdmiOverlayTest, DeletionClearsAndSwitchesThePlaneOff) {
    auto overlay = std::make_unique<HdmiOverlay>(true);
    const std::vector<std::uint16_t> source(100 * 20, 0xF800);
    overlay->Update(1280, 720, 10, 10, 100, 20, source.data(), 0, 0);
    overlay.reset();
    EXPECT_EQ(CountNot(kOverlayKey, kOverlayBytesLarge / 2), 0);
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_SET_OVERLAY_SIZE).back(), Words({0, 0}));
}

TEST_F(HdmiOverlayTest, WithoutTheDriverNothingIsWritten) {
    m_hdmi->SetOpenFails(true);
    {
        HdmiOverlay overlay(true);
        EXPECT_FALSE(overlay.Ready());
        const std::vector<std::uint16_t> source(16, 0xF800);
        overlay.Update(64, 32, 0, 0, 4, 4, source.data(), 0, 0);
    }
    EXPECT_EQ(CountNot(0xBEEF, kOverlayBytesLarge / 2), 0);
    EXPECT_TRUE(m_hdmi->Calls().empty());
}

}  // namespace
}  // namespace cinora
