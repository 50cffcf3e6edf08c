// The painter's own buffer on a device window: the band of key colour it copies out covers the
// lines drawn last time as well, so a shorter caption erases a longer one, and an empty one
// erases the last band; in overlay mode the band's 5-6-5 pixels go to the overlay instead.
#include "captions/caption_painter.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kPaper = RGB(0xFF, 0xFF, 0xFF);

// Draws nothing: the test looks at the band alone.
class SilentDrawer : public CaptionTextDrawer {
public:
    BOOL Measure(HDC, const std::u16string& text, SIZE* size) override {
        size->cx = LONG(10 * text.size());
        size->cy = 20;
        return TRUE;
    }
    void Draw(HDC, const std::u16string&, RECT*, UINT, COLORREF, COLORREF, int, int) override {}
};

class CaptionBandTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_window = std::make_unique<nemar::testing::RecordingWindow>(
            u"CaptionBandTest", u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 480});
        ASSERT_NE(m_window->Hwnd(), nullptr);
        m_painter.SetDrawer(&m_drawer);
    }
    void TearDown() override {
        m_window.reset();
        DeviceTest::TearDown();
    }

    void Clear() {
        HDC dc = GetDC(m_window->Hwnd());
        RECT all{0, 0, 800, 480};
        HBRUSH paper = CreateSolidBrush(kPaper);
        FillRect(dc, &all, paper);
        DeleteObject(paper);
        ReleaseDC(m_window->Hwnd(), dc);
    }
    void Draw(const std::u16string& text, bool overlay = false) {
        CaptionDrawRequest request;
        request.window = m_window->Hwnd();
        request.rect = kRect;
        request.fontHeight = 24;  // lines 28 high
        request.overlay = overlay;
        m_painter.Draw(request, text);
    }
    // Which rows of column 300 show the key colour, as the first and one past the last.
    std::pair<int, int> KeyRows() {
        HDC dc = GetDC(m_window->Hwnd());
        int first = -1, last = -1;
        for (int y = 0; y < 480; ++y) {
            if (GetPixel(dc, 300, y) == kVideoKeyColor) {
                if (first < 0)
                    first = y;
                last = y + 1;
            }
        }
        ReleaseDC(m_window->Hwnd(), dc);
        return {first, last};
    }

    static constexpr RECT kRect{100, 50, 500, 250};
    std::unique_ptr<nemar::testing::RecordingWindow> m_window;
    SilentDrawer m_drawer;
    CaptionPainter m_painter;
};

TEST_F(CaptionBandTest, BandCoversTheLastLinesToo) {
    struct Step {
        const char* what;
        std::u16string text;
        std::pair<int, int> keyRows;
    };
    const Step kSteps[] = {
        {"two lines fill two line heights at the bottom", u"one\ntwo", {250 - 56, 250}},
        {"one line after two still erases two", u"solo", {250 - 56, 250}},
        {"one line after one sits half a line up", u"solo", {250 - 14 - 28, 250 - 14}},
        {"empty text erases the last band", u"", {250 - 14 - 28, 250 - 14}},
        {"after that nothing is left to erase", u"", {-1, -1}},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        Clear();
        Draw(step.text);
        EXPECT_EQ(KeyRows(), step.keyRows);
    }
}

TEST_F(CaptionBandTest, OverlayGetsTheBandInsteadOfTheWindow) {
    struct Band {
        int x, y, width, height;
        std::uint16_t firstPixel;
    };
    std::vector<Band> bands;
    m_painter.SetOverlaySink([&](const void* pixels, int x, int y, int width, int height) {
        bands.push_back({x, y, width, height, *static_cast<const std::uint16_t*>(pixels)});
    });
    Clear();
    Draw(u"one\ntwo", true);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].x, 100);
    EXPECT_EQ(bands[0].y, 250 - 56);
    EXPECT_EQ(bands[0].width, 400);
    EXPECT_EQ(bands[0].height, 56);
    EXPECT_EQ(bands[0].firstPixel, 0x1002) << "the key colour in 5-6-5";
    EXPECT_EQ(KeyRows(), (std::pair<int, int>{-1, -1})) << "nothing on the window";
}

}  // namespace
