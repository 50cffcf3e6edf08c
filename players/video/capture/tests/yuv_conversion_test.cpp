// The frame conversion: known colours through the BT.601 table, on even and odd frame sizes
// (an odd size's last column and row take their own chroma sample).
#include "capture/yuv_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace cinora {
namespace {

struct Bgr {
    int b, g, r;
};

TEST(FrameConversion, KnownColours) {
    struct Case {
        const char* name;
        std::uint8_t y, u, v;
        Bgr expected;
    };
    const Case cases[] = {
        {"black", 16, 128, 128, {0, 0, 0}},
        {"white", 235, 128, 128, {255, 255, 255}},
        {"mid grey", 126, 128, 128, {128, 128, 128}},
        {"red", 81, 90, 240, {0, 0, 255}},
        {"green", 145, 54, 34, {0, 255, 0}},
        {"blue", 41, 240, 110, {255, 0, 0}},
        {"below black clamps", 0, 128, 128, {0, 0, 0}},
        {"above white clamps", 255, 128, 128, {255, 255, 255}},
    };
    for (const Case& c : cases)
        for (const auto& [width, height] : {std::pair{4, 2}, std::pair{5, 3}}) {
            std::vector<std::uint8_t> y(width * height, c.y);
            std::vector<std::uint8_t> u(ChromaBytes(width, height), c.u);
            std::vector<std::uint8_t> v(ChromaBytes(width, height), c.v);
            std::vector<std::uint8_t> out(width * height * 4, 0xEE);
            ConvertYuv420ToBgrx(y.data(), u.data(), v.data(), width, height, out.data());
            for (int p = 0; p < width * height; ++p) {
                SCOPED_TRACE(testing::Message() << c.name << " " << width << "x" << height
                                                << " pixel " << p);
                EXPECT_NEAR(out[p * 4 + 0], c.expected.b, 2);
                EXPECT_NEAR(out[p * 4 + 1], c.expected.g, 2);
                EXPECT_NEAR(out[p * 4 + 2], c.expected.r, 2);
                EXPECT_EQ(out[p * 4 + 3], 0xEE);  // the fourth byte is not written
            }
        }
}

// A 3 x 3 frame has 2 x 2 chroma samples: the last column and row use the second sample, and
// nothing reads past the 4-byte chroma planes (the address sanitiser watches the ends).
TEST(FrameConversion, OddSizesKeepTheirLastChromaSample) {
    const std::vector<std::uint8_t> y(9, 126);
    // Grey everywhere except the bottom-right sample, which is pure red chroma.
    const std::vector<std::uint8_t> u{128, 128, 128, 90};
    const std::vector<std::uint8_t> v{128, 128, 128, 240};
    std::vector<std::uint8_t> out(9 * 4, 0);
    ConvertYuv420ToBgrx(y.data(), u.data(), v.data(), 3, 3, out.data());
    auto red = [&](int x, int yy) { return out[(yy * 3 + x) * 4 + 2]; };
    auto blue = [&](int x, int yy) { return out[(yy * 3 + x) * 4 + 0]; };
    EXPECT_NEAR(red(0, 0), 128, 2);
    EXPECT_NEAR(red(1, 1), 128, 2);
    EXPECT_GT(red(2, 2), 200);
    EXPECT_LT(blue(2, 2), 60);
    EXPECT_NEAR(red(2, 0), 128, 2);  // top-right: the second sample of the first chroma row
}

}  // namespace
}  // namespace cinora
