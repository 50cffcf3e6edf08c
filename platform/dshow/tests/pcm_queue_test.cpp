// The renderer's queue maps what has been played back to media time, also for audio the tempo
// filter stretched or squeezed.
#include "pcm_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace nemar::dshow {
namespace {

TEST(PcmQueue, PositionFollowsThePiecesBeingPlayed) {
    PcmQueue queue(1 << 16);
    EXPECT_FALSE(queue.Position().has_value());
    std::vector<BYTE> bytes(4000);
    // 1000 bytes for 0..10 ms (as written), then 2000 bytes for 10..20 ms (stretched to half
    // speed), then 1000 bytes for 20..40 ms (squeezed to double speed).
    ASSERT_TRUE(queue.Write(bytes.data(), 1000, 0, 100000));
    ASSERT_TRUE(queue.Write(bytes.data(), 2000, 100000, 200000));
    ASSERT_TRUE(queue.Write(bytes.data(), 1000, 200000, 400000));
    const struct {
        std::size_t take;
        LONGLONG expected;
    } kSteps[] = {{0, 0},         {500, 50000},  {500, 100000}, {1000, 150000},
                  {1000, 200000}, {500, 300000}, {500, 400000}};
    std::vector<BYTE> out(4000);
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.expected);
        EXPECT_EQ(queue.Read(out.data(), step.take), step.take);
        ASSERT_TRUE(queue.Position().has_value());
        EXPECT_EQ(*queue.Position(), step.expected);
    }
}

TEST(PcmQueue, FlushKeepsTheLastHeardAndResetForgetsIt) {
    PcmQueue queue(1 << 12);
    std::vector<BYTE> bytes(1000);
    ASSERT_TRUE(queue.Write(bytes.data(), 1000, 0, 1000));
    queue.Read(bytes.data(), 500);
    queue.Flush();
    EXPECT_EQ(queue.Buffered(), 0u);
    EXPECT_EQ(*queue.Position(), 500);
    queue.Reset();
    EXPECT_FALSE(queue.Position().has_value());
}

TEST(PcmQueue, StoppingReleasesAWaitingWriter) {
    PcmQueue queue(100);
    std::vector<BYTE> bytes(300);
    bool written = true;
    std::thread writer([&] { written = queue.Write(bytes.data(), 300, 0, 1); });
    queue.SetAccepting(false);  // whether the writer waits already or not, it returns
    writer.join();
    EXPECT_FALSE(written);
    EXPECT_FALSE(queue.Write(bytes.data(), 10, 0, 1));
}

TEST(PcmQueue, PlayedOutAfterEndOfStreamAndLastByte) {
    PcmQueue queue(100);
    BYTE bytes[10] = {};
    queue.Write(bytes, 10, 0, 1);
    queue.SetEndOfStream();
    EXPECT_FALSE(queue.PlayedOut());
    queue.Read(bytes, 10);
    EXPECT_TRUE(queue.PlayedOut());
}

}  // namespace
}  // namespace nemar::dshow
