// The paint walk on memory DCs: which records draw and count as drawing, clipping to the update
// rectangle, nested groups, each control type's drawing, images (partial repaints, colour key,
// alpha, stretch, the DIB path) and the double-buffered window paint.
#include "uikit/skin_text_on_window.h"
#include "uikit/ui_toolkit.h"

#include "uikit_test_support.h"

#include <string>

using nemar::testing::DibDc;
using uikit::testing::SolidBitmap;
using uikit::testing::TestBitmap;

namespace {

// No colour painted in these tests equals the background, so a pixel that still has it was not
// drawn on. Records take COLORREFs, whose red is in the low byte: RGB(255, 0, 0) is 0x0000FF there
// but reads back from the DIB as 0xFF0000.
constexpr std::uint32_t kBackground = 0x123456;  // DIB pixels are 0xRRGGBB
constexpr std::uint32_t kRedPixel = 0xFF0000, kGreenPixel = 0x00FF00, kBluePixel = 0x0000FF;

// The defaults give a visible 10 x 10 control at the origin, which covers the (5, 5) pixel that
// several tests probe.
UICTRL Rec(UINT type, UIData data, int x = 0, int y = 0, int w = 10, int h = 10, BYTE visible = 1) {
    return UICTRL{0, visible, x, y, w, h, type, data};
}
// Paint gets a bare pointer without a length, so each table must finish with this record for the
// walk to stop.
const UICTRL kEnd{0, 1, 0, 0, 0, 0, kUiEnd, 0};

RECT Whole() {
    return RECT{0, 0, 40, 30};
}

// Checks Paint's result and the pixel together: a record that reports drawing must have changed
// the DC, and a skipped one must have left it alone.
TEST(UiPaintTest, RecordsThatDrawAndRecordsThatAreSkipped) {
    HBRUSH* noBrush = nullptr;
    struct Case {
        const char* name;
        UICTRL record;
        bool drew;
        std::uint32_t pixel;  // at (5, 5) afterwards
    };
    // Zero data does not mean the same for each type. Black and WHITE_BRUSH are both 0 and still
    // fill, while a frame of colour 0 is skipped.
    const Case kCases[] = {
        {"colour fill of black", Rec(kUiColorFill, RGB(0, 0, 0)), true, 0x000000},
        {"stock fill 0 (white brush)", Rec(kUiStockFill, WHITE_BRUSH), true, 0xFFFFFF},
        {"colour fill, blue", Rec(kUiColorFill, RGB(0, 0, 255)), true, kBluePixel},
        {"frame of colour 0 (zero data)", Rec(kUiFrame, RGB(0, 0, 0)), false, kBackground},
        {"brush fill with a null pointer", Rec(kUiBrushFill, noBrush), false, kBackground},
        {"invisible colour fill", Rec(kUiColorFill, RGB(255, 0, 0), 0, 0, 10, 10, 0), false,
         kBackground},
        {"placeholder", Rec(kUiPlaceholder, 1), false, kBackground},
        {"type 17", Rec(17, 1), false, kBackground},
        {"unknown type", Rec(40, 1), false, kBackground},
        {"empty control", Rec(kUiColorFill, RGB(255, 0, 0), 0, 0, 0, 10), false, kBackground},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new DC and toolkit for each case keep one record's drawing or cached state from
        // deciding the next result.
        DibDc dc(40, 30, kBackground);
        UICTRL table[] = {c.record, kEnd};
        CUIToolkit toolkit;
        RECT update = Whole();
        EXPECT_EQ(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table), c.drew);
        EXPECT_EQ(dc.At(5, 5), c.pixel);
    }
}

