// The photo output: the alignment, scaler and zoom arithmetic as tables, and the renderer on a
// test device (the codec memory and register blocks mapped from devicehost) with a recording
// "DSS1:": the channel's requests of a render and of the teardown, the scaler's registers,
// the alternating buffers, and a renderer whose set-up failed.
#include "yuv_render_geometry.h"
#include "yuv_renderer.h"

#include "device/registry_helpers.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <nemar/testing/device_test.h>
#include <pkfuncs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace pictora {
namespace {

using nemar::devices::ScopedDriverFake;

// Checks the photo output in two layers. Alignment, zoom and scaler registers are plain arithmetic
// and are compared with tables, with Same standing in for the comparison that RECT lacks. The
// renderer then runs against a fake display driver whose handler writes each request into m_calls,
// and the tests compare that log in order and by argument. A test that looks at one phase, such as
// a render or the teardown, clears the log just before it. Scaled renders are checked in the
// register block, which the test maps for itself.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PhotoOutputGeometry, RenderAlignment) {
    struct Case {
        const char* name;
        RECT crop, out, alignedCrop, alignedOut;
    };
    // The output width is taken before the left edge moves: 808 - 3 = 805 drops to 800, whereas
    // 808 measured from 0 would already divide by 8 and stay. In the crop case x goes from 17 to
    // 16 and the width from 30 to 16, y goes from 3 to 2 and the height of 6 stays.
    const Case cases[] = {
        {"805 wide from x 3", {0, 0, 800, 480}, {3, 1, 808, 481}, {0, 0, 800, 480}, {0, 0, 800, 480}},
        {"12 wide keeps its edge", {0, 0, 32, 32}, {3, 0, 15, 20}, {0, 0, 32, 32}, {0, 0, 8, 20}},
        {"crop to 16 and even", {17, 3, 47, 9}, {0, 0, 64, 64}, {16, 2, 32, 8}, {0, 0, 64, 64}},
    };
    for (const Case& c : cases) {
        AlignedRects a = AlignRender(c.crop, c.out);
        EXPECT_TRUE(Same(a.crop, c.alignedCrop)) << c.name;
        EXPECT_TRUE(Same(a.out, c.alignedOut)) << c.name;
    }
}

TEST(PhotoOutputGeometry, ZoomIsCappedAndOverflowShiftsTheCentre) {
    // A 100x100 picture in a 1000x1000 view: factor 10, limited to 4.
    ZoomPlan capped = PlanZoom({0, 0, 1000, 1000}, {50, 50}, 100, 100, 800, 480, 0);
    EXPECT_DOUBLE_EQ(capped.factor, 4.0);
    // The view reaches 100 pixels past the right edge: the centre moves 50 to the left.
    ZoomPlan shifted = PlanZoom({0, 0, 900, 480}, {600, 240}, 1800, 960, 800, 480, 0);
    // At factor 0.5 the picture is 900 wide. A view of 800 around x 600 covers 200 to 1000, which
    // is 100 too far, and half of that is taken off the centre: 600 - 50 = 550.
    EXPECT_EQ(shifted.centre.x, 550);
    EXPECT_EQ(shifted.centre.y, 240);
    EXPECT_DOUBLE_EQ(shifted.factor, 0.5);
    EXPECT_TRUE(Same(shifted.out, {0, 0, 800, 480}));
    // The output of 800 x 480 at factor 0.5 takes 1600 x 960 source pixels.
    EXPECT_TRUE(Same(shifted.crop, {0, 0, 1600, 960}));
    EXPECT_TRUE(shifted.render);
}

