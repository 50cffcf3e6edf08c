// Scaled copies and the 3D column composition.
#include "engine_test_root.h"
#include "image_copies.h"

#include <memory>

namespace {

using namespace engine_test;
using pictora::CImage;
using pictora::CPhotoImage;

// The sources are two-coloured pictures, so the colour of a single pixel in a copy tells which
// half it came from. Pair fills the left and right halves; the tests then set m_halfView and
// m_angle on the source, make a copy with GetResizeImage or MakeInterleavedImage, and check its
// size and a few pixels. The copies belong to the caller, hence the unique_ptr around each result.
constexpr std::uint32_t kLeft = 0xFF0000, kRight = 0x0000FF;

class CopiesTest : public EngineTest {
protected:
    // A side-by-side pair of w x h: the left half red, the right half blue.
    void Pair(CPhotoImage& object, UINT w, UINT h) {
        std::vector<std::uint32_t> pixels(std::size_t(w) * h);
        for (UINT i = 0; i < pixels.size(); ++i)
            pixels[i] = (i % w) < w / 2 ? kLeft : kRight;
        Hold(object, w, h, pixels);
    }
};

TEST_F(CopiesTest, ScaledCopiesOfWholesAndHalves) {
    // Fitting 400 x 300 into 80 x 48 is limited by the height: 48 x 4/3 = 64 wide. Asking for 0 x
    // 0 keeps the half's own size, 80 x 60 of 160 x 60. At 180 degrees the first half as seen is
    // the right half of the stored pixels.
    struct Case {
        const char* what;
        UINT w, h;
        int half;
        float angle;
        UINT askW, askH;
        int fit;
        UINT wantW, wantH;
        std::uint32_t colour;  // of the copy's middle
    } cases[] = {
        {"whole, size as asked", 400, 300, 0, 0, 80, 60, 0, 80, 60, 0},
        {"whole, fitted", 400, 300, 0, 0, 80, 48, 3, 64, 48, 0},
        {"second half unscaled", 160, 60, 2, 0, 80, 60, 0, 80, 60, kRight},
        {"second half scaled", 160, 60, 2, 0, 40, 30, 0, 40, 30, kRight},
        {"first half at 180 is the right one", 160, 60, 1, 180, 0, 0, 0, 80, 60, kRight},
    };
    for (const Case& c : cases) {
        CPhotoImage source;
        Pair(source, c.w, c.h);
        source.m_halfView = c.half;
        source.m_angle = c.angle;
        std::unique_ptr<CImage> copy(pictora::GetResizeImage(&source, c.askW, c.askH, c.fit));
        ASSERT_TRUE(copy) << c.what;
        EXPECT_EQ(copy->m_info.Width, c.wantW) << c.what;
        EXPECT_EQ(copy->m_info.Height, c.wantH) << c.what;
        // Colour 0 means no check: the middle of a whole picture lies on the border between the
        // halves.
        if (c.colour) {
            EXPECT_EQ(PixelsOf(*copy)[c.wantW * (c.wantH / 2) + c.wantW / 2], c.colour) << c.what;
        }
    }
    CPhotoImage empty;
    EXPECT_EQ(pictora::GetResizeImage(&empty, 10, 10, 0), nullptr);
}

TEST_F(CopiesTest, HalfAtNinetyDegreesIsTheTopHalf) {
    CPhotoImage source;
    std::vector<std::uint32_t> pixels(40 * 20);
    for (UINT i = 0; i < pixels.size(); ++i)
        pixels[i] = i / 40 < 10 ? kLeft : kRight;  // top red, bottom blue
    Hold(source, 40, 20, pixels);
    source.m_halfView = 1;
    source.m_angle = 90;
    std::unique_ptr<CImage> copy(pictora::GetResizeImage(&source, 0, 0, 0));
    ASSERT_TRUE(copy);
    // A quarter turn makes the stored top and bottom the two halves, so the copy is 40 x 10
    // instead of 20 x 20.
    EXPECT_EQ(copy->m_info.Height, 10u);
    // Row 5, column 20: the middle of the 40 x 10 copy.
    EXPECT_EQ(PixelsOf(*copy)[5 * 40 + 20], kLeft);
}

TEST_F(CopiesTest, InterleavedColumnsByOrder) {
    // An odd width is raised to the next even one, 801 to 802, so that each left column has its
    // right partner. A width of 0 gives the source's own 800 x 600, although a height of 480 is
    // asked for. Order 1 puts the left half in the even columns, order 0 the right half.
    struct Case {
        UINT askW, askH;
        int order;
        UINT wantW, wantH;
        std::uint32_t column0, column1;
    } cases[] = {
        {801, 480, 1, 802, 480, kLeft, kRight},
        {801, 480, 0, 802, 480, kRight, kLeft},
        {0, 480, 1, 800, 600, kLeft, kRight},
    };
    for (const Case& c : cases) {
        CPhotoImage source;
        Pair(source, 800, 600);
        std::unique_ptr<CImage> woven(pictora::MakeInterleavedImage(&source, c.askW, c.askH, c.order));
        ASSERT_TRUE(woven);
        EXPECT_EQ(woven->m_info.Width, c.wantW);
        EXPECT_EQ(woven->m_info.Height, c.wantH);
        auto pixels = PixelsOf(*woven);
        const std::size_t row = std::size_t(c.wantW) * (c.wantH / 2);
        EXPECT_EQ(pixels[row], c.column0) << "order " << c.order;
        EXPECT_EQ(pixels[row + 1], c.column1) << "order " << c.order;
        // Column width - 2 is even like column 0, so the same colour there shows that the
        // alternation keeps its phase up to the right edge.
        EXPECT_EQ(pixels[row + c.wantW - 2], c.column0) << "order " << c.order;
    }
}

}  // namespace
