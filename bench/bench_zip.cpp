// Zip extraction speed: a 50 MB zip of mixed files (many small texts, medium files, a few large
// ones, a share of them stored as already-compressed data would be) extracted through the
// firmware updater's zip reader in its 16 KiB pieces, beside `unzip -qq -o` of the same file.
// BM_ReaderVersusUnzip times both in each iteration and reports unzip's time over the reader's
// (above 1: the reader is faster). The zip is made once per run in a temporary folder.
#include "zip/zip_reader.h"
#include "zip/zip_result.h"

#include "zip/testing/zip_maker.h"

#include <nemar/device_env.h>
#include <nemar/testing/temp_folder.h>
#include <nemar/utf.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A device root holding the zip as \NAND\mixed.zip (the reader opens it as the updater
// does, through the device's file calls), and the host folders the runs extract into; removed
// at exit.
class ZipFixture {
public:
    ZipFixture() : m_folder("nemar-bench-zip"), m_dir(m_folder.Path()) {
        nemar::SetDeviceEnvironment((fs::path(m_dir) / "root").string(), "");
        fs::create_directories(fs::path(m_dir) / "root" / "NAND");
        std::vector<ZipMakerItem> items;
        auto add = [&](const std::string& name, std::size_t size, int method) {
            items.push_back({.name = name,
                             .data = MakeMixedBytes(size, static_cast<std::uint32_t>(items.size())),
                             .method = method});
        };
        for (int i = 0; i < 400; ++i)  // small texts and settings: 2 to 42 KB
            add("Program Files/NemarApp/Data/small" + std::to_string(i) + ".txt",
                2000 + (i * 977) % 40000, 8);
        for (int i = 0; i < 30; ++i)  // libraries and programs: 400 to 700 KB
            add("Windows/module" + std::to_string(i) + ".dll", 400000 + i * 10000, 8);
        for (int i = 0; i < 20; ++i)  // pictures and sounds, stored: 1 MB each
            add("Program Files/NemarApp/Skin/art" + std::to_string(i) + ".bin", 1000000, 0);
        for (int i = 0; i < 2; ++i)  // fonts and large data: 6 MB
            add("Windows/font" + std::to_string(i) + ".ttf", 6000000, 8);
        m_zip = (fs::path(m_dir) / "root" / "NAND" / "mixed.zip").string();
        std::vector<BYTE> bytes = MakeZip(items);
        std::ofstream(m_zip, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        m_zipBytes = bytes.size();
        for (const ZipMakerItem& item : items)
            m_uncompressedBytes += item.data.size();
    }

    const std::string& Zip() const { return m_zip; }
    std::string Target(const char* name) const { return (fs::path(m_dir) / name).string(); }
    std::size_t ZipBytes() const { return m_zipBytes; }
    std::size_t UncompressedBytes() const { return m_uncompressedBytes; }

private:
    nemar::testing::TempFolder m_folder;
    std::string m_dir, m_zip;
    std::size_t m_zipBytes = 0, m_uncompressedBytes = 0;
};

const ZipFixture& Fixture() {
    static ZipFixture fixture;
    return fixture;
}

// Extracts every item as the updater does: the zip opened by its device path, each item's
// information, then 16 KiB pieces written out; folders made on the way. False on any failure.
bool ExtractWithReader(const std::string&, const std::string& target) {
    DWORD result = 0;
    ZipHandlePtr zip(OpenZipFile(u"\\NAND\\mixed.zip", &result));
    ZipEntryInfo info;
    if (!zip || GetZipItem(zip.get(), -1, &info) != kZipOk)
        return false;
    int count = info.index;
    std::vector<BYTE> buffer(16384);
    for (int i = 0; i < count; ++i) {
        if (GetZipItem(zip.get(), i, &info) != kZipOk)
            return false;
        fs::path path = fs::path(target) / nemar::Utf16ToUtf8(info.name);
        std::error_code ignored;
        fs::create_directories(path.parent_path(), ignored);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            return false;
        std::size_t written = 0;
        for (;;) {
            result = UnzipItemToMemory(zip.get(), i, buffer.data(), 16384);
            std::size_t count = result == kZipMore
                                    ? buffer.size()
                                    : static_cast<std::size_t>(info.uncompressedSize) - written;
            if (result != kZipMore && result != kZipOk)
                break;
            std::fwrite(buffer.data(), 1, count, out);
            written += count;
            if (result == kZipOk)
                break;
        }
        std::fclose(out);
        if (result != kZipOk)
            return false;
    }
    return true;
}

bool ExtractWithUnzip(const std::string& zipPath, const std::string& target) {
    std::string command = "unzip -qq -o '" + zipPath + "' -d '" + target + "'";
    return std::system(command.c_str()) == 0;
}

double Seconds(bool (*extract)(const std::string&, const std::string&), const std::string& zip,
               const std::string& target, bool* ok) {
    std::error_code ignored;
    fs::remove_all(target, ignored);
    auto start = std::chrono::steady_clock::now();
    *ok = extract(zip, target) && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * Fixture().UncompressedBytes()));
    state.counters["zip_MB"] = Fixture().ZipBytes() / 1e6;
}

void BM_ZipReaderExtract(benchmark::State& state) {
    const ZipFixture& f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(f.Target("reader"), ignored);
        state.ResumeTiming();
        if (!ExtractWithReader(f.Zip(), f.Target("reader")))
            state.SkipWithError("zip reader failed");
    }
    SetBytes(state);
}
BENCHMARK(BM_ZipReaderExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipTool(benchmark::State& state) {
    const ZipFixture& f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(f.Target("unzip"), ignored);
        state.ResumeTiming();
        if (!ExtractWithUnzip(f.Zip(), f.Target("unzip")))
            state.SkipWithError("unzip failed (is it installed?)");
    }
    SetBytes(state);
}
BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in one iteration, alternating, so the ratio sees the same machine state.
void BM_ReaderVersusUnzip(benchmark::State& state) {
    const ZipFixture& f = Fixture();
    double reader = 0, unzip = 0;
    bool ok = true;
    for (auto _ : state) {
        reader += Seconds(ExtractWithReader, f.Zip(), f.Target("reader"), &ok);
        unzip += Seconds(ExtractWithUnzip, f.Zip(), f.Target("unzip"), &ok);
    }
    if (!ok)
        state.SkipWithError("an extraction failed");
    state.counters["reader_s"] = reader / state.iterations();
    state.counters["unzip_s"] = unzip / state.iterations();
    state.counters["unzip_over_reader"] = reader > 0 ? unzip / reader : 0;
}
BENCHMARK(BM_ReaderVersusUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