TEST(UiPaintTest, AnEmptyTableDrawsNothingAndLeavesTheWindowUntouched) {
    DibDc dc(40, 30, kBackground);
    UICTRL empty[] = {kEnd};
    CUIToolkit toolkit;
    RECT update = Whole();
    EXPECT_FALSE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, empty));
    // Nothing was drawn into the back buffer, so nothing may be copied from it. The two opposite
    // corners show that the old pixels survive.
    toolkit.PaintWindow(dc.Dc(), &update, empty);
    EXPECT_EQ(dc.At(0, 0), kBackground);
    EXPECT_EQ(dc.At(39, 29), kBackground);

    // A table that draws reaches the DC inside the update rectangle only; the rest of the back
    // buffer never shows.
    UICTRL fill[] = {Rec(kUiColorFill, RGB(255, 0, 0), 0, 0, 40, 30), kEnd};
    // The fill covers the whole DC, so only the update rectangle limits what arrives. Right and
    // bottom are exclusive: (10, 10) is the first pixel inside and (19, 19) the last, while x = 9
    // and x = 20 lie just outside.
    RECT part{10, 10, 20, 20};
    toolkit.PaintWindow(dc.Dc(), &part, fill);
    EXPECT_EQ(dc.At(10, 10), kRedPixel);
    EXPECT_EQ(dc.At(19, 19), kRedPixel);
    EXPECT_EQ(dc.At(9, 10), kBackground);
    EXPECT_EQ(dc.At(20, 19), kBackground);
}

TEST(UiPaintTest, FillsAreClippedToTheUpdateRectangle) {
    struct Case {
        RECT update;
        bool drew;
        int insideX, insideY;  // a filled pixel when drew
    };
    // The control covers (10, 10)-(20, 20).
    const Case kCases[] = {
        {{15, 15, 30, 30}, true, 15, 15}, {{0, 0, 11, 11}, true, 10, 10},
        {{20, 0, 30, 30}, false, 0, 0},  // touches the control's right edge only
        {{0, 20, 30, 30}, false, 0, 0},  // touches its bottom edge only
        {{0, 0, 10, 30}, false, 0, 0},   // ends where the control starts
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "update " << c.update.left << "," << c.update.top << ","
                                        << c.update.right << "," << c.update.bottom);
        DibDc dc(40, 30, kBackground);
        UICTRL table[] = {Rec(kUiColorFill, RGB(255, 0, 0), 10, 10, 10, 10), kEnd};
        CUIToolkit toolkit;
        EXPECT_EQ(toolkit.Paint(dc.Dc(), dc.Dc(), &c.update, table), c.drew);
        // Scans the whole DIB instead of sampling it, so a stray pixel anywhere outside the update
        // rectangle fails the case, and a skipped control must leave the count at 0.
        int filled = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (dc.At(x, y) == kRedPixel) {
                    ++filled;
                    EXPECT_TRUE(x >= c.update.left && x < c.update.right && y >= c.update.top &&
                                y < c.update.bottom)
                        << x << "," << y;
                }
        if (c.drew)
            EXPECT_EQ(dc.At(c.insideX, c.insideY), kRedPixel);
        else
            EXPECT_EQ(filled, 0);
    }
}

// Offsets add up through the nesting, and a group of zero size must not hide its children.
TEST(UiPaintTest, GroupsPlaceTheirTablesAndAreNotTestedThemselves) {
    UICTRL inner[] = {Rec(kUiColorFill, RGB(0, 0, 255), 1, 1, 2, 2), kEnd};
    // The middle group has no size: only its children meet the update rectangle.
    UICTRL middle[] = {Rec(kUiColorFill, RGB(255, 0, 0), 2, 3, 4, 4),
                       Rec(kUiGroup, inner, 10, 0, 0, 0), kEnd};
    // The outer group has no size either. Red starts at (10 + 2, 10 + 3) = (12, 13) and, being 4 x
    // 4, ends at (15, 16). Blue starts at (10 + 10 + 1, 10 + 0 + 1) = (21, 11) and is 2 wide, so x
    // = 23 is background again.
    UICTRL table[] = {Rec(kUiGroup, middle, 10, 10, 0, 0), kEnd};
    DibDc dc(40, 30, kBackground);
    CUIToolkit toolkit;
    RECT update = Whole();
    EXPECT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));
    EXPECT_EQ(dc.At(12, 13), kRedPixel);
    EXPECT_EQ(dc.At(15, 16), kRedPixel);
    EXPECT_EQ(dc.At(16, 16), kBackground);
    EXPECT_EQ(dc.At(21, 11), kBluePixel);
    EXPECT_EQ(dc.At(23, 11), kBackground);

    // An origin moves the whole table.
    DibDc moved(40, 30, kBackground);
    // The origin shifts by its x and y, and its zero width and height do not clip. The red corner
    // moves from (12, 13) to (17, 18).
    XYWH origin{5, 5, 0, 0};
    EXPECT_TRUE(toolkit.Paint(moved.Dc(), moved.Dc(), &update, table, &origin));
    EXPECT_EQ(moved.At(17, 18), kRedPixel);
    EXPECT_EQ(moved.At(12, 13), kBackground);
}

