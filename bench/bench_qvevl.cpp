// QvEvl's widget tree painting a full 800 x 480 screen of a tool (an opaque background, a bar of
// twelve round buttons with an alpha plane, a half-transparent panel with a picture on it) into
// its back buffer, beside pixman compositing the same layers (premultiplied a8r8g8b8, OVER)
// into one x8r8g8b8 picture. The ratio is pixman's time over ours: the aim is at least 0.8.
#include "bench_device.h"
#include "bench_side_by_side.h"

#include <qvevl.h>

#include <windows.h>

#include <pixman.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds fifteen layers as plain pixel lists, then turns each one into two forms: a picture held
// by a widget, and a pixman image over premultiplied pixels. The benchmark sets up the device,
// application and window first, because the widgets are made on the application's manager. One
// timed side asks that manager for its paint buffer over the full screen; the other composites the
// same layers in the same order into one target. Both sides start from the same Layer list, so a
// change to the screen reaches both.
constexpr int kWidth = 800;
constexpr int kHeight = 480;

// One layer: its place and its pixels as 0xAARRGGBB (straight alpha).
struct Layer {
    int x, y, width, height;
    std::vector<std::uint32_t> argb;
    // Multiplies with the pixels' own alpha over the entire layer; 255 leaves them as they are.
    int pictureAlpha = 255;
};

Layer Gradient() {
    Layer l{0, 0, kWidth, kHeight, {}};
    // Pixels are appended row by row from the top, the order in which both converters read them.
    // At x = 799 red is 799 * 255 / 800 = 254, so the ramp stays within its byte.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            l.argb.push_back(0xFF000000u | std::uint32_t(x * 255 / kWidth) << 16 |
                             std::uint32_t(y * 255 / kHeight) << 8 | 0x60);
    return l;
}

// A disc with a soft one-pixel edge: opaque inside, transparent in the corners.
Layer Disc(int x, int y, int size, std::uint32_t rgb) {
    Layer l{x, y, size, size, {}};
    double r = size / 2.0;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            // Measured from the pixel's centre, hence the 0.5. For size 64, r is 32: pixel (0, 31)
            // lies 31.504 from the middle, so a is 0.496 and the alpha byte 126. The corner pixel
            // (0, 0) lies 44.5 away and clamps to 0.
            double d = std::hypot(i + 0.5 - r, j + 0.5 - r);
            double a = std::clamp(r - d, 0.0, 1.0);
            l.argb.push_back(std::uint32_t(a * 255) << 24 | rgb);
        }
    return l;
}

Layer Panel(int x, int y, int width, int height) {
    Layer l{x, y, width, height, std::vector<std::uint32_t>(std::size_t(width) * height,
                                                             0xFF202830u)};
    l.pictureAlpha = 160;
    return l;
}

std::vector<Layer> Screen() {
    std::vector<Layer> layers{Gradient()};
    // The last disc starts at 8 + 11 * 66 = 734 and ends at 798, inside the screen. Its red is
    // 0x3D + 11 * 0x0A = 0xAB, so the steps never carry out of the red byte.
    for (int i = 0; i < 12; ++i)
        layers.push_back(Disc(8 + i * 66, 408, 64, 0x3D8BFD + i * 0x0A0000));
    // Order is depth: the panel covers the gradient, and the disc after it lies on the panel.
    layers.push_back(Panel(200, 100, 400, 240));
    layers.push_back(Disc(360, 180, 80, 0xFFD166));
    return layers;
}

std::unique_ptr<AImage> PictureOf(const Layer& l) {
    auto picture = std::make_unique<AImage>(l.width, l.height, 24);
    std::vector<BYTE> alpha;
    bool plane = false;
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            std::uint32_t p = l.argb[std::size_t(y) * l.width + x];
            picture->SetPixel(x, y, p & 0xFFFFFF);
            alpha.push_back(BYTE(p >> 24));
            // One pixel below 255 is enough to need a plane. The gradient and the panel get none;
            // the panel's transparency comes from SetAlpha alone.
            plane |= (p >> 24) != 255;
        }
    if (plane)
        picture->SetAlphaChannel(std::move(alpha));
    picture->SetAlpha(l.pictureAlpha);
    return picture;
}

