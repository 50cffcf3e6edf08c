// The menu control's frames: one frame of the default menu's first page (gradient, title, eight
// tiles with icons and labels, arrows and dots) painted into an 800 x 448 memory bitmap, as the
// control's window does 25 times a second while the movie plays, and a frame with a tile held;
// both with the fonts kept from frame to frame, as the control keeps them, and beside them the
// same frame with its fonts made anew, which is what each frame cost before they were kept, and
// the seventeen fonts such a frame made, alone. Last, what the menu keeps resident once every
// page has been shown: the fonts and glyphs its symbols and labels need, and no more.
#include "menu_model.h"
#include "menu_motion.h"
#include "menu_painter.h"

#include <benchmark/benchmark.h>
#include <nemar/device_env.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/memory_picture.h>
#include <nemar/testing/temp_folder.h>

#include <windows.h>

#include <cstdio>
#include <unistd.h>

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

// The process's resident size in MB, from the kernel's page counts.
double ResidentMb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Every page of the built-in menu with every entry a model may show, each painted once per
// iteration, as a user flipping through them sees them, in the fonts of a device root as
// devicectl lays it. The counter is the process's resident size after the flips: with the
// fonts and glyphs the menu keeps, and any face the fonts opened to look for a symbol the
// menu's face lacks (each Noto CJK face found that way kept megabytes). Alone
// (--benchmark_filter=Resident) it is the figure of the menu alone; after the other benchmarks
// it includes the host fonts they scanned.
void BM_MenuResidentAfterFlippingEveryPage(benchmark::State& state) {
    nemar::testing::TempFolder root("bench-menu");
    if (nemar::testing::RunDevicectl(root.Path(), {"init", "--model", "K1"}).exitCode != 0) {
        state.SkipWithError("devicectl init failed");
        return;
    }
    const std::string oldRoot = nemar::DeviceRoot(), oldSocket = nemar::HostSocketPath();
    nemar::SetDeviceEnvironment(root.Path(), "");
    nemar::testing::MemoryPicture stage(kStageWidth, kStageHeight);
    MenuDescription everything = BuiltinMenu();
    for (MenuPage& page : everything.pages)
        for (MenuItem& item : page.items) item.conditions.clear();
    MenuModel model;
    model.Load(everything);
    MenuMotion motion;
    MenuFonts fonts;
    for (auto _ : state) {
        for (int screen = 0; model.GoTo(screen); ++screen)
            PaintMenu(stage.Dc(), model, motion, -1, fonts);
        benchmark::ClobberMemory();
    }
    state.counters["resident_MB"] = ResidentMb();
    nemar::SetDeviceEnvironment(oldRoot, oldSocket);
}
BENCHMARK(BM_MenuResidentAfterFlippingEveryPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
