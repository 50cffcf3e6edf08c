// A 1280x720 4:2:0 video frame from a renderer to the composited HDMI output, beside its
// yardstick in one run:
// - BM_LayerFrameToHdmiOutput: the renderer copies the frame into its video layer's shared
//   buffer and presents it; devicehost (a thread of this process) converts it and shows it
//   through a full-screen window of the key colour, composing the window again. Process CPU
//   time, so devicehost's share counts: at 25 frames a second a frame may take 4 ms of it to
//   stay within a tenth of one core.
// - BM_PixmanConvertAndComposite: the same frame converted by pixman (its 4:2:0 format) into a
//   picture and composited into a 1280x720 framebuffer, in one process.
#include "bench_device.h"

#include <nemar/driver_contract.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/window_peer.h>
#include <nemar/video_layer.h>
#include <windows.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 3 / 2;

// A frame with some structure: luma ramps, chroma bands.
std::vector<std::uint8_t> MakeFrame() {
    std::vector<std::uint8_t> frame(kFrameBytes);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            frame[std::size_t(y) * kWidth + x] = std::uint8_t(16 + (x + y) % 220);
    for (std::size_t i = std::size_t{kWidth} * kHeight; i < kFrameBytes; ++i)
        frame[i] = std::uint8_t(64 + (i / 97) % 128);
    return frame;
}

// The transmitter's timing words of the 1280x720 format (horizontal blanking and total).
constexpr DWORD k720pWords[10] = {370, 62190, 6759150, 151660, 20490, 1028, 0, 0, 0, 0};

void BM_LayerFrameToHdmiOutput(benchmark::State& state) {
    BenchDevice device;
    nemar::testing::PeerProcess player("NemarBenchPlayer", "player");
    using nemar::testing::DriverRequest;
    if (!device.Ready() || !player.hwnd() || !DriverRequest(u"HDM1:", IOCTL_HDMI_POWER_UP) ||
        !DriverRequest(u"HDM1:", IOCTL_HDMI_FORMAT_WORDS, k720pWords, sizeof k720pWords) ||
        !DriverRequest(u"HDM1:", IOCTL_HDMI_START)) {
        state.SkipWithError("no device, peer or HDMI output");
        return;
    }
    player.Command("show 0 0 1280 720 100010");
    if (player.ReadLine() != "shown") {
        state.SkipWithError("the player window did not show");
        return;
    }
    auto layer = nemar::VideoLayer::Create(kFrameBytes);
    if (!layer) {
        state.SkipWithError("no layer");
        return;
    }
    const std::vector<std::uint8_t> frame = MakeFrame();
    const RECT whole{0, 0, kWidth, kHeight};
    const auto hdmi = static_cast<std::uint32_t>(nemar::host::DisplayOutput::Hdmi);
    for (auto _ : state) {
        std::memcpy(layer->Buffer(), frame.data(), kFrameBytes);  // the decoder's one copy
        if (layer->Present(nemar::VideoFormat::Yuv420, kWidth, kHeight, whole, hdmi) != 0) {
            state.SkipWithError("frame refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayerFrameToHdmiOutput)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_PixmanConvertAndComposite(benchmark::State& state) {
    std::vector<std::uint8_t> frame = MakeFrame();
    std::vector<std::uint32_t> picture(std::size_t{kWidth} * kHeight);
    std::vector<std::uint32_t> output(std::size_t{kWidth} * kHeight);
    // pixman's 4:2:0 format (V before U: the same work on the same bytes).
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_yv12, kWidth, kHeight, reinterpret_cast<std::uint32_t*>(frame.data()), kWidth);
    pixman_image_t* converted = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                                         picture.data(), kWidth * 4);
    pixman_image_t* screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                                      output.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, converted, 0, 0, 0, 0, 0, 0,
                                 kWidth, kHeight);
        pixman_image_composite32(PIXMAN_OP_SRC, converted, nullptr, screen, 0, 0, 0, 0, 0, 0,
                                 kWidth, kHeight);
        benchmark::DoNotOptimize(output.data());
    }
    pixman_image_unref(screen);
    pixman_image_unref(converted);
    pixman_image_unref(source);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PixmanConvertAndComposite)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
