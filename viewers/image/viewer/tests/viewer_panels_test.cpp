// The panels beside the viewer's picture area on a test device: the thumbnail browser (grid,
// thread, taps, keys, refreshes, flicks), the information popup and the settings panel, and
// the volume indicator of the 3D model's full-screen views.
#include "viewer_window_fixture.h"

#include "thumbnail_motion.h"

namespace pictora {
namespace {

using namespace pictora::window_test;

class ViewerPanelsTest : public ViewerWindowTest {
protected:
    // The thumbnail view; with `made`, once every picture's thumbnail was tried.
    void OpenThumbnails(const WCHAR* select = u"\\NAND\\Media\\Pictures\\a.jpg", bool made = true) {
        SetImageValue(u"Mode", 1);
        Open(select);
        if (made) {
            ASSERT_TRUE(PumpUntil([&] { return !Browser().ThreadRunning() && Made(); }));
        }
    }
    ThumbnailBrowser& Browser() { return *m_viewer->Browser(); }
    // Every picture entry's thumbnail was tried.
    bool Made() {
        for (int i = 0; i < Browser().Count(); ++i)
            if (Browser().Entry(i).IsPicture() && Browser().Entry(i).thumbW == 0)
                return false;
        return true;
    }
    int IndexOf(const std::u16string& name) {
        for (int i = 0; i < Browser().Count(); ++i)
            if (Browser().Entry(i).name == name)
                return i;
        return -1;
    }
    // The centre of entry `index`'s cell with the grid at scroll 0.
    static POINT Cell(int index) {
        return {445 + 100 * (index % 3) + 50, 28 + 70 * (index / 3) + 35};
    }
    void Tap(POINT at) {
        g_tick += 1000;
        Press(at.x, at.y);
        Release(at.x, at.y);
    }
};

TEST_F(ViewerPanelsTest, ThumbnailViewFillsTheGridFromTheThread) {
    OpenThumbnails();
    ThumbnailBrowser& browser = Browser();
    ASSERT_TRUE(browser.Active());
    EXPECT_EQ(browser.HeaderText(), u"Pictures");
    ASSERT_EQ(browser.Count(), 4);  // the folder and the three pictures
    const BrowserEntry& sub = browser.Entry(IndexOf(u"sub"));
    EXPECT_TRUE(sub.IsFolder());
    EXPECT_EQ(sub.thumb.load(), nullptr);
    const BrowserEntry& a = browser.Entry(IndexOf(u"a.jpg"));
    EXPECT_NE(a.thumb.load(), nullptr);
    EXPECT_EQ(a.thumbW, 81);  // 1380 x 960 fitted into 87 x 57
    EXPECT_EQ(a.thumbH, 57);
    EXPECT_EQ(browser.Selected(), IndexOf(u"a.jpg"));
}

TEST_F(ViewerPanelsTest, APictureThatFailsShowsAsFailedAndIsTriedAgain) {
    ASSERT_TRUE(nemar::testing::WriteBytes(HostPath("\\NAND\\Media\\Pictures\\broken.jpg"),
                                           std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0x00}));
    OpenThumbnails();
    const BrowserEntry& broken = Browser().Entry(IndexOf(u"broken.jpg"));
    EXPECT_EQ(broken.thumbW, -1);
    EXPECT_EQ(broken.thumb.load(), nullptr);
    Picture("broken.jpg", 100, 100);
    Browser().Refresh(1);
    ASSERT_TRUE(PumpUntil([&] { return broken.thumb.load() != nullptr; }));
}

TEST_F(ViewerPanelsTest, TapSelectsAndASecondTapOpens) {
    OpenThumbnails();
    int c = IndexOf(u"c.jpg");
    Tap(Cell(c));
    Pump();
    EXPECT_EQ(Browser().Selected(), c);
    EXPECT_EQ(CurrentName(), u"c.jpg");
    EXPECT_EQ(m_viewer->Mode(), kModeThumbnail);
    Tap(Cell(c));
    ASSERT_TRUE(PumpUntil([&] { return m_viewer->Mode() == kModePicture; }));
    // A tap on the header and one below the last entry do nothing.
    Command(VCMD_TAB_THUMBNAIL);
    int selected = Browser().Selected();
    Tap({600, 10});
    Tap(Cell(5));
    EXPECT_EQ(Browser().Selected(), selected);
}

TEST_F(ViewerPanelsTest, TappingTheSelectedFolderEntersIt) {
    Picture("sub\\inner.jpg", 64, 48);
    OpenThumbnails();
    int sub = IndexOf(u"sub");
    Tap(Cell(sub));
    Pump();
    ASSERT_EQ(Browser().Selected(), sub);
    Tap(Cell(sub));
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(u"inner.jpg") >= 0; }));
    EXPECT_EQ(Browser().HeaderText(), u"sub");
}

