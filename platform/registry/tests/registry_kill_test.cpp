// The registry under kills: a writer program (programs/registry_writer.cpp) writes values in a
// loop and is killed with SIGKILL at a random point, again and again on one store. After each
// kill the store must be whole (SQLite's integrity check), hold every round the writer
// acknowledged before it died, and no value half-written: the 4 KB block is one round's whole
// pattern, the counter and the block are at most one round apart.
//
// NEMAR_KILL_RUNS sets the number of kills (50 by default, 1,000 for a long run) and
// NEMAR_KILL_SEED the seed of the kill points; a failure names both.
#include <nemar/testing/kill_points.h>
#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>
#include <winerror.h>
#include <winreg.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using nemar::testing::KillAfterAcknowledged;
using nemar::testing::KillTestSetting;
using nemar::testing::TempDeviceRoot;

constexpr std::size_t kBlockBytes = 4096;  // as the writer writes it

std::string IntegrityCheck(const std::string& database) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

struct StoredRound {
    DWORD counterError = 0;
    std::uint32_t counter = 0;
    DWORD blockError = 0;
    std::vector<std::uint32_t> block;
};

StoredRound ReadStore() {
    StoredRound stored;
    HKEY key = nullptr;
    stored.counterError = stored.blockError =
        static_cast<DWORD>(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Nemar\\KillTest", 0, 0, &key));
    if (stored.counterError != ERROR_SUCCESS)
        return stored;
    DWORD type = 0, size = sizeof stored.counter;
    stored.counterError = static_cast<DWORD>(RegQueryValueExW(
        key, u"Counter", nullptr, &type, reinterpret_cast<BYTE*>(&stored.counter), &size));
    stored.block.resize(kBlockBytes / 4 + 1);  // one word more: a longer value would show
    size = static_cast<DWORD>(stored.block.size() * 4);
    stored.blockError = static_cast<DWORD>(RegQueryValueExW(
        key, u"Block", nullptr, &type, reinterpret_cast<BYTE*>(stored.block.data()), &size));
    stored.block.resize(size / 4);
    RegCloseKey(key);
    return stored;
}

bool BlockIsWhole(const std::vector<std::uint32_t>& block) {
    if (block.size() != kBlockBytes / 4)
        return false;
    std::uint32_t round = block[0];
    for (std::size_t i = 1; i < block.size(); ++i) {
        if (block[i] != round * 2654435761u + static_cast<std::uint32_t>(i))
            return false;
    }
    return true;
}

std::u16string RoundText(std::uint32_t round, const char* prefix) {
    return nemar::Utf8ToUtf16(prefix + std::to_string(round));
}

TEST(RegistryKill, EveryAcknowledgedRoundSurvivesAKillInTheMiddleOfAWrite) {
    const unsigned long runs = KillTestSetting("NEMAR_KILL_RUNS", 50);
    const unsigned long seed = KillTestSetting("NEMAR_KILL_SEED", 20261217);
    SCOPED_TRACE("NEMAR_KILL_SEED=" + std::to_string(seed));
    TempDeviceRoot root("nemar-kill");
    ASSERT_FALSE(root.Path().empty());
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uint32_t acknowledged = 0;  // the highest round any run acknowledged
    for (unsigned long run = 1; run <= runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        unsigned acks = random() % 4;
        auto extra = std::chrono::microseconds(random() % 3000);
        acknowledged = std::max(
            acknowledged,
            KillAfterAcknowledged({NEMAR_REGISTRY_WRITER},
                                  {{"NEMAR_ROOT=" + root.Path(), "NEMAR_HOST="}}, acks, extra));

        ASSERT_EQ(IntegrityCheck(root.DatabasePath()), "ok");
        StoredRound stored = ReadStore();
        if (acknowledged == 0 && stored.counterError != ERROR_SUCCESS)
            continue;  // killed before its first round was done
        ASSERT_EQ(stored.counterError, static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_GE(stored.counter, acknowledged);
        ASSERT_EQ(stored.blockError, static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_TRUE(BlockIsWhole(stored.block));
        // Counter is written before Block: a kill between them leaves Block one round behind.
        ASSERT_TRUE(stored.block[0] == stored.counter || stored.block[0] + 1 == stored.counter)
            << "block of round " << stored.block[0] << ", counter " << stored.counter;
    }
    // Every acknowledged round's own value is there, exactly as written.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Nemar\\KillTest", 0, 0, &key), ERROR_SUCCESS);
    for (std::uint32_t round = 1; round <= acknowledged; ++round) {
        WCHAR text[32] = {};
        DWORD type = 0, size = sizeof text;
        ASSERT_EQ(RegQueryValueExW(key, RoundText(round, "Round").c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(text), &size),
                  ERROR_SUCCESS)
            << "round " << round;
        EXPECT_EQ(std::u16string(text), RoundText(round, "round ")) << "round " << round;
    }
    RegCloseKey(key);
}

}  // namespace
