// Compact toolkit speed: the double-buffered paint of a whole 800 x 480 screen table (what a
// program does on a full repaint), of one button's rectangle (what a press repaints), the
// same walk straight into the target without the back buffer, and the character-level
// wrapping of a text field. The screen: a background, eight colour-keyed buttons with labels,
// four alpha-blended images, a wrapped text and a slider, drawn into a 32-bit memory DC like
// the window surfaces.
#include "uikit/ui_toolkit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Builds one table-driven screen and paints it repeatedly into an off-screen target. Screen owns
// the pictures, font, texts and controls, and its table rows point at them; Target owns the DC and
// the bitmap that receive the drawing. The paint benchmarks hand the toolkit the same table and
// differ in the rectangle and in the call used, while the last one times text wrapping alone.
// Setup happens before the timed loops, so they hold toolkit calls and, for wrapping, the release
// of the result.
constexpr int kWidth = 800, kHeight = 480;

// A 32-bit DIB section filled by pixel(x, y), with its image holder.
struct Picture {
    Picture(int w, int h, std::uint32_t (*pixel)(int, int, int, int)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height makes the rows run from the top down, so row y starts at y * w.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        HDC screen = GetDC(nullptr);
        holder.bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &holder.bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        auto* bits = static_cast<std::uint32_t*>(holder.bits);
        // At 32 bits a row has no padding, so the width serves as the stride.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[y * w + x] = pixel(x, y, w, h);
        // Points at this object's own holder. A copied or moved Picture would refer to the old one
        // and delete the bitmap twice, so keep it in place.
        image = UIIMAGE{&holder, 0, 0, w, h, SRCCOPY, kUiNoColor, 0, 0};
    }
    ~Picture() { DeleteObject(holder.bitmap); }
    UIBITMAP holder{};
    UIIMAGE image{};
};

std::uint32_t ButtonPixel(int x, int y, int w, int h) {
    // Four 6 x 6 corner squares get the key colour, the rest the button's blue.
    bool corner = (x < 6 || x >= w - 6) && (y < 6 || y >= h - 6);
    return corner ? 0xFF00FF : 0x3C5A82;
}

std::uint32_t GlowPixel(int x, int y, int w, int h) {
    // Rises along the diagonal from 0 to 255 * 126 / 128 = 251 for the 64 x 64 image. Green and
    // blue are derived from alpha and never exceed it, as premultiplied pixels for alpha blending
    // require.
    int alpha = 255 * (x + y) / (w + h);
    return static_cast<std::uint32_t>(alpha) << 24 | (alpha / 2) << 8 | alpha;
}

const WCHAR kLongText[] =
    u"A text field of the small programs, wrapped by character into the width of its box "
    u"and centred as a block when it has more than one line.";

