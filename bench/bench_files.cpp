// Files on the device root: mapping a device path (stored case, and another case that makes
// each folder be scanned), opening and reading a small file, and listing a folder of 1000
// files with FindFirstFile/FindNextFile.
#include "kernel/device_path.h"

#include <fileapi.h>
#include <handleapi.h>
#include <nemar/device_env.h>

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
    BenchRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nemar-bench-files-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        std::filesystem::create_directories(m_root + "/NAND/Media/Music");
        for (int i = 0; i < kFolderFiles; ++i)
            std::ofstream(m_root + "/NAND/Media/Music/Track " + std::to_string(i) + ".mp3")
                << "0123456789abcdef";
        nemar::SetDeviceEnvironment(m_root, "");
    }
    ~BenchRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::string m_root;
};

BenchRoot& Root() {
    static BenchRoot root;
    return root;
}

void MapStoredCase(benchmark::State& state) {
    Root();
    nemar::MappedPath mapped;
    for (auto _ : state) {
        nemar::MapDevicePath(u"\\NAND\\Media\\Music\\Track 500.mp3", mapped);
        benchmark::DoNotOptimize(mapped);
    }
}
BENCHMARK(MapStoredCase);

void MapOtherCase(benchmark::State& state) {
    Root();
    nemar::MappedPath mapped;
    for (auto _ : state) {
        nemar::MapDevicePath(u"\\nand\\media\\music\\TRACK 500.MP3", mapped);
        benchmark::DoNotOptimize(mapped);
    }
}
BENCHMARK(MapOtherCase);

void OpenReadClose(benchmark::State& state) {
    Root();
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
            do
                ++count;
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFolderFiles);
}
BENCHMARK(ListFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
