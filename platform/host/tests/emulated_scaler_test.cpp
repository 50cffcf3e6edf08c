// The emulated scaler over a memory of its own: a started job's crop reaches the destination
// planes scaled, and a job it cannot run scales nothing; either way the scaler ends idle.
#include "devicehost/emulated_scaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace nemar::host {
namespace {

constexpr std::uint32_t kBase = 0x46000000;
constexpr std::uint32_t kSource = kBase;             // a 64x32 frame
constexpr std::uint32_t kDest = kBase + 0x10000;     // the output planes
constexpr int kFrameW = 64, kFrameH = 32;
// Differs from every sample of the frame (luma 20 to 51 and 200 to 231, chroma 60 and 190), so a
// byte still holding it was not written from the picture.
constexpr std::uint8_t kUntouched = 0xEE;

// The frame's samples: luma by column and row, chroma bands; what `expect` checks depends on it.
std::uint8_t Luma(int x, int y) {
    // The halves stay far apart at any row, 20 to 51 on the left and 200 to 231 on the right, so a
    // scaled sample shows which side it came from.
    return static_cast<std::uint8_t>(x < kFrameW / 2 ? 20 + y : 200 + y);
}
constexpr std::uint8_t kU = 60, kV = 190;

class ScalerMemory {
public:
    // Lays out a planar 4:2:0 frame at the base: 2048 luma bytes, then 512 of U and 512 of V. The
    // rest, destination included, keeps the fill value.
    ScalerMemory() : m_bytes(0x20000, kUntouched) {
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x)
                At(kSource)[y * kFrameW + x] = Luma(x, y);
        const int chroma = kFrameW / 2 * kFrameH / 2;
        std::memset(At(kSource + kFrameW * kFrameH), kU, chroma);
        std::memset(At(kSource + kFrameW * kFrameH + chroma), kV, chroma);
    }
    // Does no range check, so the address must lie in the memory; the scaler goes through the
    // checked View instead.
    std::uint8_t* At(std::uint32_t physical) { return m_bytes.data() + (physical - kBase); }
    // The returned function refers to this object, which must outlive it.
    PhysicalMemory View() {
        return [this](std::uint32_t physical, std::uint32_t bytes) -> std::uint8_t* {
            // The sum is made in 64 bits, so a range near the top of the address space cannot wrap
            // and pass. A range ending exactly at the memory's end is accepted.
            if (physical < kBase || std::uint64_t{physical} + bytes > kBase + m_bytes.size())
                return nullptr;
            return At(physical);
        };
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The defaulted members come last so that a case can leave them out and get format 3 and the usual
// destination.
struct Job {
    int left, top, cropW, cropH;
    int outW, outH;
    std::uint32_t format = 3;
    std::uint32_t dest = kDest;
};

// The registers as the photo output programs them, then the start (3 then 2 leaves 2).
std::vector<std::uint8_t> Registers(const Job& j) {
    std::vector<std::uint32_t> words(kScalerRegisterBytes / 4, 0);
    const auto half = [](int low, int high) {
        return static_cast<std::uint32_t>(low) | static_cast<std::uint32_t>(high) << 16;
    };
    const std::uint32_t u = kSource + kFrameW * kFrameH;
    // A crop is expressed only by moving the plane addresses while the strides stay the frame's.
    // For left 16, top 2 the luma starts 2 * 64 + 16 = 144 bytes in, and each chroma plane 1 * 32
    // + 8 = 40 bytes in.
    words[0x00 / 4] = kSource + j.top * kFrameW + j.left;
    words[0x04 / 4] = u + (j.top / 2) * (kFrameW / 2) + j.left / 2;
    words[0x08 / 4] = u + kFrameW * kFrameH / 4 + (j.top / 2) * (kFrameW / 2) + j.left / 2;
    words[0x0C / 4] = half(j.cropW, j.cropH);
    words[0x10 / 4] = half(kFrameW, kFrameW / 2);
    words[0x14 / 4] = j.format;
    words[0x20 / 4] = j.dest;
    words[0x24 / 4] = j.dest + j.outW * j.outH;
    // The output planes are packed: for 32x16, U starts at 512 and V at 512 * 5 / 4 = 640.
    words[0x28 / 4] = j.dest + j.outW * j.outH * 5 / 4;
    words[0x2C / 4] = half(j.outW, j.outH);
    words[0x30 / 4] = half(j.outW, j.outW / 2);
    words[0x34 / 4] = 3;
    words[kScalerStatusOffset / 4] = kScalerReady | 1u << 4;
    words[kScalerStartOffset / 4] = 2;
    std::vector<std::uint8_t> bytes(kScalerRegisterBytes);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// Copies the word out because a byte buffer promises no alignment for a 32-bit read.
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::uint32_t offset) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

TEST(EmulatedScaler, AStartedJobScalesItsCropIntoTheDestination) {
    enum class Expect { CropCopied, HalvesKept, Untouched };
    struct Case {
        const char* name;
        Job job;
        Expect expect;
    };
    // The last case leaves 0x400 = 1024 bytes before the memory's end, while a 64x32 output needs
    // 3072.
    const Case kCases[] = {
        {"same size copies the crop", {16, 2, 32, 16, 32, 16}, Expect::CropCopied},
        {"twice the size keeps each side", {0, 0, 64, 16, 128, 32}, Expect::HalvesKept},
        {"half the size keeps each side", {0, 0, 64, 32, 32, 16}, Expect::HalvesKept},
        {"an interlaced field reads as 4:2:0", {16, 2, 32, 16, 32, 16, 4}, Expect::CropCopied},
        {"an RGB source scales nothing", {0, 0, 64, 32, 32, 16, 1}, Expect::Untouched},
        {"an odd crop scales nothing", {0, 0, 63, 32, 32, 16}, Expect::Untouched},
        {"a destination past the memory scales nothing",
         {0, 0, 64, 32, 64, 32, 3, kBase + 0x1FC00}, Expect::Untouched},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScalerMemory memory;
        EmulatedScaler scaler;
        std::vector<std::uint8_t> registers = Registers(c.job);
        // True means that a start was seen, not that anything was scaled: the cases that scale
        // nothing must return it too, with the start word cleared and the status unchanged.
        ASSERT_TRUE(scaler.RunIfStarted(registers.data(), memory.View()));
        EXPECT_EQ(WordAt(registers, kScalerStartOffset), 0u);
        EXPECT_EQ(WordAt(registers, kScalerStatusOffset), kScalerReady | 1u << 4);

        const int w = c.job.outW, h = c.job.outH;
        const std::uint8_t* y = memory.At(c.job.dest);
        const std::uint8_t* u = y + w * h;
        const std::uint8_t* v = u + w * h / 4;
        switch (c.expect) {
            case Expect::CropCopied:
                // At equal size the filter must be exact. The crop from column 16 spans the
                // frame's edge at column 32, so a misplaced column shows as a jump in level.
                for (int row = 0; row < h; ++row)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(y[row * w + x], Luma(c.job.left + x, c.job.top + row))
                            << x << "," << row;
                break;
            case Expect::HalvesKept:
                // Away from the edge between the halves, each side keeps its level (luma grows
                // by one a source row, so allow the rows' spread).
                for (int row = 0; row < h; ++row) {
                    EXPECT_LT(y[row * w + 2], 20 + kFrameH) << row;
                    EXPECT_GT(y[row * w + w - 3], 199) << row;
                }
                break;
            case Expect::Untouched:
                EXPECT_EQ(memory.At(kDest)[0], kUntouched);
                // Goes on to the next case, as the chroma checks below would fail on planes that
                // were never written.
                continue;
        }
        // A flat chroma stays flat (the filter's rounding aside).
        for (int i = 0; i < w * h / 4; ++i) {
            ASSERT_NEAR(u[i], kU, 1) << i;
            ASSERT_NEAR(v[i], kV, 1) << i;
        }
    }
}

TEST(EmulatedScaler, AnIdleScalerIsLeftAlone) {
    ScalerMemory memory;
    EmulatedScaler scaler;
    // The job itself could run; only the start word cleared below keeps the scaler from touching
    // the destination.
    std::vector<std::uint8_t> registers = Registers({0, 0, 64, 32, 64, 32});
    const std::uint32_t idle = 0;
    std::memcpy(registers.data() + kScalerStartOffset, &idle, 4);
    EXPECT_FALSE(scaler.RunIfStarted(registers.data(), memory.View()));
    EXPECT_EQ(memory.At(kDest)[0], kUntouched);
}

}  // namespace
}  // namespace nemar::host