TEST(PhotoOutputGeometry, ScalerRegisters) {
    ScalerJob job{0x46000000, 640, 480, 0, {16, 2, 336, 242}, 3, 0x47000000, 800, 480};
    auto writes = ScalerProgram(job);
    // The crop starts at (16, 2), so the luma address skips 2 rows of 640 and 16 bytes. Each
    // chroma plane has half the size both ways and skips 1 row of 320 and 8 bytes; the second one
    // lies a quarter of the luma size further on. The ratios at 0x40 are fixed point with 8
    // fraction bits, cut off: 320 * 256 / 800 = 102 across and 240 * 256 / 480 = 128 down.
    const ScalerWrite expected[] = {
        {0x00, 0x46000000 + 2 * 640 + 16},
        {0x04, 0x46000000 + 480 * 640 + 320 * 1 + 8},
        {0x08, 0x46000000 + 480 * 640 + 320 + 8 + 480 * 640 / 4},
        {0x0C, 320 | (240u << 16)},
        {0x10, 640 | (640u << 15)},
        {0x14, 3},
        {0x20, 0x47000000},
        {0x24, 0x47000000 + 800 * 480},
        {0x28, 0x47000000 + 800 * 480 + 800 * 480 / 4},
        {0x2C, 800 | (480u << 16)},
        {0x30, 800 | (400u << 16)},
        {0x34, 3},
        {0x40, ((320u << 8) / 800) | (((240u << 8) / 480) << 16)},
        {0x48, 1u << 4},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(writes[i].offset, expected[i].offset) << i;
        EXPECT_EQ(writes[i].value, expected[i].value) << std::hex << expected[i].offset;
    }
}

// One request the channel got: its code, sub and argument words.
struct DssCall {
    DWORD code, sub;
    std::vector<DWORD> args;
    // Lets a whole log be compared with an expected list in one check.
    bool operator==(const DssCall&) const = default;
};

class PhotoOutputTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Written before a test constructs its renderer. The handlers are installed here as well,
        // so the log also catches what the constructor sends.
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\BuiltIn\\VIZ_DSS", u"NewLCDCDriver", 1);
        for (DWORD code : kDssRequestCodes)
            m_dss->SetHandler(code, [this, code](const std::vector<BYTE>& in,
                                                 std::vector<BYTE>& out) -> DWORD {
                return Record(code, in, out);
            });
    }
    // A request comes flat: channel, sub and count, then the argument words.
    DWORD Record(DWORD code, const std::vector<BYTE>& in, std::vector<BYTE>& out) {
        // Two kinds of request arrive here. One with a header in its input is a command and is
        // logged with its words; one without, but with room in its output, is a read and is
        // answered. A request that is neither leaves no entry.
        if (in.size() >= kDssFlatHeaderBytes) {
            DWORD header[3];
            std::memcpy(header, in.data(), sizeof header);
            std::vector<DWORD> words((in.size() - kDssFlatHeaderBytes) / 4);
            std::memcpy(words.data(), in.data() + kDssFlatHeaderBytes, words.size() * 4);
            // The count in the header must agree with the number of words that really follow it.
            EXPECT_EQ(words.size(), header[2]);
            if (code == IOCTL_DSS_CHANNEL_INFO)
                words.resize(1);  // the configuration word
            m_calls.push_back(DssCall{code, header[1], words});
            out.clear();
        } else if (out.size() >= kDssChannelInfoBytes) {  // a read of the channel information
            std::fill(out.begin(), out.end(), BYTE{0});
            // The answer starts with m_config, so a test chooses progressive or interlaced output
            // by setting that member before the renderer reads it.
            std::memcpy(out.data(), &m_config, sizeof m_config);
            // A read carries no sub, so 0xFFFF marks it in the log.
            m_calls.push_back({code, 0xFFFF, {}});
        }
        return 0;
    }
    std::vector<DWORD> Codes() const {
        std::vector<DWORD> codes;
        for (const DssCall& call : m_calls)
            codes.push_back(call.code);
        return codes;
    }
    // Finds the first request with this code, or null. The pointer goes into m_calls and is no
    // longer good once another request is logged or the log is cleared.
    const DssCall* Find(DWORD code) const {
        for (const DssCall& call : m_calls)
            if (call.code == code)
                return &call;
        return nullptr;
    }

    ScopedDriverFake m_dss{u"DSS1:"};
    std::vector<DssCall> m_calls;
    DWORD m_config = kDssConfigTvMode | kDssConfigProgressive;
};

