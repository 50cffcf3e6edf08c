// The video player's frame capture past the mapping: a 1280x720 4:2:0 frame converted to 32-bit
// rows and written as a JPEG file through the imaging component (quality 90, its fixed
// quality) by the capture's own path (WriteFrameAsJpeg, band by band), beside the yardstick
// `cjpeg -quality 90` encoding the same picture from a PPM file, in alternating rounds
// (bench_side_by_side.h). A second benchmark times the conversion alone.
#include "bench_side_by_side.h"

#include "capture/capture_screen.h"
#include "capture/yuv_conversion.h"

#include <nemar/testing/picture_fixtures.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A frame with detail for the encoder: diagonal luma bands over smooth chroma gradients.
struct Frame {
    std::vector<std::uint8_t> y, u, v;
    Frame() : y(kWidth * kHeight), u(cinora::ChromaBytes(kWidth, kHeight)), v(u.size()) {
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < kWidth; ++i)
                y[j * kWidth + i] = std::uint8_t(16 + (i + 3 * j) % 220);
        const cinora::ChromaSize c = cinora::ChromaOf(kWidth, kHeight);
        for (int j = 0; j < c.height; ++j)
            for (int i = 0; i < c.width; ++i) {
                u[j * c.width + i] = std::uint8_t(16 + i * 224 / c.width);
                v[j * c.width + i] = std::uint8_t(16 + j * 224 / c.height);
            }
    }
};

// The device root with the imaging component, the frame and its PPM, made once for the run.
class CaptureBench {
public:
    static CaptureBench& Get() {
        static CaptureBench bench;
        return bench;
    }
    const Frame& TheFrame() const { return m_frame; }
    const std::string& PpmPath() const { return m_ppm; }
    std::string HostPath(const std::string& name) const { return m_root.PictureHostPath(name); }

private:
    CaptureBench() {
        std::vector<std::uint8_t> bgrx(std::size_t(kWidth) * kHeight * 4);
        cinora::ConvertYuv420ToBgrx(m_frame.y.data(), m_frame.u.data(), m_frame.v.data(), kWidth,
                                    kHeight, bgrx.data());
        m_ppm = m_root.PictureHostPath("frame.ppm");
        std::ofstream ppm(m_ppm, std::ios::binary);
        ppm << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (std::size_t p = 0; p < bgrx.size(); p += 4) {
            const char rgb[3] = {char(bgrx[p + 2]), char(bgrx[p + 1]), char(bgrx[p])};
            ppm.write(rgb, 3);
        }
    }
    nemar::testing::ImagingTestRoot m_root;
    Frame m_frame;
    std::string m_ppm;
};

// What CaptureScreen does once the planes are mapped, to a new file each round as each capture
// gets its own name.
bool ConvertAndEncode() {
    static int round = 0;
    const Frame& frame = CaptureBench::Get().TheFrame();
    const std::u16string path = nemar::testing::ImagingTestRoot::PictureDevicePath(
        "capture" + std::to_string(++round) + ".jpg");
    return cinora::WriteFrameAsJpeg(
        {frame.y.data(), frame.u.data(), frame.v.data(), kWidth, kHeight}, path.c_str());
}

void BM_CaptureEncodeBesideCjpeg(benchmark::State& state) {
    CaptureBench& bench = CaptureBench::Get();
    const std::string command = "cjpeg -quality 90 -outfile \"" + bench.HostPath("cjpeg.jpg") +
                                "\" \"" + bench.PpmPath() + "\"";
    bench::RunSideBySide(state, ConvertAndEncode,
                         [&] { return std::system(command.c_str()) == 0; });
}
BENCHMARK(BM_CaptureEncodeBesideCjpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FrameConversion(benchmark::State& state) {
    const Frame& frame = CaptureBench::Get().TheFrame();
    std::vector<std::uint8_t> bgrx(std::size_t(kWidth) * kHeight * 4);
    for (auto _ : state) {
        cinora::ConvertYuv420ToBgrx(frame.y.data(), frame.u.data(), frame.v.data(), kWidth,
                                    kHeight, bgrx.data());
        benchmark::DoNotOptimize(bgrx.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bgrx.size()));
}
BENCHMARK(BM_FrameConversion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