TEST_F(ViewerPanelsTest, KeysMoveTheSelectionAndThePicture) {
    OpenThumbnails();
    int a = IndexOf(u"a.jpg");
    Command(VCMD_NEXT);
    EXPECT_EQ(Browser().Selected(), a + 1);
    EXPECT_EQ(CurrentName(), Browser().Entry(a + 1).name);
    Command(VCMD_PREV);
    EXPECT_EQ(Browser().Selected(), a);
    EXPECT_EQ(CurrentName(), u"a.jpg");
}

TEST_F(ViewerPanelsTest, RefreshOfTheSameFolderKeepsThumbnailsAndDropsVanishedItems) {
    OpenThumbnails();
    HBITMAP made = Browser().Entry(IndexOf(u"b.jpg")).thumb.load();
    Picture("d.jpg", 64, 48);
    ASSERT_TRUE(DeleteFileW(u"\\NAND\\Media\\Pictures\\c.jpg"));
    m_viewer->List()->SetFolder(0, u"\\NAND\\Media\\Pictures\\a.jpg");
    ASSERT_TRUE(Browser().Refresh(0));
    EXPECT_EQ(IndexOf(u"c.jpg"), -1);
    EXPECT_EQ(IndexOf(u"d.jpg"), Browser().Count() - 1);  // new items go to the end
    EXPECT_EQ(Browser().Entry(IndexOf(u"b.jpg")).thumb.load(), made);
}

TEST_F(ViewerPanelsTest, AFlickScrollsAndEndsOnARow) {
    CreateDirectoryW(u"\\NAND\\Media\\Pictures\\many", nullptr);
    for (int i = 0; i < 30; ++i)
        Picture("many\\p" + std::to_string(10 + i) + ".jpg", 32, 24);
    OpenThumbnails(u"\\NAND\\Media\\Pictures\\many\\p10.jpg", false);
    ThumbnailBrowser& browser = Browser();
    ASSERT_EQ(browser.Count(), 30);
    // A drag upward of 200 pixels in 100 ms, then the release: a flick toward the end.
    auto flick = [&] {
        Press(600, 400);
        for (int step = 1; step <= 5; ++step) {
            g_tick += 20;
            SendMessageW(m_viewer->Window(), WM_MOUSEMOVE, 0, Point(600, 400 - 40 * step));
        }
        // Released without running the queue: the flick's own timer would step it on while the
        // thumbnail thread's notices keep the queue busy, and on a slow machine run it out.
        SendMessageW(m_viewer->Window(), WM_LBUTTONUP, 0, Point(600, 200));
    };
    flick();
    ASSERT_LT(browser.Velocity(), 0);
    // A press during the flick stops it, and its release selects nothing.
    int selected = browser.Selected();
    Press(600, 100);
    EXPECT_EQ(browser.Velocity(), 0);
    Release(600, 100);
    EXPECT_EQ(browser.Selected(), selected);

    g_tick += 1000;
    flick();
    for (int tick = 0; tick < 30 && browser.Velocity() != 0; ++tick)
        SendMessageW(m_viewer->Window(), WM_TIMER, kBrowserFlickTimer, 0);
    EXPECT_EQ(browser.Velocity(), 0);
    EXPECT_EQ(browser.Scroll(), MaxRowOf(30) * 70);  // the flick ran to the last row
    EXPECT_TRUE(browser.ScrollBarShown());
}

