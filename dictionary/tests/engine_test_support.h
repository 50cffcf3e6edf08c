// Shared pieces of the engine tests: an engine over the in-memory host, and helpers that read
// back what the writer laid out.
#pragma once

#include "engine/dic_block_reader.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "test_fixtures/database_writer.h"
#include "test_fixtures/memory_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictest {

// An open engine over a fresh in-memory host; closes the engine and checks that nothing is
// left allocated or open (and nothing was closed twice) when the test ends.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Open(m_host.Callbacks()); }

    void TearDown() override {
        if (m_engine != nullptr) {
            EXPECT_EQ(DicEngineClose(&m_engine), kDicOk);
        }
        EXPECT_EQ(m_host.LiveAllocations(), 0u);
        EXPECT_EQ(m_host.OpenFiles(), 0u);
        EXPECT_EQ(m_host.BadCloses(), 0u);
    }

    void Open(const DicHostCallbacks& callbacks) {
        if (m_engine != nullptr)
            DicEngineClose(&m_engine);
        ASSERT_EQ(DicEngineOpen(&m_engine, &callbacks), kDicOk);
    }

    // Writes spec to path and adds it.
    DicStatus Add(const std::u16string& path, const DatabaseSpec& spec) {
        m_host.AddFile(path, WriteDatabase(spec).bytes);
        return DicAddDatabase(m_engine, path.c_str(), nullptr);
    }

    DicStatus AddBytes(const std::u16string& path, std::vector<std::uint8_t> bytes) {
        m_host.AddFile(path, std::move(bytes));
        return DicAddDatabase(m_engine, path.c_str(), nullptr);
    }

    MemoryHost m_host;
    DicEngine* m_engine = nullptr;
};

// A decoded block as a vector, read through the engine from an open database file.
inline std::vector<std::uint8_t> ReadBlockBytes(DicEngine* engine, DicFileRec* file,
                                                std::uint32_t offset, std::uint32_t method,
                                                std::uint32_t digit, DicStatus* status,
                                                std::uint32_t* records = nullptr) {
    DicBlockRecord block{};
    *status = DicReadBlock(engine, file, offset, &block, method, digit);
    std::vector<std::uint8_t> bytes;
    if (*status == kDicOk) {
        bytes.assign(block.data, block.data + block.unpackedSize);
        EXPECT_EQ(block.data[block.unpackedSize], 0);
        EXPECT_EQ(block.data[block.unpackedSize + 1], 0);
        if (records != nullptr)
            *records = block.recordCount;
        engine->host.free(block.data, 0);
    } else {
        EXPECT_EQ(block.data, nullptr);
        EXPECT_EQ(block.unpackedSize, 0u);
    }
    return bytes;
}

}  // namespace dictest