// The colour is read back from the DC after the paint. The "no colour" value means "leave it
// alone" when the record holds it directly, but is set like any other colour when the record
// points to it.
TEST(UiPaintTest, TextColourRecords) {
    COLORREF unset = kUiNoColor;
    COLORREF green = RGB(0, 255, 0);
    struct Case {
        const char* name;
        UICTRL record;
        COLORREF expected;
    };
    const Case kCases[] = {
        {"colour", Rec(kUiTextColor, RGB(255, 0, 0)), RGB(255, 0, 0)},
        {"no colour keeps the DC's", Rec(kUiTextColor, kUiNoColor), RGB(1, 2, 3)},
        {"invisible colour record", Rec(kUiTextColor, RGB(255, 0, 0), 0, 0, 0, 0, 0), RGB(1, 2, 3)},
        {"by reference", Rec(kUiTextColorRef, &green), green},
        {"by reference to no colour: set as it stands", Rec(kUiTextColorRef, &unset), kUiNoColor},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc dc(4, 4);
        // The DC and the toolkit's remembered colour start out equal, as if the toolkit had set
        // it. The value is neither red nor green, so finding it afterwards shows that the record
        // set nothing.
        SetTextColor(dc.Dc(), RGB(1, 2, 3));
        CUIToolkit toolkit;
        toolkit.lastTextColor = RGB(1, 2, 3);
        UICTRL table[] = {c.record, kEnd};
        RECT update = Whole();
        EXPECT_FALSE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));  // not drawing
        EXPECT_EQ(GetTextColor(dc.Dc()), c.expected);
    }
}

// One toolkit paints two new DCs with the same colour. If it skipped the call because the colour
// matches the one it remembers, the second DC would keep its default black.
TEST(UiPaintTest, TableColourReachesEveryFreshDc) {
    UICTRL table[] = {Rec(kUiTextColor, RGB(255, 255, 255)), kEnd};
    CUIToolkit toolkit;
    RECT update = Whole();
    for (int paint = 0; paint < 2; ++paint) {
        DibDc fresh(4, 4);
        toolkit.Paint(fresh.Dc(), fresh.Dc(), &update, table);
        EXPECT_EQ(GetTextColor(fresh.Dc()), RGB(255, 255, 255)) << "paint " << paint;
    }
}

// A partial repaint must pick the source pixels that belong to the clipped area, not start again
// at the image's corner.
TEST(UiPaintTest, ImagesShowTheSamePixelsWhenRepaintedInPart) {
    // Every pixel of the bitmap is distinct.
    TestBitmap bitmap(20, 10, [](int x, int y) { return 0x010000u * x + 0x000100u * y + 0x40; });
    // The source rectangle starts at (3, 2), and x goes into the red byte and y into the green
    // one, so the control's corner must read 0x030240.
    UIIMAGE image = bitmap.Image(3, 2, 12, 6);
    UICTRL table[] = {Rec(kUiImage, &image, 5, 5, 12, 6), kEnd};
    CUIToolkit toolkit;
    DibDc whole(40, 30, kBackground), part(40, 30, kBackground);
    // The image covers x 5 to 16 and y 5 to 10. This update cuts it on the left, top and bottom
    // and reaches past its right edge. Its first pixel (8, 7) belongs to source pixel (3 + 3, 2 +
    // 2) = (6, 4).
    RECT all = Whole(), update{8, 7, 30, 9};
    EXPECT_TRUE(toolkit.Paint(whole.Dc(), whole.Dc(), &all, table));
    EXPECT_TRUE(toolkit.Paint(part.Dc(), part.Dc(), &update, table));
    EXPECT_EQ(whole.At(5, 5), 0x030240u);  // the source rectangle's corner
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Inside the update but right of the image, the full paint shows the background too,
            // so the same comparison holds there.
            bool inUpdate = x >= 8 && x < 30 && y >= 7 && y < 9;
            EXPECT_EQ(part.At(x, y), inUpdate ? whole.At(x, y) : kBackground) << x << "," << y;
        }
}