TEST_F(PhotoOutputTest, ABypassedRenderShowsTheFrameOnTheChannel) {
    CYUVRenderer renderer(1920, 1080);
    ASSERT_TRUE(renderer.Ready());
    // Drops what the set-up sent, so that the order below is the render's alone.
    m_calls.clear();
    renderer.SetBypassScaler(1);
    // One of the renderer's own buffers serves as the source, which gives the frame an address
    // inside the codec memory.
    const DWORD frame = renderer.ScalerBuffer(1);
    ASSERT_TRUE(renderer.Render({frame, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080},
                                kFormatYuv420));
    const std::vector<DWORD> order = {
        IOCTL_DSS_GROUP_ENABLE, IOCTL_DSS_GROUP_RANGE, IOCTL_DSS_GROUP_COLOUR,
        IOCTL_DSS_BLEND_MODE,   IOCTL_DSS_BLEND_LEVEL, IOCTL_DSS_PIXEL_FORMAT,
        IOCTL_DSS_SOURCE_PLANES, IOCTL_DSS_PLACE,      IOCTL_DSS_LINE_OFFSETS,
        IOCTL_DSS_CLEAR,        IOCTL_DSS_PATH_SELECT, IOCTL_DSS_PATH_CONFIG,
        IOCTL_DSS_DEPTH,        IOCTL_DSS_ENABLE,      IOCTL_DSS_CHANNEL_INFO,
        IOCTL_DSS_CHANNEL_INFO};
    EXPECT_EQ(Codes(), order);
    const DWORD luma = 1920 * 1080;
    // The three planes lie one after another: 1920 * 1080 = 2073600 bytes of luma, then a chroma
    // plane of a quarter of that, 518400 bytes, then the second one.
    EXPECT_EQ(Find(IOCTL_DSS_SOURCE_PLANES)->args,
              (std::vector<DWORD>{frame, frame + luma, frame + luma + luma / 4}));
    EXPECT_EQ(Find(IOCTL_DSS_PLACE)->args, (std::vector<DWORD>{0, 0, 1920, 1080}));
    // A chroma line is half as long as a luma line.
    EXPECT_EQ(Find(IOCTL_DSS_LINE_OFFSETS)->args, (std::vector<DWORD>{1920, 960}));
    EXPECT_EQ(Find(IOCTL_DSS_PIXEL_FORMAT)->args, (std::vector<DWORD>{13}));
    EXPECT_EQ(Find(IOCTL_DSS_PIXEL_FORMAT)->sub, 0u);  // the block is zeroed first
    EXPECT_EQ(Find(IOCTL_DSS_GROUP_ENABLE)->sub, 1u);
    EXPECT_EQ(Find(IOCTL_DSS_ENABLE)->args, (std::vector<DWORD>{1}));
    EXPECT_EQ(renderer.ScalerCurrent(), -1);  // the scaler was not used
}

TEST_F(PhotoOutputTest, ScaledRendersAlternateTheScalerBuffersAndProgramIt) {
    CYUVRenderer renderer(800, 480);
    ASSERT_TRUE(renderer.Ready());
    // A second mapping of the scaler's registers, through which the test sees what the renderer
    // wrote. The offsets are in bytes, hence the division by 4 in each index.
    auto* regs = static_cast<volatile DWORD*>(MapPhysical(0xF0220000, 100));
    ASSERT_NE(regs, nullptr);
    // The source is 640 wide and the output 800, and the bypass is not set, so the frame has to go
    // through the scaler.
    const RenderFrame frame{renderer.VideoPhysical(), 640, 480};
    ASSERT_TRUE(renderer.Render(frame, {0, 0, 640, 480}, {0, 0, 800, 480}, kFormatYuv420));
    EXPECT_EQ(renderer.ScalerCurrent(), 0);
    EXPECT_EQ(regs[0x20 / 4], renderer.ScalerBuffer(0));
    EXPECT_EQ(regs[0x2C / 4], 800u | (480u << 16));
    EXPECT_EQ(regs[0x44 / 4], 2u);
    // The same bit that ScalerProgram puts last, at offset 0x48.
    EXPECT_TRUE(regs[0x48 / 4] & (1u << 4));
    ASSERT_TRUE(renderer.Render(frame, {0, 0, 640, 480}, {0, 0, 800, 480}, kFormatYuv420));
    EXPECT_EQ(renderer.ScalerCurrent(), 1);
    // The second render writes to the other buffer and leaves the one handed to the channel before
    // it untouched.
    EXPECT_EQ(regs[0x20 / 4], renderer.ScalerBuffer(1));
    EXPECT_EQ(m_calls.back().code, IOCTL_DSS_CHANNEL_INFO);
    UnmapPhysical(const_cast<DWORD*>(regs));
}

