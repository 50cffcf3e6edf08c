// FitSize, half views and the rectangles of zoomed drawing, on a recording image that keeps
// what it was asked to draw.
#include "engine_test_root.h"

#include <nemar/com_object.h>

#include <tuple>

namespace {

using pictora::CImage;
using pictora::CPhotoImage;

// Checks how pictures are fitted, cropped and placed without drawing anything. FitSize is tested
// by a table alone. The other tests give a CImage or CPhotoImage a recording image, draw with a
// null device context, then read back the destination and source rectangles that reached the
// image. They take a reference of their own before Adopt, so that the record can still be read
// after the call, and release it at the end.
TEST(FitSizeTest, Modes) {
    struct Case {
        UINT srcW, srcH, w, h;
        // Mode 3 fits the picture inside the box and may enlarge it: 400 x 300 in 800 x 480 grows
        // by 480 / 300 = 1.6 to 640 x 480. Modes 1 and 2 differ for 4000 x 3000: mode 1 follows
        // the width and gives 800 x 600, taller than the box, while mode 2 stays inside with 640 x
        // 480. Mode 0 takes the box as it is, and the unlisted mode 7 keeps the picture's size.
        int mode;
        UINT wantW, wantH;
        // The scale follows the rounded size. For 60 x 40 in 87 x 57 the width 60 * 57 / 40 = 85.5
        // is cut to 85, and 85 / 60 = 1.4166 is expected rather than 57 / 40 = 1.425; the
        // tolerance of 0.001 tells them apart. In mode 0 it is the height's ratio, 480 / 500 =
        // 0.96.
        float scale;
    } cases[] = {
        {4000, 3000, 800, 480, 3, 640, 480, 0.16f},
        {400, 300, 800, 480, 3, 640, 480, 1.6f},
        {400, 300, 800, 480, 1, 400, 300, 1.0f},
        {1000, 500, 800, 480, 0, 800, 480, 0.96f},
        {400, 300, 0, 480, 3, 400, 300, 1.0f},
        {4000, 3000, 87, 57, 3, 76, 57, 0.019f},
        {60, 40, 87, 57, 3, 85, 57, 1.4166f},
        {1600, 1200, 800, 600, 3, 800, 600, 0.5f},  // equal ratios: the height is recomputed
        {4000, 3000, 800, 480, 1, 800, 600, 0.2f},
        {4000, 3000, 800, 480, 2, 640, 480, 0.16f},
        {400, 300, 800, 480, 7, 400, 300, 1.0f},
    };
    for (const Case& c : cases) {
        // FitSize reads the box from these two and overwrites them with the fitted size, so each
        // case works on copies.
        UINT w = c.w, h = c.h;
        float scale = CImage::FitSize(c.srcW, c.srcH, &w, &h, c.mode);
        EXPECT_EQ(w, c.wantW) << c.srcW << "x" << c.srcH << " mode " << c.mode;
        EXPECT_EQ(h, c.wantH) << c.srcW << "x" << c.srcH << " mode " << c.mode;
        EXPECT_NEAR(scale, c.scale, 0.001) << c.srcW << "x" << c.srcH << " mode " << c.mode;
    }
    UINT w = 1;
    // A missing pointer is answered with 0, which cannot be mistaken for the 1.0 of an unscaled
    // picture.
    EXPECT_EQ(CImage::FitSize(10, 10, &w, nullptr, 3), 0.0f);
}

// An image that answers its facts and records each Draw.
class RecordingImage final : public nemar::ComObject<nemar::Implements<IImage, IID_IImage>> {
public:
    RecordingImage(UINT w, UINT h) : ComObject(1) {
        m_info.Width = w, m_info.Height = h, m_info.Xdpi = m_info.Ydpi = 96;
    }
    STDMETHODIMP GetPhysicalDimension(SIZE*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetImageInfo(ImageInfo* info) noexcept override {
        *info = m_info;
        return S_OK;
    }
    STDMETHODIMP SetImageFlags(UINT) noexcept override { return S_OK; }
    STDMETHODIMP Draw(HDC, const RECT* dst, const RECT* src) noexcept override {
        ++draws;
        lastDst = *dst;
        // A null source is recorded as four times -1, which no real crop here produces, so a test
        // can tell "no crop given" from an empty rectangle at the origin.
        lastSrc = src ? *src : RECT{-1, -1, -1, -1};
        return S_OK;
    }
    STDMETHODIMP PushIntoSink(IImageSink*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetThumbnail(UINT, UINT, IImage**) noexcept override { return E_NOTIMPL; }

    ImageInfo m_info{};
    int draws = 0;
    RECT lastDst{}, lastSrc{};
};

// A rectangle as a comparable, printable tuple.
std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Figures of pictures at 96 dpi (2540 / 96 = 26.46 hundredths of a millimetre per pixel).
TEST(DrawZoomTest, RectanglesAndCorrectedPositions) {
    struct Case {
        const char* what;
        UINT w, h;
        int x, y;
        double zoom;
        // A picture smaller than the target is centred with the half pixel cut: at zoom 0.25, 2000
        // x 1500 becomes 500 x 375, so left is (800 - 500) / 2 = 150 and top is (480 - 375) / 2 =
        // 52, from 52.5.
        RECT out;
        // The pan is clamped so that the view stays on the picture: at most 2000 - 800 = 1200
        // across and 1500 - 480 = 1020 down, and at least 0.
        int wantX, wantY;
        RECT shown;
    } cases[] = {
        {"small picture centred", 400, 300, 0, 0, 1, {200, 90, 600, 390}, 0, 0, {0, 0, 399, 299}},
        {"pan beyond the corner", 2000, 1500, 1500, 1400, 1, {0, 0, 800, 480}, 1200, 1020,
         {1200, 1020, 1999, 1500}},
        {"quarter zoom", 2000, 1500, 0, 0, 0.25, {150, 52, 650, 427}, 0, 0, {0, 0, 1999, 1499}},
        {"negative pan", 2000, 1500, -50, -70, 1, {0, 0, 800, 480}, 0, 0, {0, 0, 799, 480}},
    };
    const RECT dst{0, 0, 800, 480};
    for (const Case& c : cases) {
        auto* recording = new RecordingImage(c.w, c.h);
        // Keeps the recording alive for the checks below, whatever the CImage does with its own
        // reference.
        recording->AddRef();
        CImage object;
        ASSERT_TRUE(object.Adopt(recording));
        // DrawZoom writes the corrected pan back through these, so they must be fresh for each
        // case.
        int x = c.x, y = c.y;
        ASSERT_TRUE(object.DrawZoom(nullptr, &dst, &x, &y, c.zoom)) << c.what;
        EXPECT_EQ(Edges(recording->lastDst), Edges(c.out)) << c.what;
        EXPECT_EQ(x, c.wantX) << c.what;
        EXPECT_EQ(y, c.wantY) << c.what;
        RECT shown{};
        ASSERT_TRUE(object.GetShownRect(&shown));
        EXPECT_EQ(Edges(shown), Edges(c.shown)) << c.what;
        recording->Release();
    }
}

// Zoom 0 and a missing position are refused before the image is reached, which the draw count of 0
// proves; an object that holds no image refuses both kinds of drawing.
TEST(DrawZoomTest, RefusesBadArgumentsAndEmptyObjects) {
    auto* recording = new RecordingImage(100, 100);
    recording->AddRef();
    CImage object;
    ASSERT_TRUE(object.Adopt(recording));
    RECT dst{0, 0, 10, 10};
    int x = 0, y = 0;
    EXPECT_FALSE(object.DrawZoom(nullptr, &dst, &x, &y, 0));
    EXPECT_FALSE(object.DrawZoom(nullptr, &dst, nullptr, &y, 1));
    EXPECT_EQ(recording->draws, 0);
    recording->Release();
    CImage empty;
    EXPECT_FALSE(empty.Draw(nullptr, &dst));
    EXPECT_FALSE(empty.DrawZoom(nullptr, &dst, &x, &y, 1));
}

// Half views: sizes by angle, Draw's whole-half source, and a zoomed half kept in its half.
TEST(HalfViewTest, SizesAndSources) {
    struct Case {
        float angle;
        int half;
        UINT width, height;
        // The cut is at 42333 / 2 = 21166 or 15875 / 2 = 7937. At 0 and 180 degrees the halves lie
        // side by side and trade places; at 90 and 270 they lie one above the other, so the height
        // is halved instead of the width. With half view 0 no source rectangle is passed.
        RECT source;  // 0.01 mm, y up: 1600 x 600 is 42333 x 15875
    } cases[] = {
        {0, 1, 800, 600, {0, 0, 21166, 15875}},       {0, 2, 800, 600, {21166, 0, 42333, 15875}},
        {180, 1, 800, 600, {21166, 0, 42333, 15875}}, {180, 2, 800, 600, {0, 0, 21166, 15875}},
        {90, 1, 1600, 300, {0, 7937, 42333, 15875}},  {90, 2, 1600, 300, {0, 0, 42333, 7937}},
        {270, 1, 1600, 300, {0, 0, 42333, 7937}},     {270, 2, 1600, 300, {0, 7937, 42333, 15875}},
        {0, 0, 1600, 600, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        auto* recording = new RecordingImage(1600, 600);
        recording->AddRef();
        CPhotoImage object;
        ASSERT_TRUE(object.Adopt(recording));
        object.m_angle = c.angle;
        object.m_halfView = c.half;
        EXPECT_EQ(object.GetWidth(), c.width) << c.angle << " half " << c.half;
        EXPECT_EQ(object.GetHeight(), c.height) << c.angle << " half " << c.half;
        RECT dst{0, 0, 800, 480};
        ASSERT_TRUE(object.Draw(nullptr, &dst));
        EXPECT_EQ(Edges(recording->lastSrc), Edges(c.source)) << c.angle << " half " << c.half;
        recording->Release();
    }
}

// The pan is clamped against the half, not the pair: the 800-pixel half leaves no room across, and
// 600 - 480 = 120 remain down. The source still starts at 21166, the middle of the pair.
TEST(HalfViewTest, ZoomStaysInItsHalfAndCentresANarrowHalfByItsOwnWidth) {
    auto* recording = new RecordingImage(1600, 600);
    recording->AddRef();
    CPhotoImage object;
    ASSERT_TRUE(object.Adopt(recording));
    object.m_halfView = 2;
    const RECT dst{100, 0, 900, 480};
    int x = 500, y = 500;
    ASSERT_TRUE(object.DrawZoom(nullptr, &dst, &x, &y, 1));
    EXPECT_EQ(x, 0);  // the 800-pixel half fits the 800-pixel width
    EXPECT_EQ(y, 120);
    EXPECT_EQ(Edges(recording->lastDst), Edges((RECT{100, 0, 900, 480})));
    EXPECT_EQ(recording->lastSrc.left, 21166);  // moved into the right half
    // A narrow half: 300 pixels of a 600-wide pair at zoom 2 are 600 device pixels, centred.
    auto* narrow = new RecordingImage(600, 200);
    narrow->AddRef();
    CPhotoImage small;
    ASSERT_TRUE(small.Adopt(narrow));
    small.m_halfView = 1;
    ASSERT_TRUE(small.DrawZoom(nullptr, &dst, &x, &y, 2));
    // The target is 800 wide and starts at 100, so 600 pixels are centred at 100 + (800 - 600) / 2
    // = 200 and end at 800.
    EXPECT_EQ(narrow->lastDst.left, 200);
    EXPECT_EQ(narrow->lastDst.right, 800);
    EXPECT_FALSE(small.DrawZoom(nullptr, &dst, &x, &y, 0.5));
    recording->Release();
    narrow->Release();
}

}  // namespace