// Paints the same clipped image through both transfer paths and compares every pixel. Both row
// orders are run because a bottom-up DIB stores its last row first, which changes how the clipped
// rows are found.
TEST(UiPaintTest, DeviceIndependentTransferMatchesTheBlit) {
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up DIB" : "top-down DIB");
        TestBitmap bitmap(
            20, 10, [](int x, int y) { return 0x010000u * x + 0x000100u * y + 0x40; }, bottomUp);
        UIIMAGE image = bitmap.Image(3, 2, 12, 6);
        UICTRL table[] = {Rec(kUiImage, &image, 5, 5, 12, 6), kEnd};
        CUIToolkit blitting, direct;
        // The other toolkit keeps its default mode, so this setting is the only difference between
        // the two paints.
        direct.blitMode = 2;
        DibDc expected(40, 30, kBackground), actual(40, 30, kBackground);
        RECT update{8, 7, 30, 10};
        EXPECT_TRUE(blitting.Paint(expected.Dc(), expected.Dc(), &update, table));
        EXPECT_TRUE(direct.Paint(actual.Dc(), actual.Dc(), &update, table));
        // Ties the reference picture to a known value, source pixel (6, 4), so two paths that are
        // wrong in the same way cannot pass by agreeing.
        EXPECT_EQ(expected.At(8, 7), 0x060440u);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << x << "," << y;
    }
}

TEST(UiPaintTest, ColourKeyAlphaAndStretch) {
    // Left half magenta (the key), right half green, fully opaque.
    TestBitmap keyed(4, 4, [](int x, int) { return x < 2 ? 0xFFFF00FFu : 0xFF00FF00u; });
    UIIMAGE keyImage = keyed.Image(0, 0, 4, 4);
    // The key is a COLORREF while the bitmap's pixels have red above blue. Magenta has equal red
    // and blue, so it reads the same in both orders.
    keyImage.transparent = RGB(255, 0, 255);
    // Top row transparent (alpha 0), bottom row opaque red, premultiplied.
    TestBitmap translucent(4, 2, [](int, int y) { return y == 0 ? 0x00000000u : 0xFFFF0000u; });
    UIIMAGE alphaImage = translucent.Image(0, 0, 4, 2);
    alphaImage.alpha = 1;
    // Two pixels, blue and red, stretched over 20 x 10.
    TestBitmap tiny(2, 1, [](int x, int) { return x == 0 ? 0x0000FFu : 0xFF0000u; });
    UIIMAGE stretched = tiny.Image(0, 0, 2, 1);
    stretched.stretch = 1;

    UICTRL table[] = {Rec(kUiImage, &keyImage, 0, 0, 4, 4), Rec(kUiImage, &alphaImage, 10, 0, 4, 2),
                      Rec(kUiImage, &stretched, 20, 10, 20, 10), kEnd};
    DibDc dc(40, 30, kBackground);
    CUIToolkit toolkit;
    // The update ends at x = 30 and y = 12, but the stretched image reaches (39, 19), and the last
    // check below expects red there. Stretched images are thus not cut to the update rectangle,
    // unlike the plain ones in the tests above.
    RECT update{0, 0, 30, 12};  // the stretched image is drawn whole all the same
    EXPECT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));
    EXPECT_EQ(dc.At(0, 0), kBackground);
    EXPECT_EQ(dc.At(3, 3), kGreenPixel);
    EXPECT_EQ(dc.At(11, 0), kBackground);
    EXPECT_EQ(dc.At(11, 1), kRedPixel);
    // Each source pixel becomes 10 columns wide, so the far corners lie well inside the blue and
    // the red half.
    EXPECT_EQ(dc.At(20, 10), kBluePixel);
    EXPECT_EQ(dc.At(39, 19), kRedPixel);
}

