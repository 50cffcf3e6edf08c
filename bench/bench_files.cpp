// Files on the device root: mapping a device path (stored case, and another case that makes
// each folder be scanned), opening and reading a small file, and listing a folder of 1000
// files with FindFirstFile/FindNextFile.
#include <fileapi.h>
#include <handleapi.h>
#include <nemar/testing/device_paths.h>
#include <nemar/testing/temp_device_root.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFolderFiles = 1000;

// A device root with \NAND\Media\Music holding kFolderFiles small files; removed at exit.
class BenchRoot {
public:
    BenchRoot() : m_device("nemar-bench-files") {
        const std::string& root = m_device.Path();
        // With an empty root the paths below would begin at /NAND on the host itself, so the run
        // stops before anything is created.
        if (root.empty())
            std::abort();
        std::filesystem::create_directories(root + "/NAND/Media/Music");
        // Makes Track 0.mp3 to Track 999.mp3, each holding 16 bytes, so the Track 500.mp3 that the
        // other benchmarks name exists.
        for (int i = 0; i < kFolderFiles; ++i)
            std::ofstream(root + "/NAND/Media/Music/Track " + std::to_string(i) + ".mp3")
                << "0123456789abcdef";
    }

private:
    nemar::testing::TempDeviceRoot m_device;
};

BenchRoot& Root() {
    // Built on the first call and shared by every later one, so the 1000 files are written once
    // per run.
    static BenchRoot root;
    return root;
}

void MapStoredCase(benchmark::State& state) {
    // Called ahead of the loop so that creating the files, if this is the first use, stays out of
    // the timing.
    Root();
    for (auto _ : state) {
        auto mapped = nemar::testing::MapToHostPath(u"\\NAND\\Media\\Music\\Track 500.mp3");
        benchmark::DoNotOptimize(mapped);
    }
}
BENCHMARK(MapStoredCase);

void MapOtherCase(benchmark::State& state) {
    Root();
    for (auto _ : state) {
        auto mapped = nemar::testing::MapToHostPath(u"\\nand\\media\\music\\TRACK 500.MP3");
        benchmark::DoNotOptimize(mapped);
    }
}
BENCHMARK(MapOtherCase);

void OpenReadClose(benchmark::State& state) {
    Root();
    // Sized to the 16 bytes written to each track, so a single ReadFile takes the whole file.
    char buffer[16];
    for (auto _ : state) {
        HANDLE file = CreateFileW(u"\\NAND\\Media\\Music\\Track 500.mp3", GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD read = 0;
        ReadFile(file, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(file);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(OpenReadClose);

void ListFolder(benchmark::State& state) {
    Root();
    for (auto _ : state) {
        WIN32_FIND_DATAW data;
        int count = 0;
        HANDLE find = FindFirstFileW(u"\\NAND\\Media\\Music\\*.MP3", &data);
        if (find != INVALID_HANDLE_VALUE) {
            // FindFirstFileW has already filled data with the first match, so it is counted before
            // the next is asked for: 1 + 999 gives 1000.
            do
                ++count;
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
        benchmark::DoNotOptimize(count);
    }
    // One iteration counts as 1000 items, so the reported rate is files per second, not listings.
    state.SetItemsProcessed(state.iterations() * kFolderFiles);
}
BENCHMARK(ListFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
