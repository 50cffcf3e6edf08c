// The thumbnail browser's thread over a folder of 200 camera pictures of 4000 x 3000 (12
// megapixels), beside djpeg -scale 1/8 of each picture (a separate process per picture, as the
// tool is; its start is part of its time). The browser runs over the list library in a
// device root of its own, made at the first use.
#include "thumbnail_browser.h"

#include "device/imaging_factory.h"
#include "device/proc_address.h"

#include "uikit/ui_toolkit.h"

#include <nemar/device_registry.h>
#include <nemar/testing/child_process.h>
#include <nemar/testing/temp_device_root.h>
#include <objbase.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Times the making of thumbnails for a folder of large JPEGs, once by the browser's own thread and
// once by a djpeg process per picture. Both benchmarks share one device root, built on first use,
// which holds the pictures, the libraries, a window and an opened list. Each asks for it before
// its timed loop, so the costly setup is not measured, and skips with an error if the setup
// failed.
constexpr int kPictures = 200;
constexpr WCHAR kListLibrary[] = u"\\Windows\\NM_LIST.dll";

// The constructor stops at the first step that fails and leaves ready false. The order matters:
// the libraries and the folder must be in the root before the list library is loaded and opens
// that folder.
struct BenchDevice {
    nemar::testing::TempDeviceRoot root{"thumbnail-bench"};
    HWND window = nullptr;
    NMListProvider* list = nullptr;
    bool ready = false;

    BenchDevice() {
        namespace fs = std::filesystem;
        fs::create_directories(root.Path() + "/Windows");
        fs::copy_file(NEMAR_BENCH_IMAGING_LIBRARY, root.Path() + "/Windows/libnemar_imaging.so");
        fs::copy_file(NEMAR_BENCH_LIST_LIBRARY, root.Path() + "/Windows/NM_LIST.dll");
        fs::create_directories(Folder());
        if (nemar::ImportModelRegistry("K1", "en") != ERROR_SUCCESS ||
            FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) || !CreateImagingFactory())
            return;
        // Only one picture is generated and the rest are copies, which saves encoding 12
        // megapixels 200 times. The fractal gives the decoder real detail to work on, unlike a
        // plain colour.
        if (nemar::testing::RunProgram({"convert", "-size", "4000x3000", "plasma:fractal",
                                        "-quality", "90", Picture(0)})
                .exitCode != 0)
            return;
        for (int i = 1; i < kPictures; ++i)
            fs::copy_file(Picture(0), Picture(i));
        ready = OpenList();
    }
    std::string Folder() const { return root.Path() + "/NAND/Media/Pictures"; }
    std::string Picture(int i) const {
        // Starting at 1000 keeps the numbers at four digits, camera1000 to camera1199, so order by
        // name is order by number.
        return Folder() + "/camera" + std::to_string(1000 + i) + ".jpg";
    }

    bool OpenList() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"ThumbnailBench";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, u"ThumbnailBench", u"", WS_VISIBLE, 0, 0, 800, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        HMODULE module = LoadLibraryW(kListLibrary);
        auto getDllClass = module ? ProcAddressAs<GetDllClassFn>(module, "GetDllClass") : nullptr;
        list = getDllClass ? getDllClass() : nullptr;
        NMListDesc desc{0x11, 0x4FFFF, u"\\NAND\\Media\\Pictures", nullptr};
        return window && list && list->Create(window, 1, 0, &desc) &&
               list->GetCount(0) == kPictures;
    }
};

BenchDevice& Device() {
    static BenchDevice device;
    return device;
}

void BM_ThumbnailThread200(benchmark::State& state) {
    if (!Device().ready) {
        state.SkipWithError("no device root");
        return;
    }
    CUIToolkit toolkit;
    HFONT font = nullptr;
    for (auto _ : state) {
        // A new browser for each iteration, so that no thumbnail of the previous round is reused.
        pictora::ThumbnailBrowser browser(toolkit, &font);
        browser.Init(Device().window, Device().list, 0, 0, nullptr);
        browser.Show();
        // No message loop runs here, so the timer message that starts the thread is delivered by
        // hand.
        browser.OnMessage(Device().window, WM_TIMER, pictora::kBrowserThreadTimer, 0);
        // Without this wait the iteration would end while the thread is still working.
        browser.WaitForThread(INFINITE);
        if (browser.Entry(0).thumb.load() == nullptr) {
            state.SkipWithError("no thumbnail made");
            return;
        }
    }
}

void BM_DjpegEighth200(benchmark::State& state) {
    if (!Device().ready) {
        state.SkipWithError("no device root");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i) {
            auto done = nemar::testing::RunProgram(
                {"djpeg", "-scale", "1/8", "-outfile", "/dev/null", Device().Picture(i)});
            if (done.exitCode != 0) {
                state.SkipWithError("djpeg failed");
                return;
            }
        }
    }
}

// One iteration covers all 200 pictures, so two are enough. The work is done on another thread or
// in child processes, so compare the wall time; the CPU column counts the benchmark's own thread.
BENCHMARK(BM_ThumbnailThread200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DjpegEighth200)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
