// GDI blits on the full 800x480 panel, each beside its yardstick on the same pixels. Pictures
// are 32-bit DIB sections; they are drawn into a back buffer in the display's layout (a 32-bit
// DDB, XRGB), as the programs draw before they show a frame:
// - BitBlt SRCCOPY of a picture, beside memcpy of the same bytes;
// - AlphaBlend with per-pixel alpha, beside pixman's OVER of the same premultiplied picture
//   into an XRGB image;
// - a 2x StretchBlt in HALFTONE (bilinear), beside pixman scaling the same picture bilinearly.
// Each BM_*Versus* benchmark times both in every iteration, alternating, and reports the
// yardstick's time over GDI's (1 means as fast; 0.8 means GDI takes 25% longer). Times are the
// thread's CPU time, and the ratio of the fastest runs is given beside the ratio of the totals,
// so a machine busy with other work shifts the figures less.
#include <windows.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

// A top-down 32-bit DIB section (a picture) or a 32-bit DDB (a back buffer, whose bits only
// GDI reaches), selected into its own memory DC.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;

    enum Kind { kPicture, kBackBuffer };

    Canvas(int w, int h, Kind kind = kPicture) : width(w), height(h) {
        if (kind == kBackBuffer) {
            bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        } else {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = w;
            info.bmiHeader.biHeight = -h;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* pixels = nullptr;
            bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
            bits = static_cast<std::uint32_t*>(pixels);
        }
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::size_t Bytes() const { return static_cast<std::size_t>(width) * height * 4; }

    // Opaque colours, or premultiplied colours with alpha varying across the picture.
    void Fill(bool translucent) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t a = translucent ? static_cast<std::uint32_t>((x + y) % 256) : 255;
                std::uint32_t r = (x * 255 / width) * a / 255;
                std::uint32_t g = (y * 255 / height) * a / 255;
                std::uint32_t b = ((x ^ y) & 0xFF) * a / 255;
                bits[y * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
    }

    // The same pixels as a pixman image (no copy).
    pixman_image_t* Image(pixman_format_code_t format) const {
        return pixman_image_create_bits(format, width, height, bits, width * 4);
    }
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times of one side of a pair: the total and the fastest run.
struct SideTimes {
    double total = 0;
    double fastest = 1e9;

    template <class Work>
    void Run(Work& work) {
        double start = ThreadSeconds();
        work();
        double elapsed = ThreadSeconds() - start;
        total += elapsed;
        fastest = std::min(fastest, elapsed);
    }
};

template <class Gdi, class Yardstick>
void RunPair(benchmark::State& state, std::size_t bytes, Gdi&& gdi, Yardstick&& yardstick) {
    SideTimes gdiTimes, yardstickTimes;
    bool gdiFirst = true;  // each side goes first every other time: caches favour neither
    for (auto _ : state) {
        if (gdiFirst) {
            gdiTimes.Run(gdi);
            yardstickTimes.Run(yardstick);
        } else {
            yardstickTimes.Run(yardstick);
            gdiTimes.Run(gdi);
        }
        gdiFirst = !gdiFirst;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes * 2));
    state.counters["gdi_us"] = gdiTimes.total * 1e6 / static_cast<double>(state.iterations());
    state.counters["yardstick_us"] =
        yardstickTimes.total * 1e6 / static_cast<double>(state.iterations());
    state.counters["yardstick_over_gdi"] =
        gdiTimes.total > 0 ? yardstickTimes.total / gdiTimes.total : 0;
    state.counters["fastest_ratio"] =
        gdiTimes.fastest > 0 ? yardstickTimes.fastest / gdiTimes.fastest : 0;
}

void BM_BitBltVersusMemcpy(benchmark::State& state) {
    Canvas source(kWidth, kHeight), dest(kWidth, kHeight, Canvas::kBackBuffer);
    source.Fill(false);
    std::vector<std::uint32_t> copyFrom(source.bits, source.bits + kWidth * kHeight);
    std::vector<std::uint32_t> copyTo(copyFrom.size());
    RunPair(
        state, source.Bytes(),
        [&] {
            BitBlt(dest.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, SRCCOPY);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(copyTo.data(), copyFrom.data(), source.Bytes());
            benchmark::DoNotOptimize(copyTo.back());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_BitBltVersusMemcpy)->UseRealTime();

void BM_AlphaBlendVersusPixmanOver(benchmark::State& state) {
    Canvas source(kWidth, kHeight), dest(kWidth, kHeight, Canvas::kBackBuffer);
    Canvas yardstickDest(kWidth, kHeight), background(kWidth, kHeight);
    source.Fill(true);
    background.Fill(false);
    yardstickDest.Fill(false);
    BitBlt(dest.dc, 0, 0, kWidth, kHeight, background.dc, 0, 0, SRCCOPY);
    pixman_image_t* from = source.Image(PIXMAN_a8r8g8b8);
    pixman_image_t* to = yardstickDest.Image(PIXMAN_x8r8g8b8);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    RunPair(
        state, source.Bytes(),
        [&] {
            AlphaBlend(dest.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, kWidth, kHeight, blend);
            benchmark::ClobberMemory();
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth,
                                     kHeight);
            benchmark::DoNotOptimize(yardstickDest.bits[0]);
        });
    pixman_image_unref(from);
    pixman_image_unref(to);
}
BENCHMARK(BM_AlphaBlendVersusPixmanOver)->UseRealTime();

void BM_StretchBlt2xVersusPixmanBilinear(benchmark::State& state) {
    Canvas source(kWidth / 2, kHeight / 2), dest(kWidth, kHeight, Canvas::kBackBuffer);
    Canvas yardstickDest(kWidth, kHeight);
    source.Fill(false);
    SetStretchBltMode(dest.dc, HALFTONE);
    pixman_image_t* from = source.Image(PIXMAN_x8r8g8b8);
    pixman_image_t* to = yardstickDest.Image(PIXMAN_x8r8g8b8);
    pixman_transform_t half;
    pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(from, &half);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    RunPair(
        state, dest.Bytes(),
        [&] {
            StretchBlt(dest.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, kWidth / 2, kHeight / 2,
                       SRCCOPY);
            benchmark::ClobberMemory();
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth,
                                     kHeight);
            benchmark::DoNotOptimize(yardstickDest.bits[0]);
        });
    pixman_image_unref(from);
    pixman_image_unref(to);
}
BENCHMARK(BM_StretchBlt2xVersusPixmanBilinear)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
