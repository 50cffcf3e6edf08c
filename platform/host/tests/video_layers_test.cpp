// The video layers on devicehost's side: frames converted and scaled into their rectangle,
// shown only where the windows show the key colour, checked against the renderer's buffer,
// and gone with the renderer's process.
#include "devicehost/frame_conversion.h"
#include "devicehost/video_layers.h"

#include <nemar/video_layer.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace nemar::host {
namespace {

TEST(FrameConversion, FourTwoZeroColoursAsTheFrameCaptureConvertsThem) {
    struct Case {
        const char* what;
        std::uint8_t y, u, v;
        std::uint32_t expected;
    };
    const Case kCases[] = {
        {"black", 16, 128, 128, 0x000000},
        {"white", 235, 128, 128, 0xFFFFFF},
        {"red", 81, 90, 240, 0xFF0000},
        {"blue, clamped", 41, 240, 110, 0x0000FF},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::uint8_t frame[6] = {c.y, c.y, c.y, c.y, c.u, c.v};  // 2x2
        std::uint32_t out[4] = {};
        ConvertYuv420(frame, 2, 2, out, 2, 2);
        EXPECT_EQ(out[0], c.expected);
        EXPECT_EQ(out[3], c.expected);
    }
}

TEST(FrameConversion, ScalingTakesTheNearestSample) {
    // 4x2 frame: left half black, right half white; scaled to 2x1 and to 8x2.
    const std::uint8_t frame[8 + 4] = {16, 16, 235, 235, 16, 16, 235, 235, 128, 128, 128, 128};
    std::uint32_t narrow[2] = {};
    ConvertYuv420(frame, 4, 2, narrow, 2, 1);
    EXPECT_EQ(narrow[0], 0x000000u);
    EXPECT_EQ(narrow[1], 0xFFFFFFu);
    std::uint32_t wide[16] = {};
    ConvertYuv420(frame, 4, 2, wide, 8, 2);
    EXPECT_EQ(wide[3], 0x000000u);
    EXPECT_EQ(wide[4], 0xFFFFFFu);
    EXPECT_EQ(wide[15], 0xFFFFFFu);
    const std::uint32_t rgb[2] = {0x123456, 0x654321};
    std::uint32_t scaled[4] = {};
    ScaleRgb32(reinterpret_cast<const std::uint8_t*>(rgb), 2, 1, scaled, 4, 1);
    EXPECT_EQ(scaled[1], 0x123456u);
    EXPECT_EQ(scaled[2], 0x654321u);
}

// A renderer's buffer as the client makes one: named for the serial, sealed.
struct RendererBuffer {
    int fd = -1;
    std::uint8_t* bits = nullptr;
    std::size_t bytes = 0;
    RendererBuffer(std::uint32_t serial, std::size_t size) : bytes(size) {
        fd = ::memfd_create(("nemar-layer-" + std::to_string(serial)).c_str(),
                            MFD_CLOEXEC | MFD_ALLOW_SEALING);
        ::ftruncate(fd, static_cast<off_t>(size));
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW);
        bits = static_cast<std::uint8_t*>(
            ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    }
    ~RendererBuffer() {
        ::munmap(bits, bytes);
        ::close(fd);
    }
};

TEST(VideoLayers, FramesAreCheckedAgainstTheBufferAndShowOnlyThroughTheKey) {
    const auto pid = static_cast<std::uint32_t>(::getpid());
    RendererBuffer buffer(5, 4 * 2 * 3 / 2);
    VideoLayers layers;
    LayerAttachReply attached{};
    ASSERT_EQ(layers.Attach(pid, {static_cast<std::uint32_t>(buffer.fd), 6, 12}, &attached),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));  // not the memfd named
    ASSERT_EQ(layers.Attach(pid, {static_cast<std::uint32_t>(buffer.fd), 5, 12}, &attached), 0u);
    EXPECT_EQ(attached.physicalAddress, VideoLayers::kFramePlanesBase);
    std::memset(buffer.bits, 81, 8);  // red
    buffer.bits[8] = buffer.bits[9] = 90;
    buffer.bits[10] = buffer.bits[11] = 240;

    const auto yuv = static_cast<std::uint32_t>(LayerFormat::Yuv420);
    const auto rgb = static_cast<std::uint32_t>(LayerFormat::Rgb32);
    const auto lcd = static_cast<std::uint32_t>(DisplayOutput::Lcd);
    struct Case {
        const char* what;
        std::uint32_t pid;
        LayerFrameRequest frame;
        DWORD expected;
    };
    const Case kCases[] = {
        {"another process's layer", pid + 1, {attached.layer, yuv, 4, 2, lcd, {0, 0, 4, 4}},
         ERROR_INVALID_HANDLE},
        {"larger than the buffer", pid, {attached.layer, yuv, 4, 4, lcd, {0, 0, 4, 4}},
         ERROR_INVALID_PARAMETER},
        {"RGB32 larger than the buffer", pid, {attached.layer, rgb, 4, 2, lcd, {0, 0, 4, 4}},
         ERROR_INVALID_PARAMETER},
        {"odd 4:2:0", pid, {attached.layer, yuv, 3, 2, lcd, {0, 0, 4, 4}},
         ERROR_INVALID_PARAMETER},
        {"no such output", pid, {attached.layer, yuv, 4, 2, 7, {0, 0, 4, 4}},
         ERROR_INVALID_PARAMETER},
        {"a rectangle beyond any output", pid, {attached.layer, yuv, 4, 2, lcd, {0, 0, 5000, 4}},
         ERROR_INVALID_PARAMETER},
        {"the frame, scaled to 4x4 at (1,1)", pid, {attached.layer, yuv, 4, 2, lcd, {1, 1, 5, 5}},
         0},
    };
    std::vector<RECT> changed;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layers.Frame(c.pid, c.frame, &changed), c.expected);
    }
    ASSERT_EQ(changed.size(), 1u);

    // An 8x8 output: key colour in its left half only.
    std::vector<std::uint32_t> output(64, 0x00FF00);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            output[y * 8 + x] = kVideoKeyColour;
    layers.ShowThrough(output.data(), 8, 8, RECT{0, 0, 8, 8}, DisplayOutput::Lcd);
    EXPECT_EQ(output[1 * 8 + 1], 0xFF0000u);  // key inside the layer: the video
    EXPECT_EQ(output[4 * 8 + 3], 0xFF0000u);
    EXPECT_EQ(output[0 * 8 + 0], kVideoKeyColour);  // key outside the layer
    EXPECT_EQ(output[1 * 8 + 4], 0x00FF00u);  // inside the layer, no key: the window
    std::vector<std::uint32_t> hdmi(64, kVideoKeyColour);
    layers.ShowThrough(hdmi.data(), 8, 8, RECT{0, 0, 8, 8}, DisplayOutput::Hdmi);
    EXPECT_EQ(hdmi[1 * 8 + 1], kVideoKeyColour);  // routed to the panel only

    // The renderer's process ends: the layer and its region are gone.
    EXPECT_NE(layers.FindRegion(attached.physicalAddress, 12), nullptr);
    EXPECT_EQ(layers.FindRegion(attached.physicalAddress, 13), nullptr);
    changed.clear();
    layers.ProcessEnded(pid, &changed);
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(layers.FindRegion(attached.physicalAddress, 12), nullptr);
}

}  // namespace
}  // namespace nemar::host
