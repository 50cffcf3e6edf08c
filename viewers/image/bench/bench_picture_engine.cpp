// The picture engine's costs beside their yardsticks: a 4000 x 3000 camera JPEG opened into an
// 800 x 480 slide and an 87 x 57 thumbnail through CPhotoImage::Load, beside djpeg -scale 1/4
// and 1/8 of the same file in alternating rounds (a separate process, as the tool is; its start
// is part of its time, and its CPU time is counted as a reaped child's);
// and a 1920 x 1080 picture turned into a YUV 4:2:0 frame, beside libswscale's conversion of the
// same pixels. One device root with the imaging component, made at the first use.
#include "device/imaging_factory.h"
#include "image_object.h"
#include "yuv_frame.h"

#include <nemar/com_ptr.h>
#include <nemar/device_registry.h>
#include <nemar/testing/child_process.h>
#include <nemar/testing/side_by_side.h>
#include <nemar/testing/temp_device_root.h>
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

struct BenchDevice {
    nemar::testing::TempDeviceRoot root{"picture-bench"};
    bool ready = false;

    BenchDevice() {
        std::filesystem::create_directories(root.Path() + "/Windows");
        std::filesystem::copy_file(NEMAR_BENCH_IMAGING_LIBRARY,
                                   root.Path() + "/Windows/libnemar_imaging.so");
        std::filesystem::create_directories(root.Path() + "/Pictures");
        ready = nemar::ImportModelRegistry("K1", "en") == ERROR_SUCCESS &&
                SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) &&
                CreateImagingFactory() &&
                nemar::testing::RunProgram({"convert", "-size", "4000x3000", "plasma:fractal",
                                            "-quality", "90", HostPicture()})
                        .exitCode == 0;
    }
    std::string HostPicture() const { return root.Path() + "/Pictures/camera.jpg"; }
};

BenchDevice& Device() {
    static BenchDevice device;
    return device;
}

// CPhotoImage::Load into w x h beside djpeg at `scale` of the same file, round by round.
void LoadBesideDjpeg(benchmark::State& state, UINT w, UINT h, const char* scale) {
    if (!Device().ready) {
        state.SkipWithError("no device root");
        return;
    }
    auto load = [&] {
        pictora::CPhotoImage picture;
        return picture.Load(u"\\Pictures\\camera.jpg", 0, w, h, 1, 0) &&
               picture.m_info.Width != 0;
    };
    auto djpeg = [&] {
        return nemar::testing::RunProgram({"djpeg", "-scale", scale, "-outfile", "/dev/null",
                                           Device().HostPicture()})
                   .exitCode == 0;
    };
    bench::RunSideBySide(state, load, djpeg);
}

void BM_LoadSlide800x480(benchmark::State& state) { LoadBesideDjpeg(state, 800, 480, "1/4"); }
void BM_LoadThumbnail87x57(benchmark::State& state) { LoadBesideDjpeg(state, 87, 57, "1/8"); }

// A 1920 x 1080 picture of soft gradients held by an image object.
std::vector<std::uint32_t> HdPixels() {
    std::vector<std::uint32_t> pixels(1920 * 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            pixels[y * 1920 + x] = std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 |
                                   std::uint32_t((x + y) & 0xFF);
    return pixels;
}

void BM_MakeYUVFrame1080p(benchmark::State& state) {
    if (!Device().ready) {
        state.SkipWithError("no device root");
        return;
    }
    nemar::ComPtr<IBitmapImage> bitmap;
    GetImagingFactory()->CreateNewBitmap(1920, 1080, PixelFormat32bppRGB, bitmap.Out());
    BitmapData data{};
    bitmap->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppRGB, &data);
    auto pixels = HdPixels();
    std::memcpy(data.Scan0, pixels.data(), pixels.size() * 4);
    bitmap->UnlockBits(&data);
    nemar::ComPtr<IImage> image;
    bitmap.As(IID_IImage, &image);
    pictora::CImage picture;
    picture.Adopt(image.Detach());
    pictora::YUVFrame frame;
    for (auto _ : state)
        benchmark::DoNotOptimize(pictora::MakeYUVFrame(&picture, &frame));
}

void BM_SwscaleYuv420_1080p(benchmark::State& state) {
    auto pixels = HdPixels();
    SwsContext* context = sws_getContext(1920, 1080, AV_PIX_FMT_BGRA, 1920, 1080,
                                         AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> y(1920 * 1080), u(1920 * 1080 / 4), v(1920 * 1080 / 4);
    const std::uint8_t* source[] = {reinterpret_cast<const std::uint8_t*>(pixels.data())};
    const int sourceStride[] = {1920 * 4};
    std::uint8_t* target[] = {y.data(), u.data(), v.data()};
    const int targetStride[] = {1920, 960, 960};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sws_scale(context, source, sourceStride, 0, 1080, target, targetStride));
    sws_freeContext(context);
}

BENCHMARK(BM_LoadSlide800x480)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadThumbnail87x57)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeYUVFrame1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwscaleYuv420_1080p)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
