// The encoding thread with a fake kit: how captured blocks become frames, what is written when
// the thread closes, and what an early end leaves.
#include "block_queue.h"
#include "encoding_thread.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <numeric>

namespace voxcap {
namespace {

// The fake kit: remembers every frame; each frame gives one 16-byte "packet" holding the
// frame's first two samples, or (pendingFromFrame) leaves its packet pending without asking
// for a write; the header is 512 bytes of 'H'.
struct FakeKit {
    std::mutex lock;
    std::vector<std::vector<BYTE>> frames;
    bool failCreate = false;
    int pendingFromFrame = -1;
    int closes = 0;
    BYTE header[kWmaEncHeaderBytes];
} g_kit;

int FakeEntry(int operation, void** handle, void* first, void* second) {
    std::lock_guard lock(g_kit.lock);
    switch (operation) {
        case kWmaEncCreate:
            *handle = &g_kit;
            return g_kit.failCreate ? kWmaEncUnsupported : kWmaEncOk;
        case kWmaEncFrame: {
            auto* pcm = static_cast<const BYTE*>(static_cast<WmaEncInput*>(first)->pcm);
            g_kit.frames.emplace_back(pcm, pcm + kFrameBytes);
            auto* out = static_cast<WmaEncOutput*>(second);
            std::fill_n(out->buffer, 16, BYTE('P'));
            std::copy_n(pcm, 4, out->buffer);
            out->length = 16;
            bool pending =
                g_kit.pendingFromFrame >= 0 && int(g_kit.frames.size()) > g_kit.pendingFromFrame;
            return pending ? kWmaEncNoOutput : kWmaEncOk;
        }
        case kWmaEncFinish: {
            std::fill(std::begin(g_kit.header), std::end(g_kit.header), BYTE('H'));
            auto* out = static_cast<WmaEncOutput*>(second);
            out->buffer = g_kit.header;
            out->length = kWmaEncHeaderBytes;
            return kWmaEncOk;
        }
        case kWmaEncClose:
            ++g_kit.closes;
            *handle = nullptr;
            return kWmaEncOk;
    }
    return kWmaEncBadArgument;
}

class EncodingThreadTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        CreateDirectoryW(u"\\NAND", nullptr);
        std::lock_guard lock(g_kit.lock);
        g_kit.frames.clear();
        g_kit.failCreate = false;
        g_kit.pendingFromFrame = -1;
        g_kit.closes = 0;
    }
    std::string FileBytes() const { return DeviceFileText("\\NAND\\rec.wma"); }
    std::size_t FrameCount() {
        std::lock_guard lock(g_kit.lock);
        return g_kit.frames.size();
    }

    // Blocks whose bytes count up (as 16-bit words) so that every frame shows where it began.
    void QueueCounting(const std::vector<DWORD>& sizes) {
        for (DWORD size : sizes) {
            std::vector<BYTE> block(size);
            for (DWORD i = 0; i < size; ++i, ++m_counter)
                block[i] = BYTE(m_counter);
            m_queue.Append(block.data(), size);
        }
    }

    BlockQueue m_queue;
    DWORD m_counter = 0;
};

TEST_F(EncodingThreadTest, UnevenBlocksBecomeWholeFramesAndTheRestCarriesOver) {
    EncodingThread thread(FakeEntry);
    ASSERT_TRUE(thread.Start(nullptr, u"\\NAND\\rec.wma", &m_queue));
    // 3 frames and 100 bytes in all, cut across frame edges.
    QueueCounting({5000, 16384, 100, 3192});
    thread.SignalData();
    ASSERT_TRUE(nemar::testing::Eventually([&] { return FrameCount() == 3; }));
    thread.End();
    EXPECT_EQ(thread.Result(), 0u);
    EXPECT_TRUE(m_queue.Empty());
    std::lock_guard lock(g_kit.lock);
    ASSERT_EQ(g_kit.frames.size(), 3u);
    for (std::size_t f = 0; f < g_kit.frames.size(); ++f) {
        SCOPED_TRACE(f);
        for (DWORD i = 0; i < kFrameBytes; i += 997)
            ASSERT_EQ(g_kit.frames[f][i], BYTE(f * kFrameBytes + i)) << "byte " << i;
    }
    EXPECT_EQ(g_kit.closes, 1);
}

TEST_F(EncodingThreadTest, CloseWritesPendingOutputThenTheHeaderAtTheStart) {
    {
        std::lock_guard lock(g_kit.lock);
        g_kit.pendingFromFrame = 1;  // the second frame's packet is only pending
    }
    EncodingThread thread(FakeEntry);
    ASSERT_TRUE(thread.Start(nullptr, u"\\NAND\\rec.wma", &m_queue));
    QueueCounting({2 * kFrameBytes});
    thread.SignalData();
    ASSERT_TRUE(nemar::testing::Eventually([&] { return FrameCount() == 2; }));
    thread.End();
    std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 512u + 16 + 16) << "header, the written packet, the pending one";
    EXPECT_EQ(bytes.substr(0, 512), std::string(512, 'H'));
    EXPECT_EQ(bytes.substr(512 + 4, 12), std::string(12, 'P'));
    EXPECT_EQ(BYTE(bytes[512 + 16]), BYTE(kFrameBytes));  // the second frame's first byte
}

TEST_F(EncodingThreadTest, AnEncoderThatDoesNotStartLeavesAZeroedHeaderAndAClosedFile) {
    {
        std::lock_guard lock(g_kit.lock);
        g_kit.failCreate = true;
    }
    EncodingThread thread(FakeEntry);
    ASSERT_TRUE(thread.Start(nullptr, u"\\NAND\\rec.wma", &m_queue));
    thread.End();
    EXPECT_EQ(thread.Result(), DWORD(-1));
    EXPECT_EQ(FileBytes(), std::string(512, '\0'));
    EXPECT_EQ(g_kit.closes, 1);
    // The file is closed: it can be deleted at once.
    EXPECT_TRUE(DeleteFileW(u"\\NAND\\rec.wma"));
}

TEST_F(EncodingThreadTest, LessThanAFrameGivesOnlyTheHeader) {
    EncodingThread thread(FakeEntry);
    ASSERT_TRUE(thread.Start(nullptr, u"\\NAND\\rec.wma", &m_queue));
    QueueCounting({kFrameBytes - 4});
    thread.SignalData();
    ASSERT_TRUE(nemar::testing::Eventually([&] { return m_queue.Empty(); }));
    thread.End();
    EXPECT_EQ(FrameCount(), 0u);
    EXPECT_EQ(FileBytes(), std::string(512, 'H'));
}

}  // namespace
}  // namespace voxcap