// A button points to one image per state and a face button to one table per state. Both must
// choose the same picture for the same state.
TEST(UiPaintTest, ButtonTogglesAndFaceButtonsDrawTheImageOfTheirState) {
    auto red = SolidBitmap(10, 10, kRedPixel), green = SolidBitmap(10, 10, kGreenPixel),
         blue = SolidBitmap(10, 10, kBluePixel);
    UIIMAGE normal = red->Image(0, 0, 10, 10), pressed = green->Image(0, 0, 10, 10),
            disabled = blue->Image(0, 0, 10, 10);
    UICTRL redFace[] = {Rec(kUiImage, &normal, 0, 0, 10, 10), kEnd};
    // A face's records are relative to its button: the image at (0, 0) shows at (20, 10) in the
    // table below, hence the probe at (25, 15).
    UICTRL greenFace[] = {Rec(kUiImage, &pressed, 0, 0, 10, 10), kEnd};
    UICTRL blueFace[] = {Rec(kUiImage, &disabled, 0, 0, 10, 10), kEnd};
    struct Case {
        UINT state;
        std::uint32_t pixel;
    };
    // Held shares the pressed picture. State 4 has no picture, so the background stays, yet Paint
    // must still return true for it.
    const Case kCases[] = {{kUiNormal, kRedPixel},
                           {kUiPressed, kGreenPixel},
                           {kUiHeld, kGreenPixel},
                           {kUiDisabled, kBluePixel},
                           {4, kBackground}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        UIBUTTON button{c.state, nullptr, &normal, &pressed, &disabled, 0, nullptr};
        UIFACEBUTTON face{c.state, nullptr, redFace, greenFace, blueFace};
        UICTRL table[] = {Rec(kUiButton, &button, 0, 0), Rec(kUiFaceButton, &face, 20, 10), kEnd};
        DibDc dc(40, 30, kBackground);
        CUIToolkit toolkit;
        RECT update = Whole();
        EXPECT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));
        EXPECT_EQ(dc.At(5, 5), c.pixel);
        EXPECT_EQ(dc.At(25, 15), c.pixel);
    }
    // Any state other than 0 shows the pressed image, so 7 must look like 1. The toggle and the
    // radio record share one UITOGGLE and must agree.
    for (BYTE state : {0, 1, 7}) {
        UITOGGLE toggle{state, nullptr, nullptr, &pressed, &normal};
        UICTRL table[] = {Rec(kUiToggle, &toggle), Rec(kUiRadio, &toggle, 20, 0), kEnd};
        DibDc dc(40, 30, kBackground);
        CUIToolkit toolkit;
        RECT update = Whole();
        toolkit.Paint(dc.Dc(), dc.Dc(), &update, table);
        EXPECT_EQ(dc.At(5, 5), state ? kGreenPixel : kRedPixel);
        EXPECT_EQ(dc.At(25, 5), state ? kGreenPixel : kRedPixel);
    }
}

