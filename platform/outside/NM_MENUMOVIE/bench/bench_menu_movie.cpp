// The menu control's frames: one frame of the default menu's first page (gradient, title, eight
// tiles with icons and labels, arrows and dots) painted into an 800 x 448 memory bitmap, as the
// control's window does 25 times a second while the movie plays, and a frame with a tile held;
// both with the fonts kept from frame to frame, as the control keeps them, and beside them the
// same frame with its fonts made anew, which is what each frame cost before they were kept, and
// the seventeen fonts such a frame made, alone.
#include "menu_model.h"
#include "menu_motion.h"
#include "menu_painter.h"

#include <benchmark/benchmark.h>
#include <nemar/testing/memory_picture.h>

#include <windows.h>

namespace {

using namespace menu_movie;

enum class Fonts { kKept, kMadeEachFrame };

void PaintFrames(benchmark::State& state, int pressedSlot, Fonts kind) {
    // Off screen, like the control's back buffer.
    nemar::testing::MemoryPicture stage(kStageWidth, kStageHeight);
    MenuModel model;
    model.Load(BuiltinMenu());
    MenuMotion motion;
    MenuFonts fonts;
    for (auto _ : state) {
        motion.Tick();
        if (kind == Fonts::kMadeEachFrame)
            fonts.Clear();
        PaintMenu(stage.Dc(), model, motion, pressedSlot, fonts);
        benchmark::ClobberMemory();
    }
}

void BM_MenuFrame(benchmark::State& state) {
    PaintFrames(state, -1, Fonts::kKept);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithATileHeld(benchmark::State& state) {
    PaintFrames(state, 1, Fonts::kKept);
}
BENCHMARK(BM_MenuFrameWithATileHeld)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameFontsMadeEachFrame(benchmark::State& state) {
    PaintFrames(state, -1, Fonts::kMadeEachFrame);
}
BENCHMARK(BM_MenuFrameFontsMadeEachFrame)->Unit(benchmark::kMicrosecond);

// What the fonts alone cost a frame that makes them: the title's, and an icon's and a label's
// for each of the eight tiles.
void BM_SeventeenFontsMadeAndDeleted(benchmark::State& state) {
    for (auto _ : state) {
        MenuFonts fonts;
        for (int tile = 0; tile < 8; ++tile) {
            benchmark::DoNotOptimize(fonts.Get(60 + tile, false));
            benchmark::DoNotOptimize(fonts.Get(20 + tile, true));
        }
        benchmark::DoNotOptimize(fonts.Get(28, true));
    }
}
BENCHMARK(BM_SeventeenFontsMadeAndDeleted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
