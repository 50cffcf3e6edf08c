// The study player's host services: the code page 949 conversions and the detector, and the
// engine running over the file callbacks on a device root with the table file and a database
// written by the test writer.
#include "study_host/arena_alloc.h"
#include "study_host/cp949_text.h"
#include "study_host/dic_host_files.h"

#include "engine/dic_block_reader.h"
#include "engine/dic_code_page_table.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "test_fixtures/code_page_table_writer.h"
#include "test_fixtures/database_writer.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::u16string Wide(const char* bytes, int length, int capacity = 16) {
    WCHAR out[64];
    const int count = MbcsToWide(bytes, length, out, capacity);
    EXPECT_EQ(out[count], 0);
    return std::u16string(out, count);
}

TEST(StudyHostTest, MbcsToWide) {
    struct Case {
        const char* bytes;
        int length;
        const char16_t* expected;
    };
    const Case kCases[] = {
        {"\xB0\xA1"
         "A",
         -1, u"\uAC00A"},
        {"\xC9\xA1", -1, u"\u00C9\u00A1"},  // an undefined pair gives two characters
        {"\xA2\xE6", -1, u"\u20AC"},
        {"a\xB0", -1, u"a\u00B0"},           // a lead byte at the end gives one
        {"\xB0\xA1\xB0\xA1", 2, u"\uAC00"},  // the given length, not the terminator, ends it
        {"\x81\x41", -1, u"\uAC02"},
        {"", -1, u""},
        {nullptr, -1, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "(null)");
        EXPECT_EQ(Wide(c.bytes, c.length), c.expected);
    }
    EXPECT_EQ(Wide("abc", -1, 2), u"ab");  // capacity in characters
}

TEST(StudyHostTest, WideToMbcs) {
    char out[8];
    EXPECT_EQ(WideToMbcs(u"\uAC00\uAC01", -1, out, 3, 949), 2);
    EXPECT_STREQ(out, "\xB0\xA1");
    EXPECT_EQ(WideToMbcs(u"\u0100", -1, out, 8, 949), 2);
    EXPECT_STREQ(out, "??");
    EXPECT_EQ(WideToMbcs(u"a\uAC00", -1, out, 8, 1252), 3);  // other pages have no Hangul
    EXPECT_STREQ(out, "a??");
    EXPECT_EQ(WideToMbcs(u"ab\u20AC", 2, out, 8, 949), 2);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(WideToMbcs(u"\u20AC", -1, out, 8, 949), 2);
    EXPECT_STREQ(out, "\xA2\xE6");
    EXPECT_EQ(WideToMbcs(u"abc", -1, out, 1, 949), 0);
    EXPECT_STREQ(out, "");
}

TEST(StudyHostTest, DetectCodePage) {
    struct Case {
        const char16_t* text;
        int expected;
        int position;  // -1: none
    };
    const Case kCases[] = {
        {u"123", 0, -1},           {u"", -1, -1},   {u" \uAC00", 949, 1}, {u"\u3042\u4E00", 932, 0},
        {u"\u4E00\u3042", 936, 0}, {u"  ", -1, -1}, {u"!\u00E9", 0, 1},   {u"\uF8C7x", 0, 1},
        {u"\u1100", 949, 0},
    };
    for (const Case& c : kCases) {
        const WCHAR* position = c.text;
        EXPECT_EQ(DetectCodePage(c.text, -1, &position), c.expected);
        EXPECT_EQ(position, c.position < 0 ? nullptr : c.text + c.position);
    }
    const WCHAR* position = u"x";
    EXPECT_EQ(DetectCodePage(nullptr, -1, &position), -1);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(DetectCodePage(u"\uAC00", 0, nullptr), -1);
}

// Each test runs in a process of its own, so the arena starts empty here.
TEST(StudyHostTest, ArenaCommitsAsTheRequestsNeed) {
    auto* first = static_cast<BYTE*>(ArenaAlloc(33800));
    auto* second = static_cast<BYTE*>(ArenaAlloc(33800));
    auto* third = static_cast<BYTE*>(ArenaAlloc(16));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first + 33800);
    EXPECT_EQ(third, second + 33800);
    const ArenaState& arena = GetArenaState();
    EXPECT_EQ(arena.base, first);
    EXPECT_EQ(arena.end - arena.base, 128 * 1024);
    EXPECT_EQ(third[0], 0);
    second[33799] = 0x5A;  // the whole block is committed and writable
    EXPECT_EQ(third[15], 0);

    // A request over 64 KiB, or past the reserved megabyte, gets no block.
    EXPECT_EQ(ArenaAlloc(0x10001), nullptr);
    int blocks = 0;
    while (ArenaAlloc(0x10000) != nullptr)
        ++blocks;
    EXPECT_EQ(blocks, (0x100000 - 67616) / 0x10000);
    EXPECT_LE(arena.next - arena.base, 0x100000);
    EXPECT_EQ(arena.end - arena.base, 0x100000);
}

