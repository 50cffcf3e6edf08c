// Dictionary database speed: opening a 50,000-headword database written by the test writer
// (engine open, header, directories and SUID table: the study player's start-up path), and
// reading and unpacking every block of it, beside `xz --format=lzma -d` decoding the same
// packed bytes (block by block, and as one stream without the per-block costs). The database lies
// on a temporary device root and is read through the study player's file callbacks.
#include "engine/dic_block_reader.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_lzma.h"
#include "study_host/dic_host_files.h"
#include "test_fixtures/database_writer.h"
#include "test_fixtures/lzma_packer.h"

#include <nemar/testing/temp_device_root.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::uint32_t kHeadwords = 50000;
const char16_t kDevicePath[] = u"\\NAND\\bench.dat";

// A device root holding the benchmark database, built once and removed at exit.
class BenchDatabase {
public:
    BenchDatabase() : m_device("nemar-dicbench"), m_root(m_device.Path()) {
        dictest::DatabaseSpec spec = dictest::GeneratedSpec(kHeadwords);
        spec.headwordsPerBlock = 64;
        spec.entriesPerBlock = 64;
        spec.suidRecordsPerBlock = 256;
        m_written = dictest::WriteDatabase(spec);
        std::filesystem::create_directories(m_root + "/NAND");
        Save(m_root + "/NAND/bench.dat", m_written.bytes);
    }
    static void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    const dictest::WrittenDatabase& Written() const { return m_written; }
    const std::string& Root() const { return m_root; }

private:
    nemar::testing::TempDeviceRoot m_device;
    std::string m_root;
    dictest::WrittenDatabase m_written;
};

BenchDatabase& Database() {
    static BenchDatabase database;
    return database;
}

void BM_OpenDatabase50k(benchmark::State& state) {
    Database();
    const DicHostCallbacks callbacks = StudyHostCallbacks(nullptr);
    for (auto _ : state) {
        DicEngine* engine = nullptr;
        if (DicEngineOpen(&engine, &callbacks) != kDicOk ||
            DicAddDatabase(engine, kDevicePath, nullptr) != kDicOk)
            state.SkipWithError("open failed");
        DicEngineClose(&engine);
    }
    state.counters["file_MB"] = static_cast<double>(Database().Written().bytes.size()) / 1e6;
}
BENCHMARK(BM_OpenDatabase50k)->Unit(benchmark::kMillisecond);

void BM_ReadEveryBlock(benchmark::State& state) {
    const dictest::DatabaseLayout& layout = Database().Written().layout;
    const DicHostCallbacks callbacks = StudyHostCallbacks(nullptr);
    DicEngine* engine = nullptr;
    if (DicEngineOpen(&engine, &callbacks) != kDicOk ||
        DicAddDatabase(engine, kDevicePath, nullptr) != kDicOk) {
        state.SkipWithError("open failed");
        return;
    }
    DicDatabase* db = engine->databases;
    std::uint64_t decoded = 0;
    for (auto _ : state) {
        for (const dictest::BlockInfo& info : layout.blocks) {
            DicBlockRecord block{};
            if (DicReadBlock(engine, &db->file, info.offset, &block, db->compression,
                             db->blockHeaderDigit) != kDicOk) {
                state.SkipWithError("block read failed");
                break;
            }
            decoded += block.unpackedSize;
            engine->host.free(block.data, 0);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(decoded));
    state.counters["blocks"] = static_cast<double>(layout.blocks.size());
    DicEngineClose(&engine);
}
BENCHMARK(BM_ReadEveryBlock)->Unit(benchmark::kMillisecond);

// The yardstick: xz decoding the same blocks' packed bytes, one .lzma file per block, as
// a batch; decoded bytes per second of wall time, the process start of xz included once per
// run over all files.
void BM_XzLzmaDecodeSameBlocks(benchmark::State& state) {
    BenchDatabase& database = Database();
    const std::vector<std::uint8_t>& bytes = database.Written().bytes;
    const std::string folder = database.Root() + "/xz";
    std::filesystem::create_directories(folder);
    std::uint64_t decodedPerRun = 0;
    std::string files;
    std::size_t index = 0;
    for (const dictest::BlockInfo& info : database.Written().layout.blocks) {
        const std::uint32_t header = 12;  // the writer's blocks use 12-byte headers
        std::vector<std::uint8_t> packed(bytes.begin() + info.offset + header,
                                         bytes.begin() + info.offset + header + info.packedSize);
        const std::string path = folder + "/b" + std::to_string(index++) + ".lzma";
        BenchDatabase::Save(path, packed);
        decodedPerRun += info.unpackedSize;
    }
    const std::string command =
        "find '" + folder +
        "' -name '*.lzma' -print0 | xargs -0 xz --format=lzma -d -c > /dev/null";
    std::uint64_t decoded = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xz failed");
        decoded += decodedPerRun;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(decoded));
}
BENCHMARK(BM_XzLzmaDecodeSameBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

// Raw decoder speed without per-block costs: every block's decoded bytes as one LZMA stream,
// decoded by the engine's decoder in memory and by xz from a file.
struct OneStream {
    std::vector<std::uint8_t> decoded;
    std::vector<std::uint8_t> packed;
    std::string path;
};

const OneStream& Stream() {
    static const OneStream stream = [] {
        OneStream built;
        const DicHostCallbacks callbacks = StudyHostCallbacks(nullptr);
        DicEngine* engine = nullptr;
        DicEngineOpen(&engine, &callbacks);
        DicAddDatabase(engine, kDevicePath, nullptr);
        for (const dictest::BlockInfo& info : Database().Written().layout.blocks) {
            DicBlockRecord block{};
            if (DicReadBlock(engine, &engine->databases->file, info.offset, &block,
                             engine->databases->compression,
                             engine->databases->blockHeaderDigit) == kDicOk) {
                built.decoded.insert(built.decoded.end(), block.data,
                                     block.data + block.unpackedSize);
                engine->host.free(block.data, 0);
            }
        }
        DicEngineClose(&engine);
        built.packed = dictest::LzmaPack(built.decoded);
        built.path = Database().Root() + "/all.lzma";
        BenchDatabase::Save(built.path, built.packed);
        return built;
    }();
    return stream;
}

void BM_DecodeOneStream(benchmark::State& state) {
    const OneStream& stream = Stream();
    std::vector<std::uint8_t> out(stream.decoded.size());
    for (auto _ : state) {
        std::uint32_t size = static_cast<std::uint32_t>(out.size());
        if (DicLzmaDecode(HostMalloc, HostFree, stream.packed.data(),
                          static_cast<std::uint32_t>(stream.packed.size()), out.data(), &size) != 0)
            state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_DecodeOneStream)->Unit(benchmark::kMillisecond);

void BM_XzLzmaDecodeOneStream(benchmark::State& state) {
    const OneStream& stream = Stream();
    const std::string command = "xz --format=lzma -d -c '" + stream.path + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xz failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.decoded.size()));
}
BENCHMARK(BM_XzLzmaDecodeOneStream)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