pixman_image_t* PixmanOf(const Layer& l, std::vector<std::uint32_t>& store) {
    store.clear();
    for (std::uint32_t p : l.argb) {
        // Folds both alphas into one, then scales the colours by it, as OVER expects. For the
        // panel a is 255 * 160 / 255 = 160, and red 0x20 becomes (32 * 160 + 127) / 255 = 20.
        std::uint32_t a = (p >> 24) * std::uint32_t(l.pictureAlpha) / 255;
        auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        store.push_back(a << 24 | premultiply(p >> 16 & 0xFF) << 16 |
                        premultiply(p >> 8 & 0xFF) << 8 | premultiply(p & 0xFF));
    }
    // The image uses the caller's memory, so store must stay alive and unresized until the image
    // is released. The stride is in bytes.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, l.width, l.height, store.data(),
                                    l.width * 4);
}

class BenchApp : public AFK {
public:
    BenchApp() : AFK(24) {}
};

void BM_TreePaintVersusPixmanOver(benchmark::State& state) {
    BenchDevice device;
    BenchApp app;
    AImage::SetTargetBpp(24);
    if (!device.Ready() || !app.InitApp(GetModuleHandleW(nullptr), u"", u"bench", 0, 0, 0) ||
        !app.InitInstance(nullptr, 0, 24, 0, nullptr, 0, Rect(0, 0, kWidth, kHeight))) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<Layer> layers = Screen();
    // Declared before the widgets, so the pictures are still alive when the widgets go, on
    // whichever path the function ends.
    std::vector<std::unique_ptr<AImage>> pictures;
    std::vector<std::unique_ptr<Evl>> widgets;
    for (const Layer& l : layers) {
        pictures.push_back(PictureOf(l));
        AImage* one[1] = {pictures.back().get()};
        widgets.push_back(std::make_unique<Evl>(app.GetManager(), u"layer", nullptr,
                                                Rect(l.x, l.y, l.width, l.height), one, 1,
                                                nullptr));
    }
    // Sized in advance, one store per layer, since the pixman images point into them.
    std::vector<std::vector<std::uint32_t>> stores(layers.size());
    std::vector<pixman_image_t*> sources;
    for (std::size_t i = 0; i < layers.size(); ++i)
        sources.push_back(PixmanOf(layers[i], stores[i]));
    std::vector<std::uint32_t> target(std::size_t(kWidth) * kHeight);
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    // No layer has a pixel of this colour: their blue bytes are 0x60, 0xFD, 0x30 and 0x66.
    AImage::SetColorMask(0xFF00FF);  // as every tool sets it
    const Rect all(0, 0, kWidth, kHeight);
    bench::RunSideBySide(
        state,
        [&] {
            AImage* painted = app.GetManager()->PaintBuffer(all);
            benchmark::DoNotOptimize(painted);
            benchmark::ClobberMemory();
            return painted != nullptr;
        },
        [&] {
            // The opaque background is copied with SRC, which overwrites the previous round, so
            // the target needs no clearing. No mask is passed because pictureAlpha is already in
            // the pixels.
            for (std::size_t i = 0; i < layers.size(); ++i)
                pixman_image_composite32(i == 0 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, sources[i],
                                         nullptr, to, 0, 0, 0, 0, layers[i].x, layers[i].y,
                                         layers[i].width, layers[i].height);
            benchmark::DoNotOptimize(target[0]);
            return true;
        });
    for (pixman_image_t* s : sources)
        pixman_image_unref(s);
    pixman_image_unref(to);
    // The widgets go while the application's window and manager still exist.
    widgets.clear();
    DestroyWindow(app.GetWindow());
}
BENCHMARK(BM_TreePaintVersusPixmanOver)->UseManualTime()->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