class StudyHostFilesTest : public ::testing::Test {
protected:
    void WriteDeviceFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = m_root.Path() + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    nemar::testing::TempDeviceRoot m_root;
};

TEST_F(StudyHostFilesTest, EngineOverTheDeviceFiles) {
    WriteDeviceFile("NAND/Program Files/Lexora/DB/UHCPTable_7z.dat",
                    dictest::WriteCodePageTableFile());
    dictest::DatabaseSpec spec = dictest::GeneratedSpec(30);
    spec.databaseId = 0x0600;
    const dictest::WrittenDatabase written = dictest::WriteDatabase(spec);
    WriteDeviceFile("NAND/Program Files/Lexora/DB/LXEngToKorDictionaryUCS2LESUIDDBwH.dat",
                    written.bytes);

    const DicHostCallbacks callbacks = StudyHostCallbacks(kCodePageTablePath);
    EXPECT_EQ(callbacks.checkTrailer, 1u);
    EXPECT_EQ(callbacks.checkFileSum, 0u);
    DicEngine* engine = nullptr;
    ASSERT_EQ(DicEngineOpen(&engine, &callbacks), kDicOk);
    EXPECT_EQ(DicUhcLookup(engine->codePageTable, 0xB0, 0xA1), 0xAC00);
    ASSERT_EQ(DicAddDatabase(engine,
                             u"\\NAND\\Program Files\\Lexora\\DB\\"
                             u"LXEngToKorDictionaryUCS2LESUIDDBwH.dat",
                             nullptr),
              kDicOk);
    EXPECT_EQ(DicAddDatabase(engine, u"\\NAND\\Program Files\\Lexora\\DB\\missing.dat", nullptr),
              kDicErrOpen);
    DicDatabase* db = DicFindDatabase(engine, 0x0600, nullptr);
    ASSERT_NE(db, nullptr);
    // Every block read through the file's view and decoded with the decoder's slack is the
    // block the plain path gives: the written packed bytes alone, decoded without slack.
    const std::uint32_t headerBytes = 12;  // the writer's blocks have 4-byte header fields
    ASSERT_EQ(db->blockHeaderDigit, 4u);
    for (const dictest::BlockInfo& info : written.layout.blocks) {
        SCOPED_TRACE(info.offset);
        DicBlockRecord block{};
        ASSERT_EQ(DicReadBlock(engine, &db->file, info.offset, &block, db->compression,
                               db->blockHeaderDigit),
                  kDicOk);
        EXPECT_EQ(block.unpackedSize, info.unpackedSize);
        EXPECT_EQ(block.recordCount, info.recordCount);
        const auto packedAt = written.bytes.begin() + info.offset + headerBytes;
        const std::vector<std::uint8_t> packed(packedAt, packedAt + info.packedSize);
        std::vector<std::uint8_t> plain(info.unpackedSize);
        ASSERT_EQ(DicUnpack(engine, db->compression, packed.data(), info.packedSize, 0,
                            plain.data(), info.unpackedSize),
                  kDicOk);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), block.data));
        engine->host.free(block.data, 0);
    }
    EXPECT_EQ(DicReopenDatabases(&engine), kDicOk);
    EXPECT_EQ(DicEngineClose(&engine), kDicOk);
}

