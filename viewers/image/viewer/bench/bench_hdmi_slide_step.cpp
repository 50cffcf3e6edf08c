// One step of the HDMI slide show at 1920x1080 beside its yardstick, in one run:
// - ours: the slide's bitmap converted to a YUV frame, placed in the frame buffer in the
//   mapped codec memory, put through the emulated scaler by the photo output (a full-size
//   crop, so the scaler's pass is part of the step) and shown on the display channel, which
//   devicehost (a thread of this process) converts into the live HDMI output's framebuffer.
// - yardstick: libswscale converting the same bitmap to 4:2:0.
// The step's target is at most three times the yardstick's time.
#include "yuv_frame.h"
#include "yuv_renderer.h"

#include "device/imaging_factory.h"
#include "device/physical_memory.h"
#include "device/registry_helpers.h"

#include <nemar/device_registry.h>
#include <nemar/driver_contract.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/in_process_device.h>
#include <nemar/testing/side_by_side.h>
#include <nemar/testing/temp_folder.h>
#include <nemar/com_ptr.h>
#include <objbase.h>

#include <benchmark/benchmark.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The transmitter's timing words whose active width is 1920 (horizontal blanking and total).
constexpr DWORD k1080Words[10] = {280, 0, 2200u << 12, 0, 0, 0, 0, 0, 0, 0};

struct SlideDevice {
    nemar::testing::TempFolder root{"hdmi-slide-bench"};
    nemar::testing::InProcessDevice device{root.Path()};
    nemar::ComPtr<IBitmapImage> bitmap;
    std::unique_ptr<pictora::CYUVRenderer> renderer;
    BYTE* frameBuffer = nullptr;
    bool ready = false;

    SlideDevice() {
        namespace fs = std::filesystem;
        fs::create_directories(root.Path() + "/Windows");
        fs::copy_file(NEMAR_BENCH_IMAGING_LIBRARY, root.Path() + "/Windows/libnemar_imaging.so");
        using nemar::testing::DriverRequest;
        if (device.Start() != 0 || nemar::ImportModelRegistry("K3", "en") != ERROR_SUCCESS ||
            FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) ||
            !CreateImagingFactory() || !DriverRequest(u"HDM1:", IOCTL_HDMI_POWER_UP) ||
            !DriverRequest(u"HDM1:", IOCTL_HDMI_FORMAT_WORDS, k1080Words, sizeof k1080Words) ||
            !DriverRequest(u"HDM1:", IOCTL_HDMI_START))
            return;
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\BuiltIn\\VIZ_DSS", u"NewLCDCDriver", 1);
        ready = MakeBitmap() && MakeRenderer();
    }
    ~SlideDevice() {
        if (frameBuffer)
            UnmapPhysical(frameBuffer);
        renderer.reset();
        bitmap.Reset();
        ReleaseImagingFactory();
        CoUninitialize();
    }

    // A slide with some structure: colour ramps across and down.
    bool MakeBitmap() {
        BitmapData pixels{};
        if (FAILED(GetImagingFactory()->CreateNewBitmap(kWidth, kHeight, PixelFormat32bppRGB,
                                                        bitmap.Out())) ||
            FAILED(bitmap->LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite,
                                    PixelFormat32bppRGB, &pixels)))
            return false;
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(pixels.Scan0) +
                                                         std::size_t(y) * pixels.Stride);
            for (int x = 0; x < kWidth; ++x)
                row[x] = std::uint32_t(x * 255 / kWidth) << 16 |
                         std::uint32_t(y * 255 / kHeight) << 8 | std::uint32_t((x + y) & 0xFF);
        }
        return SUCCEEDED(bitmap->UnlockBits(&pixels));
    }
    bool MakeRenderer() {
        renderer = std::make_unique<pictora::CYUVRenderer>(kWidth, kHeight);
        if (!renderer->Ready())
            return false;
        frameBuffer = static_cast<BYTE*>(
            MapPhysical(renderer->VideoPhysical(), kWidth * kHeight * 3 / 2));
        return frameBuffer != nullptr;
    }

    // The viewer's step, with the scaler in the path.
    bool Step() {
        pictora::YUVFrame frame;
        if (!pictora::ConvertBitmapToYUV(&frame, bitmap.Get()) ||
            !pictora::PlaceYUVFrame(&frame, frameBuffer, kWidth, kHeight, 0))
            return false;
        renderer->SetBypassScaler(0);
        const RECT whole{0, 0, kWidth, kHeight};
        return renderer->Render({renderer->VideoPhysical(), kWidth, kHeight}, whole, whole,
                                pictora::kFormatYuv420);
    }
};

void BM_HdmiSlideStepBesideSwscale(benchmark::State& state) {
    SlideDevice slides;
    if (!slides.ready) {
        state.SkipWithError("no device, HDMI output or photo output");
        return;
    }
    SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGR0, kWidth, kHeight,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> yuv(std::size_t{kWidth} * kHeight * 3 / 2);
    // The bitmap's pixels are read as the step's conversion reads them: locked, then unlocked.
    auto convert = [&] {
        BitmapData pixels{};
        if (FAILED(slides.bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppRGB,
                                           &pixels)))
            return false;
        const std::uint8_t* source[] = {static_cast<const std::uint8_t*>(pixels.Scan0)};
        const int sourceStride[] = {pixels.Stride};
        std::uint8_t* dest[] = {yuv.data(), yuv.data() + kWidth * kHeight,
                                yuv.data() + kWidth * kHeight * 5 / 4};
        const int destStride[] = {kWidth, kWidth / 2, kWidth / 2};
        const bool converted =
            sws_scale(sws, source, sourceStride, 0, kHeight, dest, destStride) == kHeight;
        return SUCCEEDED(slides.bitmap->UnlockBits(&pixels)) && converted;
    };
    bench::RunSideBySide(state, [&] { return slides.Step(); }, convert);
    sws_freeContext(sws);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HdmiSlideStepBesideSwscale)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
