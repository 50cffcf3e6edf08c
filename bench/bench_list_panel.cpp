// The list library on a folder of 10,000 files: the folder read, sorted and its first page
// painted (SetFolder, then WM_PAINT into a memory DC), timed beside `ls -1` of the same folder
// in the same run, after one untimed round. The counter "ratio" is the list's time over ls's;
// the aim is at most 3.
// FindFilesOnly times the platform's part alone (FindFirstFileW/FindNextFileW) the same way.
#include <nemar/list_provider.h>
#include <nemar/testing/child_process.h>
#include <nemar/testing/temp_device_root.h>

#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFiles = 10'000;
constexpr WCHAR kFolder[] = u"\\NAND\\Media\\Many";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

class BenchRoot {
public:
    BenchRoot() : m_device("nemar-bench-list") {
        const std::string& root = m_device.Path();
        if (root.empty())
            std::abort();
        m_folder = root + "/NAND/Media/Many";
        std::filesystem::create_directories(m_folder);
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(m_folder + "/Song " + std::to_string((i * 7919) % kFiles) + ".mp3");
        std::filesystem::create_directories(root + "/Program Files/NemarApp");
        std::filesystem::copy_file(NEMAR_LIST_DLL, root + "/Program Files/NemarApp/NM_LIST.dll");
    }
    const std::string& HostFolder() const { return m_folder; }

private:
    nemar::testing::TempDeviceRoot m_device;
    std::string m_folder;
};

// The one root both benchmarks list: its 10,000 files are made once, at the first use.
const BenchRoot& SharedRoot() {
    static BenchRoot root;
    return root;
}

// Times of one benchmark's own work and of `ls -1` of the folder, run in turns.
class BesideLs {
public:
    // Runs `ls -1` of folder after the work timed from start; false when ls failed.
    bool RunLs(Clock::time_point start, const std::string& folder) {
        auto worked = Clock::now();
        auto ls = nemar::testing::RunProgram({"ls", "-1", folder});
        auto done = Clock::now();
        m_work += worked - start;
        m_ls += done - worked;
        return ls.exitCode == 0;
    }
    void Report(benchmark::State& state, const char* workCounter) const {
        double n = static_cast<double>(state.iterations());
        state.counters[workCounter] = 1000 * Seconds(m_work) / n;
        state.counters["ls_ms"] = 1000 * Seconds(m_ls) / n;
        state.counters["ratio"] = Seconds(m_work) / Seconds(m_ls);
    }

private:
    Clock::duration m_work{}, m_ls{};
};

void ListSortPaintBesideLs(benchmark::State& state) {
    const BenchRoot& root = SharedRoot();
    HMODULE library = LoadLibraryW(u"\\Program Files\\NemarApp\\NM_LIST.dll");
    auto getDllClass = library ? reinterpret_cast<GetDllClassFn>(reinterpret_cast<void (*)()>(
                                     GetProcAddress(library, "GetDllClass")))
                               : nullptr;
    NMListProvider* list = getDllClass ? getDllClass() : nullptr;
    NMListDesc desc{nemar::list::kStyleFolderBrowser, nemar::list::kFilterEveryFile, nullptr,
                    nullptr};
    if (!list || !list->Create(nullptr, 1, 0, &desc)) {
        state.SkipWithError("NM_LIST.dll could not be loaded");
        return;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 800, 480);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 800, 480};
    auto listAndPaint = [&] {
        list->SetFolder(0, kFolder);
        list->WndProc(nullptr, WM_PAINT, reinterpret_cast<WPARAM>(dc),
                      reinterpret_cast<LPARAM>(&all));
    };
    // One untimed round first: the process's first text draws scan the installed fonts once,
    // which a program pays at its start, not at each listing.
    listAndPaint();
    BesideLs times;
    for (auto _ : state) {
        auto start = Clock::now();
        listAndPaint();
        if (!times.RunLs(start, root.HostFolder()) || list->GetCount(0) != kFiles) {
            state.SkipWithError("listing failed");
            break;
        }
    }
    times.Report(state, "list_ms");
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    FreeLibrary(library);
}
BENCHMARK(ListSortPaintBesideLs)->Unit(benchmark::kMillisecond)->Iterations(5);

// The platform's part of it: FindFirstFileW/FindNextFileW over the same folder, beside ls.
void FindFilesOnly(benchmark::State& state) {
    const BenchRoot& root = SharedRoot();
    BesideLs times;
    for (auto _ : state) {
        auto start = Clock::now();
        WIN32_FIND_DATAW found;
        int count = 0;
        HANDLE find = FindFirstFileW(u"\\NAND\\Media\\Many\\*", &found);
        if (find == INVALID_HANDLE_VALUE) {
            state.SkipWithError("no folder");
            break;
        }
        do {
            ++count;
        } while (FindNextFileW(find, &found));
        FindClose(find);
        if (!times.RunLs(start, root.HostFolder()) || count != kFiles) {
            state.SkipWithError("listing failed");
            break;
        }
    }
    times.Report(state, "find_ms");
}
BENCHMARK(FindFilesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
