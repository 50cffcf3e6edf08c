// Dictionary database speed: opening a 50,000-headword database written by the test writer
// (engine open, header, directories and SUID table: the study player's start-up path), and
// reading and unpacking every block of it beside the LZMA SDK decoder unpacking the same packed
// bytes from memory (block by block, and as one stream without the per-block costs), in
// alternating rounds. The database lies on a temporary device root and is read through the
// study player's file callbacks.
#include "bench_side_by_side.h"
#include "engine/dic_block_reader.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_lzma.h"
#include "study_host/dic_host_files.h"
#include "test_fixtures/database_writer.h"
#include "test_fixtures/lzma_packer.h"

#include <nemar/testing/temp_device_root.h>

#include <LzmaDec.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

void* SdkAlloc(void*, size_t size) {
    return std::malloc(size);
}
void SdkFree(void*, void* address) {
    std::free(address);
}

// The yardstick decoder: the LZMA SDK's one call on a .lzma form block (5 property bytes, the
// 8-byte size, the stream), the decoder's state from malloc.
bool SdkDecode(const std::uint8_t* packed, std::uint32_t packedSize, std::uint8_t* output,
               std::uint32_t unpackedSize) {
    static ISzAlloc kAlloc{SdkAlloc, SdkFree};
    SizeT produced = unpackedSize;
    SizeT streamBytes = packedSize - LZMA_PROPS_SIZE - 8;
    ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
    return LzmaDecode(output, &produced, packed + LZMA_PROPS_SIZE + 8, &streamBytes, packed,
                      LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &kAlloc) == SZ_OK &&
           produced == unpackedSize;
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

// Every block of the database read through the engine (file callbacks, header checks, the
// block's own buffer) beside the LZMA SDK's one-call decoder unpacking the same blocks' packed
// bytes from memory into one buffer, in alternating rounds.
void BM_ReadEveryBlock(benchmark::State& state) {
    const dictest::WrittenDatabase& written = Database().Written();
    const DicHostCallbacks callbacks = StudyHostCallbacks(nullptr);
    DicEngine* engine = nullptr;
    if (DicEngineOpen(&engine, &callbacks) != kDicOk ||
        DicAddDatabase(engine, kDevicePath, nullptr) != kDicOk) {
        state.SkipWithError("open failed");
        return;
    }
    DicDatabase* db = engine->databases;
    auto readThroughEngine = [&] {
        for (const dictest::BlockInfo& info : written.layout.blocks) {
            DicBlockRecord block{};
            if (DicReadBlock(engine, &db->file, info.offset, &block, db->compression,
                             db->blockHeaderDigit) != kDicOk)
                return false;
            engine->host.free(block.data, 0);
        }
        return true;
    };
    std::vector<std::uint8_t> output;
    auto decodeWithSdk = [&] {
        const std::uint32_t header = 12;  // the writer's blocks use 12-byte headers
        for (const dictest::BlockInfo& info : written.layout.blocks) {
            output.resize(std::max<std::size_t>(output.size(), info.unpackedSize));
            if (!SdkDecode(written.bytes.data() + info.offset + header, info.packedSize,
                           output.data(), info.unpackedSize))
                return false;
        }
        return true;
    };
    bench::RunSideBySide(state, readThroughEngine, decodeWithSdk);
    state.counters["blocks"] = static_cast<double>(written.layout.blocks.size());
    DicEngineClose(&engine);
}
BENCHMARK(BM_ReadEveryBlock)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// Raw decoder speed without per-block costs: every block's decoded bytes as one LZMA stream.
struct OneStream {
    std::vector<std::uint8_t> decoded;
    std::vector<std::uint8_t> packed;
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
        return built;
    }();
    return stream;
}

// The engine's decoder on one long stream beside the SDK called directly: an overhead figure
// (the engine's decoder is the SDK's; only the call around it differs).
void BM_DecodeOneStream(benchmark::State& state) {
    const OneStream& stream = Stream();
    std::vector<std::uint8_t> out(stream.decoded.size());
    auto engineDecoder = [&] {
        std::uint32_t size = static_cast<std::uint32_t>(out.size());
        return DicLzmaDecode(HostMalloc, HostFree, stream.packed.data(),
                             static_cast<std::uint32_t>(stream.packed.size()), 0, out.data(),
                             &size) == 0;
    };
    auto sdk = [&] {
        return SdkDecode(stream.packed.data(), static_cast<std::uint32_t>(stream.packed.size()),
                         out.data(), static_cast<std::uint32_t>(out.size()));
    };
    bench::RunSideBySide(state, engineDecoder, sdk);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_DecodeOneStream)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
