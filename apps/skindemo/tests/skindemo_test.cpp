// skindemo's screen in the test process: taps posted to its window go through the skin kit to
// the page handlers, which change pages, play songs and flip switches.
#include "demo_screen.h"

#include <nemar/testing.h>
#include <nemar/testing/posted_input.h>

#include <gtest/gtest.h>

namespace {

using namespace skindemo;

class SkinDemoTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_screen = std::make_unique<DemoScreen>();
        ASSERT_TRUE(m_screen->Create(nullptr));
        Pump();  // first paint, the rest of the script, the redraw
    }
    void TearDown() override {
        m_screen.reset();
        DeviceTest::TearDown();
    }
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER)
                continue;  // no song moves on while a test looks
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        UpdateWindow(m_screen->Window());
    }
    void Tap(int x, int y) {
        nemar::testing::PostTap(m_screen->Window(), x, y);
        Pump();
    }
    COLORREF At(int x, int y) {
        HDC dc = GetDC(m_screen->Window());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(m_screen->Window(), dc);
        return c;
    }
    std::unique_ptr<DemoScreen> m_screen;
};

TEST_F(SkinDemoTest, TabsChangePagesAndMarkTheActiveTab) {
    struct Case {
        int x;
        int page;
    };
    const Case cases[] = {{400, kPageLibrary}, {660, kPageSettings}, {130, kPageNowPlaying},
                          {130, kPageNowPlaying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Tap(c.x, 440);
        EXPECT_EQ(m_screen->Page(), c.page);
        // The accent line over the active tab.
        EXPECT_EQ(At(c.x, 401), RGB(61, 139, 253));
    }
}

TEST_F(SkinDemoTest, LibraryRowPlaysTheSongOnTheFirstPage) {
    Tap(400, 440);
    Tap(400, 240);  // the third row
    EXPECT_EQ(m_screen->Page(), kPageNowPlaying);
    EXPECT_EQ(m_screen->Player().SongIndex(), 2);
    EXPECT_TRUE(m_screen->Player().Playing());
    skin::SkinControlInfo control;
    ASSERT_TRUE(skin::CSkinStore::Current()->GetControlInfo(110, &control));
    EXPECT_EQ(control.text.text, u"Night Train to Lyon");
    Tap(540, 340);  // play/pause
    EXPECT_FALSE(m_screen->Player().Playing());
}

TEST_F(SkinDemoTest, SwitchesFlip) {
    Tap(660, 440);
    const bool before = m_screen->Player().Switch(0);
    Tap(690, 116);
    EXPECT_NE(m_screen->Player().Switch(0), before);
    Tap(300, 116);  // the row's label is not a control
    EXPECT_NE(m_screen->Player().Switch(0), before);
}

TEST(SkinDemoPlayerTest, PreviousRestartsThenGoesBack) {
    DemoPlayer player;
    player.Select(1);
    player.TogglePlay();
    for (int i = 0; i < 5; ++i)
        player.Tick();
    player.Previous();
    EXPECT_EQ(player.SongIndex(), 1);
    EXPECT_EQ(player.PositionSeconds(), 0);
    player.Previous();
    EXPECT_EQ(player.SongIndex(), 0);
    player.Previous();
    EXPECT_EQ(player.SongIndex(), DemoPlayer::kSongCount - 1);
    EXPECT_EQ(FormatTime(0), u"0:00");
    EXPECT_EQ(FormatTime(262), u"4:22");
    EXPECT_EQ(FormatTime(600), u"10:00");
}

}  // namespace
