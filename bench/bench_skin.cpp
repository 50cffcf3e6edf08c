// Skin kit speed: reading a layout script line by line (what the first-page and deferred
// parses do), and composing one 800 x 480 page off screen (what every full repaint does):
// a full-screen background, a fill, five colour-keyed list rows with their texts and three
// alpha-blended buttons, drawn into a 32-bit memory DC like the window surfaces. Run it with
// NEMAR_ROOT set to a laid device root, so the texts find their fonts.
#include "skin/skin_draw.h"
#include "skin/skin_parser.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace skin;

constexpr int kWidth = 800, kHeight = 480;

const char16_t* const kLines[] = {
    u"1:-1|2:0 N|3:0 0 800 480|4:0 0|5:-1|6:-1|7:-1|8:R 101|9:-1|10:B|",
    u"1:2|2:0 F|3:266 400 533 403|4:0 0|5:61 139 253|6:-1|7:-1|8:-1|9:-1|10:B|",
    u"1:2|2:S1 N T|3:40 80 720 56|4:0 0 0 57 Arial 20 0 0:4:32:32768 ++++Morning++Light|5:230 "
    u"237 247|6:0 255 0|7:-1|8:901 R 106 106|9:201|10:U|",
    u"1:2|2:S1 N T|3:40 144 720 56|4:0 0 0 57 Arial 20 0 0:4:32:32768 ++++Paper++Boats|5:230 "
    u"237 247|6:0 255 0|7:-1|8:901 R 106 106|9:202|10:U|",
    u"1:2|2:S1 N T|3:40 208 720 56|4:0 0 0 57 Arial 20 0 0:4:32:32768 ++++Night++Train|5:230 "
    u"237 247|6:0 255 0|7:-1|8:901 R 106 106|9:203|10:U|",
    u"1:2|2:S1 N T|3:40 272 720 56|4:0 0 0 57 Arial 20 0 0:4:32:32768 ++++Glass++Garden|5:230 "
    u"237 247|6:0 255 0|7:-1|8:901 R 106 106|9:204|10:U|",
    u"1:2|2:S1 N T|3:40 336 720 56|4:0 0 0 57 Arial 20 0 0:4:32:32768 ++++Slow++Weather|5:230 "
    u"237 247|6:0 255 0|7:-1|8:901 R 106 106|9:205|10:U|",
    u"1:2|2:1 N A|3:385 300 80 80|4:0 0 0 91|5:-1|6:-1|7:255|8:R 104 104|9:130|10:U|",
    u"1:2|2:1 N A|3:488 288 105 105|4:0 0 0 106|5:-1|6:-1|7:255|8:R 105 105|9:131|10:U|",
    u"1:2|2:1 N A|3:616 300 80 80|4:91 0 91 91|5:-1|6:-1|7:255|8:R 104 104|9:132|10:U|",
};

// A 32-bit DIB section filled with one pixel value (alpha in the top byte).
HBITMAP MakeBitmap(int w, int h, std::uint32_t pixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < w * h; ++i)
        p[i] = pixel;
    return bitmap;
}

void BM_ParseLines(benchmark::State& state) {
    SkinControlInfo control;
    std::u16string source;
    for (auto _ : state) {
        for (const char16_t* line : kLines) {
            benchmark::DoNotOptimize(ParseSkinLine(control, line, source));
        }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kLines));
}
BENCHMARK(BM_ParseLines);

void BM_ComposePage(benchmark::State& state) {
    std::vector<SkinControlInfo> controls(std::size(kLines));
    std::u16string source;
    for (size_t i = 0; i < std::size(kLines); ++i)
        ParseSkinLine(controls[i], kLines[i], source);
    const HBITMAP background = MakeBitmap(kWidth, kHeight, 0xFF172338);
    const HBITMAP rows = MakeBitmap(720, 113, 0xFF1A2539);
    const HBITMAP buttons = MakeBitmap(211, 211, 0x80404080);
    LOGFONTW logFont{};
    logFont.lfHeight = 20;
    const HFONT font = CreateFontIndirectW(&logFont);

    HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP canvas = MakeBitmap(kWidth, kHeight, 0);
    HGDIOBJ old = SelectObject(memory, canvas);
    for (auto _ : state) {
        for (const SkinControlInfo& c : controls) {
            const HBITMAP bitmap = c.kind == kKindTextButton ? rows
                                   : c.kind == kKindButton  ? buttons
                                                            : background;
            DrawSkinControl(memory, memory, c, bitmap, font);
        }
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    for (HGDIOBJ object : {HGDIOBJ(canvas), HGDIOBJ(background), HGDIOBJ(rows),
                           HGDIOBJ(buttons), HGDIOBJ(font)})
        DeleteObject(object);
}
BENCHMARK(BM_ComposePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