TEST_F(ViewerPanelsTest, PopupShowsTheFactsAndOpensOnADoubleTap) {
    Open();
    ImageInfoPopup& popup = *m_viewer->Popup();
    ASSERT_TRUE(popup.Visible());
    EXPECT_EQ(popup.Title(), u"a.jpg");
    EXPECT_EQ(popup.Value(InfoFact::kPixels), u"1380x960 px");
    EXPECT_EQ(popup.Value(InfoFact::kFormat), u"Jpeg");
    EXPECT_EQ(popup.Value(InfoFact::kDepth), u"24 bit");
    EXPECT_NE(popup.Preview(), nullptr);  // larger than the preview: a fitted copy
    g_tick += 1000;
    Press(250, 200);
    g_tick += 300;
    Press(250, 200);
    ASSERT_TRUE(PumpUntil([&] { return m_viewer->Mode() == kModePicture; }));
    EXPECT_FALSE(popup.Visible());
}

TEST(ImageInfoTexts, SizesAndFormats) {
    EXPECT_EQ(FileSizeText(1023), u"1023b");
    EXPECT_EQ(FileSizeText(1024), u"1.0Kb");
    EXPECT_EQ(FileSizeText(1048576), u"1.0Mb");
    EXPECT_STREQ(reinterpret_cast<const char*>(PictureFormatName(0x40008)),
                 reinterpret_cast<const char*>(u"Png"));
    EXPECT_EQ(std::u16string(PictureFormatName(0x40003)), u"Unknown");
}

TEST_F(ViewerPanelsTest, SettingsPanelStepsTheSelectedRow) {
    ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_RSCENG.dll"));
    Open();
    Command(VCMD_TAB_SETTINGS);
    SettingsPanel& panel = *m_viewer->Panel();
    ASSERT_TRUE(panel.Visible());
    EXPECT_EQ(panel.RowCount(), 6);
    // A tap on row 3 selects it; the arrows and Next step it.
    Tap({500, 28 + 42 * 3 + 20});
    EXPECT_EQ(panel.Selected(), 3);
    Command(VCMD_NEXT);
    EXPECT_EQ(RegRead(kImageKey, "DivideImage"), "dword:00000001");
    EXPECT_EQ(m_viewer->HalfState(), 1);
    Tap({723, 28 + 42 * 3 + 20});  // the right arrow
    EXPECT_EQ(RegRead(kImageKey, "DivideImage"), "dword:00000002");
    EXPECT_EQ(panel.ValueText(3), u"Second half");
    // Below the last of six rows nothing is selected; Down from the last row wraps.
    Tap({500, 28 + 42 * 7 + 20});
    EXPECT_EQ(panel.Selected(), 3);
    Command(VCMD_DOWN);
    Command(VCMD_DOWN);
    Command(VCMD_DOWN);
    EXPECT_EQ(panel.Selected(), 0);
    Command(VCMD_RESET);
    EXPECT_EQ(RegRead(kImageKey, "DivideImage"), "dword:00000000");
    EXPECT_EQ(panel.ValueText(0), u"2 sec");
}

TEST_F(ViewerPanelsTest, VolumeIndicatorOnlyInTheFullScreenViewsOfThe3DModel) {
    SetProduct(0x2207);
    Open();
    UINT volume = RegisterWindowMessageW(kChangeSysVolMessage);
    WPARAM mutedTwelve = (1 << 16) | 12;
    Command(VCMD_TAB_PICTURES);
    SendMessageW(m_viewer->Window(), volume, mutedTwelve, 1);
    EXPECT_FALSE(m_viewer->Volume().Shown());
    Command(VCMD_TAB_CARTOON);
    SendMessageW(m_viewer->Window(), volume, mutedTwelve, 1);
    ASSERT_TRUE(m_viewer->Volume().Shown());
    EXPECT_EQ(m_viewer->Volume().Level() & 0xFFFF, 12);
    EXPECT_EQ(m_viewer->Volume().CellX(), 98);  // the muted speaker
    SendMessageW(m_viewer->Window(), WM_TIMER, TIMER_VOLUME, 0);
    EXPECT_FALSE(m_viewer->Volume().Shown());
}

}  // namespace
}  // namespace pictora
