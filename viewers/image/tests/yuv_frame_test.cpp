// YUV frames: BT.601 values of uniform pictures, the even frame size, and placements.
#include "engine_test_root.h"
#include "yuv_frame.h"

namespace {

using namespace engine_test;
using pictora::YUVFrame;

// Checks the two steps that bring a picture to a video frame buffer. MakeYUVFrame turns a bitmap
// into separate Y, U and V planes, with one U and one V sample for each 2 x 2 block of pixels;
// PlaceYUVFrame centres such a frame in a larger output of the same layout and blackens the
// border. Uniform pictures keep the expected values simple, and the placement tests build their
// frames by hand so that they do not depend on the conversion.
class YuvTest : public EngineTest {};

TEST_F(YuvTest, ValuesOfUniformBlocks) {
    struct Case {
        const char* colour;
        std::uint32_t rgb;
        // Luma uses the full range, not 16 to 235: red gives 0.299 * 255 = 76. White ends at 254
        // and grey at 127, so the exact integer results are pinned here, not the ideal ones.
        int y, u, v;
    } cases[] = {
        {"white", 0xFFFFFF, 254, 128, 129}, {"black", 0x000000, 0, 128, 128},
        {"grey", 0x808080, 127, 129, 129},  {"red", 0xFF0000, 76, 85, 255},
        {"blue", 0x0000FF, 29, 255, 108},
    };
    for (const Case& c : cases) {
        pictora::CImage object;
        Hold(object, 2, 2, std::vector<std::uint32_t>(4, c.rgb));
        YUVFrame frame;
        ASSERT_TRUE(pictora::MakeYUVFrame(&object, &frame)) << c.colour;
        // Index 3 is the last of the four pixels; a 2 x 2 picture has just one U and one V sample.
        EXPECT_EQ(frame.Y[3], c.y) << c.colour;
        EXPECT_EQ(frame.U[0], c.u) << c.colour;
        EXPECT_EQ(frame.V[0], c.v) << c.colour;
    }
}

TEST_F(YuvTest, OddSizesDropTheirLastColumnAndRow) {
    pictora::CImage object;
    Hold(object, 801, 601, std::vector<std::uint32_t>(801 * 601, 0x102030));
    YUVFrame frame;
    ASSERT_TRUE(pictora::MakeYUVFrame(&object, &frame));
    EXPECT_EQ(frame.width, 800u);
    EXPECT_EQ(frame.height, 600u);
    EXPECT_FALSE(pictora::MakeYUVFrame(&object, nullptr));
}

// A frame of luma 200 and chroma 60 placed in a black output: where its corners land.
TEST(PlaceYuvTest, Placements) {
    struct Case {
        UINT fw, fh, W, H;
        BYTE halve;
        // Half of the free space on each side: (720 - 640) / 2 = 40 and (576 - 480) / 2 = 48. With
        // halve set, the top margin is halved again to 24.
        UINT left, top;
    } cases[] = {
        {640, 480, 800, 480, 0, 80, 0},
        {640, 480, 720, 576, 1, 40, 24},
        {640, 480, 720, 576, 0, 40, 48},
        {800, 480, 800, 480, 0, 0, 0},
    };
    for (const Case& c : cases) {
        YUVFrame frame;
        frame.width = c.fw, frame.height = c.fh;
        frame.Y = new std::uint8_t[c.fw * c.fh];
        frame.U = new std::uint8_t[c.fw * c.fh / 4];
        frame.V = new std::uint8_t[c.fw * c.fh / 4];
        std::memset(frame.Y, 200, c.fw * c.fh);
        std::memset(frame.U, 60, c.fw * c.fh / 4);
        std::memset(frame.V, 60, c.fw * c.fh / 4);
        // The output starts as 7, which is neither border nor frame, so bytes that were never
        // written fail the checks.
        std::vector<std::uint8_t> out(c.W * c.H * 3 / 2, 7);
        ASSERT_TRUE(pictora::PlaceYUVFrame(&frame, out.data(), c.W, c.H, c.halve));
        const std::uint8_t* u = out.data() + c.W * c.H;
        EXPECT_EQ(out[c.top * c.W + c.left], 200) << c.W << "x" << c.H;
        EXPECT_EQ(out[(c.top + c.fh - 1) * c.W + c.left + c.fw - 1], 200) << c.W << "x" << c.H;
        if (c.left > 0) {
            EXPECT_EQ(out[c.top * c.W + c.left - 1], 0) << c.W << "x" << c.H;
        }
        if (c.top > 0) {
            EXPECT_EQ(u[0], 128) << c.W << "x" << c.H;
        }
        // A chroma row is W / 2 bytes long and the frame starts at chroma row top / 2, which makes
        // top * W / 4. For top 48, left 40 and W 720 the index is 8640 + 20 = 8660.
        EXPECT_EQ(u[(c.top * c.W) / 4 + c.left / 2], 60) << c.W << "x" << c.H;
    }
}

// Mended: a frame larger than the output is refused instead of written past its end.
TEST(PlaceYuvTest, RefusesAFrameLargerThanItsOutput) {
    YUVFrame frame;
    frame.width = 802, frame.height = 480;
    frame.Y = new std::uint8_t[802 * 480]();
    frame.U = new std::uint8_t[802 * 480 / 4]();
    frame.V = new std::uint8_t[802 * 480 / 4]();
    std::vector<std::uint8_t> out(800 * 480 * 3 / 2);
    EXPECT_FALSE(pictora::PlaceYUVFrame(&frame, out.data(), 800, 480, 0));
    // The width of 900 would hold the frame, so only the null output can be the reason for this
    // refusal.
    EXPECT_FALSE(pictora::PlaceYUVFrame(&frame, nullptr, 900, 480, 0));
    EXPECT_FALSE(pictora::PlaceYUVFrame(&frame, out.data(), 0, 480, 0));
}

}  // namespace