// A file opened for reading keeps its position apart from the stream's, and is read through
// a view of it where it can be mapped; step by step, every seek, tell and read answers as the
// C runtime's own calls on the same file do: for a mapped file, one shorter than most reads,
// and an empty one, which has nothing to map and is read through its stream.
TEST_F(StudyHostFilesTest, ReadingAnswersAsTheRuntimeDoes) {
    struct Step {
        const char* what;
        char call;  // 's'eek, 't'ell, 'r'ead
        std::int32_t offset;
        std::uint32_t originOrCount;
    };
    const Step steps[] = {
        {"to the end for the size", 's', 0, 2},   {"the size", 't', 0, 0},
        {"back to the start", 's', 0, 0},         {"a block header", 'r', 0, 12},
        {"to a block", 's', 5000, 0},             {"the block", 'r', 0, 3000},
        {"on from here", 's', 100, 1},            {"across the end", 'r', 0, 4000},
        {"at the end", 'r', 0, 10},               {"before the start", 's', -1, 0},
        {"unchanged", 't', 0, 0},                 {"back from the end", 's', -20, 2},
        {"the last bytes", 'r', 0, 50},           {"past the end", 's', 50, 2},
        {"past the end", 't', 0, 0},              {"past the end", 'r', 0, 10},
        {"back before the start", 's', -20000, 1}, {"an unknown origin", 's', 0, 3},
        {"back a little", 's', -9990, 1},         {"after going back", 'r', 0, 100},
        {"back within what was read", 's', -60, 1}, {"the same bytes again", 'r', 0, 30},
        {"to the start", 's', 0, 0},              {"more than the file", 'r', 0, 20000},
    };
    struct File {
        const char* what;
        std::size_t size;
    };
    const File kFiles[] = {{"mapped", 10000}, {"shorter than a read", 7}, {"empty", 0}};
    for (const File& f : kFiles) {
        std::vector<std::uint8_t> bytes(f.size);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        WriteDeviceFile("NAND/steps.bin", bytes);
        DicFileRec file{};
        ASSERT_EQ(HostOpenFile(u"\\NAND\\steps.bin", &file, 0, 0), 1);
        FILE* plain = std::fopen((m_root.Path() + "/NAND/steps.bin").c_str(), "rb");
        ASSERT_NE(plain, nullptr);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(f.what) + ": " + step.what);
            if (step.call == 's') {
                EXPECT_EQ(HostSeekFile(&file, step.offset, step.originOrCount, 0),
                          std::fseek(plain, step.offset, int(step.originOrCount)) == 0 ? 1 : 0);
            } else if (step.call == 't') {
                EXPECT_EQ(HostTellFile(&file), std::ftell(plain));
            } else {
                std::vector<std::uint8_t> ours(step.originOrCount), theirs(step.originOrCount);
                const std::uint32_t read = HostReadFile(&file, ours.data(), step.originOrCount, 0);
                ASSERT_EQ(read, std::fread(theirs.data(), 1, theirs.size(), plain));
                EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + read, theirs.begin()));
            }
        }
        std::fclose(plain);
        EXPECT_EQ(HostCloseFile(&file), 0);
    }
}

TEST_F(StudyHostFilesTest, FileCallbacks) {
    WriteDeviceFile("NAND/data.bin", {1, 2, 3, 4, 5});
    DicFileRec file{reinterpret_cast<void*>(1), 7, 7};
    EXPECT_EQ(HostOpenFile(u"\\NAND\\absent.bin", &file, 0, 0), 0);
    EXPECT_EQ(file.handle, nullptr);  // cleared even on failure
    EXPECT_EQ(file.word1, 0u);
    EXPECT_EQ(HostOpenFile(nullptr, &file, 0, 0), 0);
    ASSERT_EQ(HostOpenFile(u"\\NAND\\data.bin", &file, 0, 0), 1);
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(HostSeekFile(&file, -2, 2, 0), 1);
    EXPECT_EQ(HostTellFile(&file), 3);
    EXPECT_EQ(HostReadFile(&file, buffer, 8, 0), 2u);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(HostSeekFile(&file, -10, 0, 0), 0);
    EXPECT_EQ(HostCloseFile(&file), 0);
    EXPECT_EQ(file.handle, nullptr);
    EXPECT_EQ(HostCloseFile(&file), EOF);  // nothing open: no second fclose

    ASSERT_EQ(HostOpenFile(u"\\NAND\\out.bin", &file, 1, 0), 1);
    EXPECT_EQ(HostCloseFile(&file), 0);

    char16_t out[257];
    std::uint32_t length = 0;
    EXPECT_EQ(HostCodePageToWide(949, "\xB0\xA1z", out, &length), 2u);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(std::u16string(out), u"\uAC00z");
    const std::string longText(300, 'x');
    EXPECT_EQ(HostCodePageToWide(949, longText.c_str(), out, &length), 256u);
    EXPECT_EQ(out[256], 0);
}

}  // namespace