struct Screen {
    Screen() : button(160, 56, ButtonPixel), glow(64, 64, GlowPixel) {
        // Matches the corner pixels of ButtonPixel. Red and blue are equal, so the different byte
        // orders of COLORREF and DIB pixels don't matter.
        button.image.transparent = RGB(255, 0, 255);
        glow.image.alpha = 1;
        font = CreateFontIndirectW(&logFont);
        // Row order matters: background mode, font and text colour are set before the rows that
        // draw text, and the fill comes before whatever lies on it.
        table.push_back({0, 1, 0, 0, 0, 0, kUiBackgroundMode, TRANSPARENT});
        table.push_back({0, 1, 0, 0, 0, 0, kUiSelectObject, &font});
        table.push_back({0, 1, 0, 0, kWidth, kHeight, kUiColorFill, RGB(24, 28, 36)});
        table.push_back({0, 1, 0, 0, 0, 0, kUiTextColor, RGB(235, 235, 235)});
        // Two rows of four. Button 5 lands at x = 20 + 1 * 190 = 210 and y = 20 + 1 * 80 = 100.
        for (int i = 0; i < 8; ++i) {
            labels[i] =
                UITEXT{kUiTextString, u"Button", nullptr, DT_CENTER | DT_SINGLELINE | DT_VCENTER,
                       kUiNoColor,    0,         0};
            buttons[i] = UIBUTTON{kUiNormal,     nullptr, &button.image, &button.image,
                                  &button.image, 0,       &labels[i]};
            table.push_back(
                {0, 1, 20 + (i % 4) * 190, 20 + (i / 4) * 80, 160, 56, kUiButton, &buttons[i]});
        }
        for (int i = 0; i < 4; ++i)
            table.push_back({0, 1, 40 + i * 100, 200, 64, 64, kUiImage, &glow.image});
        wrapped = UITEXT{kUiTextString, kLongText, nullptr, DT_WORDBREAK | DT_VCENTER | DT_CENTER,
                         kUiNoColor,    0,         0};
        table.push_back({0, 1, 40, 300, 360, 96, kUiText, &wrapped});
        slider =
            UISLIDER{kUiHorizontal, 0, 24, 500, {}, {}, {}, &glow.image, &glow.image, &glow.image};
        table.push_back({0, 1, 420, 320, 300, 36, kUiSlider, &slider});
        // The toolkit receives a bare pointer to the rows with no count, so this row has to stay
        // last.
        table.push_back({0, 1, 0, 0, 0, 0, kUiEnd, 0});
    }
    ~Screen() { DeleteObject(font); }

    // The table holds addresses of these members, so a Screen must not be copied or moved once it
    // is built.
    Picture button, glow;
    LOGFONTW logFont{-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial"};
    HFONT font = nullptr;
    UITEXT labels[8]{};
    UIBUTTON buttons[8]{};
    UITEXT wrapped{};
    UISLIDER slider{};
    std::vector<UICTRL> table;
};

// A memory DC over a 32-bit screen-sized DIB section.
struct Target {
    Target() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Keeps the DC's original bitmap, which the destructor needs.
        old = SelectObject(dc, bitmap);
    }
    ~Target() {
        // GDI doesn't delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void BM_PaintWindowFullScreen(benchmark::State& state) {
    Screen screen;
    // Declared after the screen and so destroyed before it: the DC is gone by the time the screen
    // deletes a font that may be selected there.
    Target target;
    CUIToolkit toolkit;
    RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state)
        toolkit.PaintWindow(target.dc, &all, screen.table.data());
}
BENCHMARK(BM_PaintWindowFullScreen)->Unit(benchmark::kMicrosecond);

void BM_PaintWindowOneButton(benchmark::State& state) {
    Screen screen;
    Target target;
    CUIToolkit toolkit;
    // Exactly button 1 of the table: 210 + 160 = 370 and 20 + 56 = 76. Moving the buttons in
    // Screen means changing this too.
    RECT button{210, 20, 370, 76};
    for (auto _ : state)
        toolkit.PaintWindow(target.dc, &button, screen.table.data());
}
BENCHMARK(BM_PaintWindowOneButton)->Unit(benchmark::kMicrosecond);

void BM_PaintDirectFullScreen(benchmark::State& state) {
    Screen screen;
    Target target;
    CUIToolkit toolkit;
    RECT all{0, 0, kWidth, kHeight};
    // The target stands in for both DCs, so the difference from the full-screen PaintWindow run
    // shows what buffering costs.
    for (auto _ : state)
        benchmark::DoNotOptimize(toolkit.Paint(target.dc, target.dc, &all, screen.table.data()));
}
BENCHMARK(BM_PaintDirectFullScreen)->Unit(benchmark::kMicrosecond);

void BM_WrapText(benchmark::State& state) {
    Screen screen;
    Target target;
    // A new memory DC has the system font, which would give other widths and line breaks.
    SelectObject(target.dc, screen.font);
    for (auto _ : state) {
        WCHAR* wrapped = nullptr;
        benchmark::DoNotOptimize(CUIToolkit::WrapText(target.dc, kLongText, 344, &wrapped));
        // Each call hands back a string the caller must free; without this, memory would grow with
        // the iterations.
        std::free(wrapped);
    }
}
BENCHMARK(BM_WrapText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
