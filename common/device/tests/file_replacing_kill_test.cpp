// A file rewritten through WriteFileReplacing under kills: a writer program
// (programs/replacing_file_writer.cpp) rewrites one file in a loop and is killed with SIGKILL at
// a random point, again and again. After each kill the file must be one round's content whole,
// never a mix or a cut, and no older than the last round the writer acknowledged.
//
// NEMAR_KILL_RUNS sets the number of kills (50 by default) and NEMAR_KILL_SEED the seed of the
// kill points; a failure names both.
#include <nemar/testing/kill_points.h>
#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using nemar::testing::KillAfterAcknowledged;
using nemar::testing::KillTestSetting;
using nemar::testing::TempDeviceRoot;

constexpr std::size_t kFileWords = 1 + 16384;  // as the writer writes it

// The round of a whole file, or 0 when the file is torn (or not there).
std::uint32_t WholeRound(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != kFileWords * 4)
        return 0;
    std::vector<std::uint32_t> words(kFileWords);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] != words[0] * 2654435761u + static_cast<std::uint32_t>(i))
            return 0;
    }
    return words[0];
}

TEST(FileReplacingKill, TheFileIsAlwaysOneWholeRoundAndNoneAcknowledgedIsLost) {
    const unsigned long runs = KillTestSetting("NEMAR_KILL_RUNS", 50);
    const unsigned long seed = KillTestSetting("NEMAR_KILL_SEED", 20261217);
    SCOPED_TRACE("NEMAR_KILL_SEED=" + std::to_string(seed));
    TempDeviceRoot root("nemar-kill-file");
    ASSERT_FALSE(root.Path().empty());
    std::filesystem::create_directories(root.HostPath("\\NAND"));
    const std::string file = root.HostPath("\\NAND\\KillTest.dat");
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uint32_t acknowledged = 0;
    for (unsigned long run = 1; run <= runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        unsigned acks = random() % 3;
        auto extra = std::chrono::microseconds(random() % 3000);
        acknowledged = std::max(
            acknowledged,
            KillAfterAcknowledged({NEMAR_REPLACING_FILE_WRITER},
                                  {{"NEMAR_ROOT=" + root.Path(), "NEMAR_HOST="}}, acks, extra));
        if (acknowledged == 0 && !std::filesystem::exists(file))
            continue;  // killed before its first round was done
        std::uint32_t round = WholeRound(file);
        ASSERT_NE(round, 0u) << "the file is torn";
        ASSERT_GE(round, acknowledged);
    }
}

}  // namespace
