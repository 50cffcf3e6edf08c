// Entry display: parsing and laying out a 200-line entry, and drawing it, through the
// fixed-width recording host (the engine's own cost) and through the study player's GDI
// callbacks into a memory bitmap (with real font measuring and rendering).
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_setup.h"
#include "engine/dic_draw_entry.h"
#include "engine/dic_engine.h"
#include "engine/dic_layout_lines.h"
#include "study_host/dic_host_draw.h"
#include "test_fixtures/memory_host.h"
#include "test_fixtures/recording_host.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

namespace {

// An entry of a header and body paragraphs with styles, symbols, Hangul and an Arabic word,
// long enough for `lines` lines of a 476-pixel view with 10-pixel characters.
std::u16string Entry(int lines) {
    std::u16string text = u"%Kexample%P[ig'za:mpl]\n%M";
    const std::u16string paragraph =
        u"%Bsense%b one: an %Ithing%i that shows %U161? how \uD55C\uAD6D\uC5B4 \u0643\u062A\u0628 "
        u"works (see %Y13%y), with %Z7more words%z7 to fill it.\n";
    // About 140 characters: two or three lines of 47 characters, breaking at words.
    while (static_cast<int>(text.size()) < lines * 55)
        text += paragraph;
    return text;
}

struct Display {
    explicit Display(bool gdi, int height) {
        const DicHostCallbacks callbacks = memory.Callbacks();
        DicEngineOpen(&engine, &callbacks);
        if (gdi)
            DicRegisterHostDrawing(engine);
        else
            recording.Register(engine, true);
        DicSetViewRect(engine, 0, 0, 480, 480, 1, 0, 0);
        DicSetViewRect(engine, 0, 0, 480, height, 1, 4, 0);
        DicSetDisplayFlags(engine, 0x1FFF7, 1, 0);
    }
    ~Display() { DicEngineClose(&engine); }

    dictest::MemoryHost memory;
    dictest::RecordingHost recording;
    DicEngine* engine = nullptr;
};

// A memory DC over an 480 x height bitmap with eight dictionary fonts, as the result window.
struct GdiTarget {
    explicit GdiTarget(int height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 480, height);
        old = SelectObject(dc, bitmap);
        for (int s = 0; s < 8; ++s)
            target.styleFonts[s] = CreateDictionaryFont(15, (s & 1) ? FW_BOLD : FW_NORMAL, s & 2 ? 1 : 0,
                                                        s & 4 ? 1 : 0);
        target.drawingDc = dc;
        DicSetDrawTarget(&target);
    }
    ~GdiTarget() {
        DicSetDrawTarget(nullptr);
        for (HFONT font : target.styleFonts)
            DeleteObject(font);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    DicDrawTarget target{};
};

void LayOutAll(DicEngine* engine) {
    DicLayoutLines(engine->display, 0xFFFF);
}

// Parse and lay out every line of a 200-line entry.
void BM_LayoutEntry200Lines(benchmark::State& state) {
    Display display(false, 480);
    const std::u16string text = Entry(200);
    for (auto _ : state) {
        DicShowText(display.engine, text.c_str(), 0xFF01);
        LayOutAll(display.engine);
        benchmark::DoNotOptimize(display.engine->display->laidOutLines);
    }
    state.counters["lines"] = display.engine->display->laidOutLines;
}
BENCHMARK(BM_LayoutEntry200Lines)->Unit(benchmark::kMicrosecond);

// Parse, lay out and draw all 200 lines (a view tall enough to show them all).
void BM_LayoutAndDrawEntry200Lines(benchmark::State& state) {
    Display display(false, 4 + 200 * 17);
    const std::u16string text = Entry(200);
    for (auto _ : state) {
        DicShowText(display.engine, text.c_str(), 0xFF01);
        LayOutAll(display.engine);
        DicResetView(display.engine, 1);
        display.recording.Clear();
        DicDrawEntry(display.engine);
        benchmark::DoNotOptimize(display.recording.calls.size());
    }
    state.counters["lines"] = display.engine->display->laidOutLines;
    state.counters["draw_calls"] = static_cast<double>(display.recording.calls.size());
}
BENCHMARK(BM_LayoutAndDrawEntry200Lines)->Unit(benchmark::kMicrosecond);

// Open a 200-line entry and paint the first 480-pixel page, as the result window does.
void BM_OpenAndPaintFirstPage(benchmark::State& state) {
    Display display(false, 480);
    const std::u16string text = Entry(200);
    for (auto _ : state) {
        DicShowText(display.engine, text.c_str(), 0xFF01);
        DicResetView(display.engine, 1);
        display.recording.Clear();
        DicDrawEntry(display.engine);
    }
}
BENCHMARK(BM_OpenAndPaintFirstPage)->Unit(benchmark::kMicrosecond);

// The same through the GDI callbacks: real measuring with FreeType fonts and rendering.
void BM_GdiLayoutEntry200Lines(benchmark::State& state) {
    GdiTarget gdi(480);
    Display display(true, 480);
    const std::u16string text = Entry(200);
    for (auto _ : state) {
        DicShowText(display.engine, text.c_str(), 0xFF01);
        LayOutAll(display.engine);
    }
    state.counters["lines"] = display.engine->display->laidOutLines;
}
BENCHMARK(BM_GdiLayoutEntry200Lines)->Unit(benchmark::kMillisecond);

void BM_GdiOpenAndPaintFirstPage(benchmark::State& state) {
    GdiTarget gdi(480);
    Display display(true, 480);
    const std::u16string text = Entry(200);
    for (auto _ : state) {
        DicShowText(display.engine, text.c_str(), 0xFF01);
        DicResetView(display.engine, 1);
        DicDrawEntry(display.engine);
    }
}
BENCHMARK(BM_GdiOpenAndPaintFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