// Painting also corrects the slider: an out-of-range position is moved to the nearest end and
// written back into the caller's struct.
TEST(UiPaintTest, SliderThumbIsKeptOnItsTrack) {
    auto thumbBitmap = SolidBitmap(4, 10, kGreenPixel);
    UIIMAGE thumb = thumbBitmap->Image(0, 0, 4, 10);
    struct Case {
        int pos, paintedPos;
    };
    // Track from x = 10, 20 wide, thumb 4 long: positions 10 to 26.
    const Case kCases[] = {{0, 10}, {10, 10}, {17, 17}, {26, 26}, {27, 26}, {500, 26}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos);
        UISLIDER slider{kUiHorizontal, 0, 4, c.pos, {}, {}, {}, &thumb, &thumb, &thumb};
        UICTRL table[] = {Rec(kUiSlider, &slider, 10, 5, 20, 10), kEnd};
        DibDc dc(40, 30, kBackground);
        CUIToolkit toolkit;
        RECT update = Whole();
        EXPECT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));
        // Reads the struct after the paint, so the stored position must match the place where the
        // thumb was drawn.
        EXPECT_EQ(slider.pos, c.paintedPos);
        EXPECT_EQ(dc.At(c.paintedPos, 5), kGreenPixel);
        EXPECT_EQ(dc.At(c.paintedPos + 3, 14), kGreenPixel);
        // The thumb fills pos to pos + 3. Checking the pixel on each side shows that it is neither
        // longer nor shifted.
        EXPECT_EQ(dc.At(c.paintedPos + 4, 5), kBackground);
        EXPECT_EQ(dc.At(c.paintedPos - 1, 5), kBackground);
    }
    // A vertical slider, which the pointer moves along y, is kept and drawn along y: track from
    // y = 2, 26 high, thumb 4 long: positions 2 to 24.
    auto flatBitmap = SolidBitmap(10, 4, kGreenPixel);
    UIIMAGE flat = flatBitmap->Image(0, 0, 10, 4);
    // The far end is 2 + 26 - 4 = 24, so 99 is drawn at 24.
    const Case kVertical[] = {{0, 2}, {12, 12}, {99, 24}};
    for (const Case& c : kVertical) {
        SCOPED_TRACE(testing::Message() << "vertical pos " << c.pos);
        // A first field of 0 in place of kUiHorizontal makes the slider vertical. The thumb is now
        // 10 wide and 4 high, so its corners are (10, pos) and (19, pos + 3).
        UISLIDER slider{0, 0, 4, c.pos, {}, {}, {}, &flat, &flat, &flat};
        UICTRL table[] = {Rec(kUiSlider, &slider, 10, 2, 10, 26), kEnd};
        DibDc dc(40, 30, kBackground);
        CUIToolkit toolkit;
        RECT update = Whole();
        EXPECT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));
        EXPECT_EQ(slider.pos, c.paintedPos);
        EXPECT_EQ(dc.At(10, c.paintedPos), kGreenPixel);
        EXPECT_EQ(dc.At(19, c.paintedPos + 3), kGreenPixel);
        EXPECT_EQ(dc.At(10, c.paintedPos + 4), kBackground);
        EXPECT_EQ(dc.At(10, c.paintedPos - 1), kBackground);
    }
}

TEST(UiPaintTest, LinesAndFrames) {
    // The first field gives the direction, 0 along x and 1 along y. The length comes from the
    // record's width or height.
    UILINE horizontal{0, PS_SOLID, RGB(255, 0, 0)}, vertical{1, PS_SOLID, RGB(0, 0, 255)};
    UICTRL table[] = {Rec(kUiLine, &horizontal, 2, 2, 10, 1), Rec(kUiLine, &vertical, 20, 2, 1, 8),
                      Rec(kUiFrame, RGB(0, 255, 0), 25, 15, 10, 10), kEnd};
    DibDc dc(40, 30, kBackground);
    CUIToolkit toolkit;
    RECT update = Whole();
    EXPECT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));
    EXPECT_EQ(dc.At(2, 2), kRedPixel);
    EXPECT_EQ(dc.At(11, 2), kRedPixel);
    EXPECT_EQ(dc.At(12, 2), kBackground);  // the end point is not drawn
    // The vertical line starts at y = 2 and is 8 long, so it covers y 2 to 9 and stops before 10.
    EXPECT_EQ(dc.At(20, 2), kBluePixel);
    EXPECT_EQ(dc.At(20, 9), kBluePixel);
    EXPECT_EQ(dc.At(20, 10), kBackground);
    EXPECT_EQ(dc.At(25, 15), kGreenPixel);
    // The frame lies inside its rectangle: 10 pixels from x = 25 and y = 15 end at (34, 24).
    EXPECT_EQ(dc.At(34, 24), kGreenPixel);
}

// Keeps the rectangle of its latest call and counts the calls, so a test can tell both where it
// was placed and whether it was called.
struct PaintRecorder : IUIObject {
    XYWH abs{};
    int paints = 0;
    int Paint(HDC, HDC, const RECT*, UICTRL*, const XYWH* rect) override {
        abs = *rect;
        ++paints;
        return 0;
    }
};