TEST_F(PhotoOutputTest, TeardownTakesTheChannelDown) {
    // Held by pointer so that the destructor runs at a chosen place and its requests can be
    // checked afterwards.
    auto renderer = std::make_unique<CYUVRenderer>(1280, 720);
    m_calls.clear();
    renderer.reset();
    // Blending and the group settings go back first, and the channel is switched off last.
    const std::vector<DssCall> expected = {
        {IOCTL_DSS_BLEND_MODE, 0, {0}},       {IOCTL_DSS_BLEND_LEVEL, 0, {255}},
        {IOCTL_DSS_GROUP_ENABLE, 0, {0}},     {IOCTL_DSS_GROUP_RANGE, 0, {16, 0, 16}},
        {IOCTL_DSS_GROUP_COLOUR, 0, {255, 255, 255}}, {IOCTL_DSS_ENABLE, 0, {0}}};
    EXPECT_EQ(m_calls, expected);
}

TEST_F(PhotoOutputTest, InterlacedChannelHalvesTheVerticalPlace) {
    // Without the progressive flag the TV mode counts as interlaced. It is set before
    // UpdateInterlace, which picks it up from the channel.
    m_config = kDssConfigTvMode;  // 1080i
    CYUVRenderer renderer(1920, 1080);
    renderer.UpdateInterlace();
    EXPECT_TRUE(renderer.Interlaced());
    m_calls.clear();
    renderer.SetBypassScaler(1);
    renderer.Render({renderer.ScalerBuffer(0), 1920, 1080}, {0, 0, 1920, 1080},
                    {0, 100, 1920, 980}, kFormatYuv420);
    // Only the vertical position is halved, 100 to 50. The height stays 980 - 100 = 880.
    EXPECT_EQ(Find(IOCTL_DSS_PLACE)->args, (std::vector<DWORD>{0, 50, 1920, 880}));
}

TEST_F(PhotoOutputTest, AFailedSetUpRendersNothingAndTheClockStillTurns) {
    ScopedDriverFake hal{u"HAL"};
    // Set before the renderer exists, so that its mappings fail during construction.
    hal->SetCallFails(IOCTL_HAL_MAP_PHYSICAL, true);
    {
        // The inner block ends the renderer's life before the clock calls are read, so the
        // switch-off by the destructor is among them.
        CYUVRenderer renderer(1920, 1080);
        EXPECT_FALSE(renderer.Ready());
        m_calls.clear();
        EXPECT_FALSE(renderer.Render({0x46000000, 1920, 1080}, {0, 0, 1920, 1080},
                                     {0, 0, 1920, 1080}, kFormatYuv420));
        // The refused render sent nothing to the channel, not even a part of the sequence.
        EXPECT_TRUE(Codes().empty());
    }
    std::vector<std::pair<DWORD, BYTE>> clock;  // sub-command and on flag, bus 6 each
    // The fields are picked out of the raw input by offset: the sub-command at 0, the on flag as a
    // byte at 52 and the bus at 88.
    for (const auto& in : hal->InputsOf(IOCTL_HAL_SET_DDI_CLOCK)) {
        DWORD sub, bus;
        std::memcpy(&sub, in.data(), 4);
        std::memcpy(&bus, in.data() + 88, 4);
        EXPECT_EQ(bus, 6u);
        clock.emplace_back(sub, in[52]);
    }
    // Both clocks go on and later off again in the same order, although the set-up failed in
    // between. The teardown must not depend on Ready, or the clocks would stay on.
    const std::vector<std::pair<DWORD, BYTE>> expected = {
        {0x2229F0, 1}, {0x2229F4, 1}, {0x2229F0, 0}, {0x2229F4, 0}};
    EXPECT_EQ(clock, expected);
}

TEST_F(PhotoOutputTest, AnUnalignedMapIsRefused) {
    ScopedDriverFake hal{u"HAL"};
    // The address lies 0x800, that is 2048 bytes, past a 4096-byte page boundary. It is turned
    // down before the driver is called, as the empty input list shows.
    EXPECT_EQ(MapPhysical(0x46000800, 4096), nullptr);
    EXPECT_TRUE(hal->InputsOf(IOCTL_HAL_MAP_PHYSICAL).empty());
}

}  // namespace
}  // namespace pictora
