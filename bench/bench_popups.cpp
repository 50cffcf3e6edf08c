// Shell pop-up drawing: a button cell drawn the way the pop-ups draw every picture (the bitmap
// loaded from the resources, blitted with the magenta key, deleted) beside the same blit from
// a bitmap kept loaded, and the whole system screen (grey field and a centred picture). The
// first pair tells what loading at each paint costs; a held volume button repaints every
// 100 ms.
#include "popups/popup_art.h"

#include "device/drawing_helpers.h"

#include <benchmark/benchmark.h>
#include <nemar/testing/memory_picture.h>

namespace {

using Target = nemar::testing::MemoryPicture;

const RECT kStepButton = {313, 100, 340, 125};

void BM_ButtonCellLoadedForEachDraw(benchmark::State& state) {
    Target target(362, 149);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (auto _ : state) {
        bool drawn = popup_art::DrawBitmapCell(target.Dc(), instance, popup_art::kVolumeStepButtons,
                                               kStepButton, 56, 0);
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_ButtonCellLoadedForEachDraw);

void BM_ButtonCellFromKeptBitmap(benchmark::State& state) {
    Target target(362, 149);
    HBITMAP kept =
        LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(popup_art::kVolumeStepButtons));
    if (!kept) {
        state.SkipWithError("the step buttons' bitmap is not in the resources");
        return;
    }
    for (auto _ : state) {
        DrawTransparent(target.Dc(), kept, kStepButton.left, kStepButton.top, kStepButton.right,
                        kStepButton.bottom, 56, 0, 27, 25);
        benchmark::ClobberMemory();
    }
    DeleteObject(kept);
}
BENCHMARK(BM_ButtonCellFromKeptBitmap);

void BM_SystemScreenPicture(benchmark::State& state) {
    Target target(800, 480);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const RECT screen{0, 0, 800, 480};
    for (auto _ : state) {
        FillRectColor(target.Dc(), &screen, FALSE, 0, 0xC1C1C1);
        bool drawn =
            popup_art::DrawBitmapCentred(target.Dc(), instance, popup_art::kPowerOff, screen);
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_SystemScreenPicture);

}  // namespace

BENCHMARK_MAIN();