// A record holds the owner-draw callback as a plain function pointer, which can carry no state, so
// the rectangle is left in a global.
XYWH g_ownerDrawn;
int OwnerDraw(HDC, HDC, const RECT*, UICTRL*, const XYWH* abs) {
    g_ownerDrawn = *abs;
    return 0;
}

TEST(UiPaintTest, ObjectsAndOwnerDrawGetTheirAbsoluteRectangle) {
    PaintRecorder object;
    UICTRL group[] = {Rec(kUiObject, &object, 3, 4, 5, 6),
                      Rec(kUiOwnerDraw, &OwnerDraw, 1, 2, 7, 8), kEnd};
    // The group's offset is added to the position and leaves the size alone: the object lands at
    // (10 + 3, 20 + 4) = (13, 24), still 5 wide, and the owner-draw control at x = 10 + 1 = 11,
    // still 8 high.
    UICTRL table[] = {Rec(kUiGroup, group, 10, 20, 0, 0), kEnd};
    DibDc dc(40, 40);
    CUIToolkit toolkit;
    RECT update{0, 0, 40, 40};
    // Both callbacks return 0, and the paint still counts as drawing.
    EXPECT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &update, table));
    EXPECT_EQ(object.paints, 1);
    EXPECT_EQ(object.abs.x, 13);
    EXPECT_EQ(object.abs.y, 24);
    EXPECT_EQ(object.abs.width, 5);
    EXPECT_EQ(g_ownerDrawn.x, 11);
    EXPECT_EQ(g_ownerDrawn.height, 8);

    // This update ends before either control starts, so Paint reports nothing drawn and the
    // object's call count stays at 1.
    RECT elsewhere{0, 0, 5, 5};
    EXPECT_FALSE(toolkit.Paint(dc.Dc(), dc.Dc(), &elsewhere, table));
    EXPECT_EQ(object.paints, 1);
}

// The attribute record describes the font by a LOGFONT, and the toolkit has to turn it into a
// selected font. The second paint of the same record must leave the same font handle in the DC.
TEST(UiPaintTest, FontAttributeReusesOneFontAcrossPaints) {
    LOGFONTW font{};
    font.lfHeight = 14;
    UIDCATTR attribute{kUiAttrFont, &font};
    UICTRL table[] = {Rec(kUiDcAttribute, &attribute), kEnd};
    CUIToolkit toolkit;
    DibDc dc(4, 4);
    RECT update = Whole();
    toolkit.Paint(dc.Dc(), dc.Dc(), &update, table);
    HGDIOBJ first = GetCurrentObject(dc.Dc(), OBJ_FONT);
    toolkit.Paint(dc.Dc(), dc.Dc(), &update, table);
    EXPECT_EQ(GetCurrentObject(dc.Dc(), OBJ_FONT), first);
    LOGFONTW selected{};
    // GetObjectW returns the number of bytes it filled in. A full LOGFONT confirms that the handle
    // is a font before its height is compared.
    ASSERT_EQ(GetObjectW(first, sizeof selected, &selected), static_cast<int>(sizeof selected));
    EXPECT_EQ(selected.lfHeight, 14);
}

// The window's DC serves only as the reference; the drawing must arrive in the separate target DC.
TEST(UiPaintTest, SkinTextOnWindowPaintsTheTableIntoTheTarget) {
    nemar::testing::TempDeviceRoot root;
    HWND window = uikit::testing::MakeRecordingWindow(u"pane");
    ASSERT_NE(window, nullptr);
    UICTRL table[] = {Rec(kUiColorFill, RGB(255, 0, 0), 0, 0, 20, 20), kEnd};
    CUIToolkit toolkit;
    DibDc target(40, 30, kBackground);
    RECT update{0, 0, 10, 10};
    // The function returns 0 even when it gives up early, so the two pixels are the real proof.
    // The update cuts the 20 x 20 fill to 10 x 10, making (9, 9) the last red pixel on the
    // diagonal.
    EXPECT_EQ(DrawSkinTextOnWindow(&toolkit, table, window, target.Dc(), &update), 0);
    EXPECT_EQ(target.At(9, 9), kRedPixel);
    EXPECT_EQ(target.At(10, 10), kBackground);
    DestroyWindow(window);
}

}  // namespace
