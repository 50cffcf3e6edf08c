// pictora's window on a test device, with the list library over a folder of pictures and a
// stand-in shell window: start and exit, the model flags, WM_COPYDATA, the layout of each view,
// commands by view, stepping, zoom and pan, the pointer's taps and swipes, and the 3D panel.
#include "viewer_window_fixture.h"

namespace pictora {
namespace {

using namespace pictora::window_test;
using nemar::testing::MakeJpeg;

TEST_F(ViewerWindowTest, StartsInTheFileViewAndAnnouncesItself) {
    Open();
    EXPECT_EQ(m_viewer->Mode(), kModeFiles);
    EXPECT_EQ(CurrentName(), u"a.jpg");
    ASSERT_NE(m_viewer->Image(), nullptr);
    EXPECT_FALSE(m_viewer->Image()->IsEmpty());
    EXPECT_EQ(ShellCount(WM_MAIN_COMMAND, MAIN_CMD_APP_START), 1u);
    EXPECT_EQ(m_shell->Of(WM_MAIN_COMMAND).front().lParam, kProgramImage);
    EXPECT_EQ(RegRead(kImageKey, "Mode"), "dword:00000002");
}

TEST_F(ViewerWindowTest, StartsInTheThumbnailViewWhenModeIsOne) {
    SetImageValue(u"Mode", 1);
    Open();
    EXPECT_EQ(m_viewer->Mode(), kModeThumbnail);
    // BrowseMode keeps the stored number, 1 for thumbnails. The test above finds 2 stored for the
    // file view.
    EXPECT_EQ(m_viewer->BrowseMode(), 1);
}

// Three ways out follow one another: the exit command, the shell's request and the destruction of
// the window. The end message, the releases and the quit must come from the first one and not be
// repeated by the others.
TEST_F(ViewerWindowTest, ExitRunsOnceAndStoresTheSettings) {
    SetImageValue(u"HalfImageOp", 2);
    Open(u"\\NAND\\Media\\Pictures\\c.jpg");
    Command(VCMD_EXIT);
    SendMessageW(m_viewer->Window(), WM_REQUEST_EXIT, 0, 0);
    DestroyWindow(m_viewer->Window());
    Pump();
    EXPECT_EQ(ShellCount(WM_MAIN_COMMAND, MAIN_CMD_APP_END), 1u);
    // No show ran in this test, so the single auto-off message of each kind comes from the exit
    // itself.
    EXPECT_EQ(ShellCount(WM_POWER_AUTOOFF_STATE, kProgramImage), 1u);
    EXPECT_EQ(ShellCount(WM_LCD_AUTOOFF_STATE, kProgramImage), 1u);
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(RegRead(kImageKey, "HalfImageOp"), "dword:00000002");
    EXPECT_EQ(RegRead(kImageKey, "IsFullscreen"), "dword:00000000");
    // The registry text doubles each backslash and puts the string in quotes. The raw literal
    // holds it in just that form.
    EXPECT_EQ(RegRead(kImageKey, "Select"), R"("\\NAND\\Media\\Pictures\\c.jpg")");
}

// The product id decides three things separately: how many bitmaps are loaded, whether the TV
// button exists and whether the start writes IsFullscreen. 0x2207 is the 3D case, with the larger
// bitmap set and the 3D button, and 0x2503 is the one without TV output.
TEST_F(ViewerWindowTest, ModelFlags) {
    struct Case {
        DWORD product;
        int bitmaps;
        bool tvOut;
        bool fullscreenWritten;
    };
    const Case cases[] = {
        {0x2201, kBitmapCount, true, false},
        {0x2207, kBitmapCount3D, true, true},
        {0x2503, kBitmapCount, false, false},
    };
    for (const Case& c : cases) {
        SetProduct(c.product);
        // An earlier case may have left the value behind. Without the removal, has_value would not
        // tell what this start wrote.
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"IsFullscreen");
        Open();
        EXPECT_EQ(m_viewer->LoadedBitmaps(), c.bitmaps) << std::hex << c.product;
        EXPECT_EQ(RegRead(kImageKey, "IsFullscreen").has_value(), c.fullscreenWritten)
            << std::hex << c.product;
        // The two buttons are checked in the slide view, whose layout includes record 26 on models
        // with TV output.
        Command(VCMD_TAB_SLIDESHOW);
        EXPECT_EQ(m_viewer->Controls().Visible(26), c.tvOut) << std::hex << c.product;
        EXPECT_EQ(m_viewer->Controls().Visible(kRecord3D), c.product == 0x2207)
            << std::hex << c.product;
        Close();
    }
}

TEST_F(ViewerWindowTest, CopyDataOpensTheFileAfterHalfASecond) {
    Open();
    // Leaves the file view first, so that the return to it after the file has opened can be seen.
    Command(VCMD_TAB_PICTURES);
    std::u16string other = u"\\NAND\\Media\\Pictures\\c.jpg";
    // The size is in bytes and counts the terminator: two bytes for each of the characters plus
    // one. The path is good, so the message is passed over because of its dwData alone.
    COPYDATASTRUCT ignored{6635, static_cast<DWORD>((other.size() + 1) * 2), other.data()};
    SendMessageW(m_viewer->Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&ignored));
    EXPECT_EQ(m_viewer->OpenPath()[0], 0);

    auto sent = std::chrono::steady_clock::now();
    COPYDATASTRUCT open{COPYDATA_OPEN_FILE, static_cast<DWORD>((other.size() + 1) * 2),
                        other.data()};
    // The call reports success and keeps the path, but the current picture stays a.jpg until the
    // delay has run out.
    EXPECT_EQ(SendMessageW(m_viewer->Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&open)), 1);
    EXPECT_EQ(std::u16string(m_viewer->OpenPath()), other);
    EXPECT_EQ(CurrentName(), u"a.jpg");
    ASSERT_TRUE(PumpUntil([&] { return CurrentName() == u"c.jpg"; }));
    // The limit is 450 and not 500, which leaves room for a timer that fires a little early by
    // this clock.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(450));
    EXPECT_EQ(m_viewer->Mode(), kModeFiles);
    // 640 is the width of c.jpg, against 1380 for a.jpg: the decoded image has changed and not
    // just the name.
    EXPECT_EQ(m_viewer->Image()->GetWidth(), 640u);
    EXPECT_EQ(RegRead(kImageKey, "Mode"), "dword:00000002");
}

TEST_F(ViewerWindowTest, LayoutOfEachView) {
    struct Case {
        int command;
        int mode;
        std::vector<int> shown;  // of records 3..33
        int areaX, areaW;
    };
    // The record lists name what must be visible, not all that is; the cartoon view alone is
    // compared exactly. An areaX of -1 skips the check of the picture area. Where bars stand on
    // both sides, the area is 800 - 2 * 55 = 690 wide.
    const Case cases[] = {
        {VCMD_TAB_PICTURES, kModePicture, {3, 9, 13, 20, 21, 26}, 55, 690},
        {VCMD_TAB_THUMBNAIL, kModeThumbnail, {13, 19, 20, 26}, -1, 0},
        {VCMD_TAB_FILES, kModeFiles, {11, 13, 20, 25}, -1, 0},
        {VCMD_TAB_SLIDESHOW, kModeSlide, {3, 9, 20, 25, 26}, 55, 690},
        {VCMD_TAB_CARTOON, kModeCartoon, {3}, 0, 800},
        {VCMD_TAB_SETTINGS, kModeSettings, {11, 25}, -1, 0},
    };
    Open();
    for (const Case& c : cases) {
        Command(c.command);
        EXPECT_EQ(m_viewer->Mode(), c.mode) << c.command;
        std::vector<int> visible;
        for (int record = kRecordPictureArea; record < kRecordEnd; ++record)
            if (m_viewer->Controls().Visible(record))
                visible.push_back(record);
        for (int record : c.shown)
            EXPECT_TRUE(m_viewer->Controls().Visible(record)) << c.command << " record " << record;
        // Both records appear on request, the panel through the Exif setting and the fit button
        // through its menu, so no view may show them by itself.
        EXPECT_FALSE(m_viewer->Controls().Visible(kRecordInfoPanel)) << c.command;
        EXPECT_FALSE(m_viewer->Controls().Visible(kRecordFitWidth)) << c.command;
        if (c.mode == kModeCartoon) {
            EXPECT_EQ(visible, std::vector<int>({kRecordPictureArea, kRecordHint}))
                << "the cartoon view shows the picture and, the first time, the hint";
        }
        if (c.areaX >= 0) {
            EXPECT_EQ(m_viewer->Controls().Record(kRecordPictureArea).x, c.areaX) << c.command;
            EXPECT_EQ(m_viewer->Controls().Record(kRecordPictureArea).w, c.areaW) << c.command;
        }
        // Counts the lit tabs: changing the view must light one and put out the one before.
        int tab = 0;
        for (int i = 0; i < kTabCount; ++i)
            tab += m_viewer->Controls().TabOn(i) ? 1 : 0;
        EXPECT_EQ(tab, 1) << c.command;
    }
    // The settings view came last, yet the stored number is still 5, which stands for the cartoon
    // view. Settings is not remembered as a view to open pictures in.
    EXPECT_EQ(RegRead(kImageKey, "View Mode"), "dword:00000005");
}

TEST_F(ViewerWindowTest, ExifSettingShowsTheInformationPanel) {
    SetImageValue(u"Exif", 1);
    Open();
    Command(VCMD_TAB_PICTURES);
    for (int record = kRecordInfoPanel; record <= kRecordInfoNext; ++record)
        EXPECT_TRUE(m_viewer->Controls().Visible(record)) << record;
}

TEST_F(ViewerWindowTest, ExifPageCountsItsLinesAndPagesByThirteen) {
    using nemar::testing::ExifTag;
    // The fixed lines and seven tags: 14 lines, two pages.
    ASSERT_TRUE(nemar::testing::WriteBytes(
        HostPath("\\NAND\\Media\\Pictures\\exif.jpg"),
        nemar::testing::WithExif(
            MakeJpeg(320, 240),
            {ExifTag::Ascii(0x010F, "Nemar Optics"), ExifTag::Ascii(0x0110, "NX-12"),
             ExifTag::Short(0x0112, 1), ExifTag::Ascii(0x0131, "NX firmware"),
             ExifTag::Ascii(0x013B, "A. Painter"), ExifTag::Ascii(0x010E, "A harbour"),
             ExifTag::Ascii(0x9003, "2024:05:04 10:21:33")})));
    SetImageValue(u"Exif", 1);
    Open(u"\\NAND\\Media\\Pictures\\exif.jpg");
    Command(VCMD_TAB_PICTURES);
    // Seven fixed lines and the seven tags written above.
    EXPECT_EQ(m_viewer->InfoLineCount(), 14);
    struct Step {
        int command;
        int firstLine;
    };
    // With 13 lines to a page, 14 lines make pages that start at 0 and 13. Prev on the first page
    // and Next on the last one stay where they are.
    const Step steps[] = {{VCMD_INFO_PAGE_PREV, 0},
                          {VCMD_INFO_PAGE_NEXT, 13},
                          {VCMD_INFO_PAGE_NEXT, 13},
                          {VCMD_INFO_PAGE_PREV, 0}};
    for (const Step& step : steps) {
        Command(step.command);
        EXPECT_EQ(m_viewer->InfoFirstLine(), step.firstLine) << step.command;
    }
    // Collapsing hides the icon and the page buttons at the next paint.
    Command(VCMD_INFO_HIDE);
    // Forces the paint now, because the visibility of these records is settled while painting.
    UpdateWindow(m_viewer->Window());
    EXPECT_FALSE(m_viewer->Controls().Visible(kRecordInfoIcon));
    EXPECT_FALSE(m_viewer->Controls().Visible(kRecordInfoNext));
    Command(VCMD_INFO_SHOW);
    UpdateWindow(m_viewer->Window());
    EXPECT_TRUE(m_viewer->Controls().Visible(kRecordInfoNext));
}

TEST_F(ViewerWindowTest, CommandsActOnlyInTheirViews) {
    Open();
    // Delete outside the file view leaves the file.
    Command(VCMD_TAB_PICTURES);
    // The picture view is on here, so the delete command must not reach the file.
    Command(VCMD_DELETE);
    EXPECT_NE(GetFileAttributesW(u"\\NAND\\Media\\Pictures\\a.jpg"), INVALID_FILE_ATTRIBUTES);
    // Zoom outside the picture view changes nothing.
    Command(VCMD_TAB_FILES);
    // The zoom is read after the change of view, so that only the command could alter it.
    double zoom = m_viewer->Zoom();
    Command(VCMD_ZOOM_IN);
    EXPECT_DOUBLE_EQ(m_viewer->Zoom(), zoom);
    // Fit shows its two buttons only with a picture, and hides them again.
    Command(VCMD_TAB_PICTURES);
    Command(VCMD_FIT_MENU);
    EXPECT_TRUE(m_viewer->Controls().Visible(kRecordFitWidth));
    EXPECT_TRUE(m_viewer->Controls().Visible(kRecordFitHeight));
    // The same command closes the menu it opened.
    Command(VCMD_FIT_MENU);
    EXPECT_FALSE(m_viewer->Controls().Visible(kRecordFitWidth));
    // Codes above 261 and unknown codes do nothing.
    Command(262);
    Command(14);
    EXPECT_EQ(m_viewer->Mode(), kModePicture);
}

TEST_F(ViewerWindowTest, OpenPictureFollowsViewMode) {
    struct Case {
        DWORD viewMode;
        int mode;
    };
    // The value 1 leads to none of the three picture views, so the command leaves the viewer in
    // the file view.
    const Case cases[] = {{0, kModePicture}, {3, kModeSlide}, {5, kModeCartoon}, {1, kModeFiles}};
    for (const Case& c : cases) {
        SetImageValue(u"View Mode", c.viewMode);
        Open();
        Command(VCMD_OPEN_PICTURE);
        EXPECT_EQ(m_viewer->Mode(), c.mode) << c.viewMode;
        Close();
    }
}

TEST_F(ViewerWindowTest, SteppingSkipsFoldersAndWraps) {
    Open(u"\\NAND\\Media\\Pictures\\c.jpg");
    Command(VCMD_TAB_PICTURES);
    std::vector<std::u16string> seen;
    // Four steps over three pictures pass the end of the list at the first step and again at the
    // last. The step back then wraps the other way, from a.jpg to c.jpg.
    for (int i = 0; i < 4; ++i) {
        Command(VCMD_NEXT);
        seen.push_back(CurrentName());
    }
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"a.jpg", u"b.jpg", u"c.jpg", u"a.jpg"}));
    Command(VCMD_PREV);
    EXPECT_EQ(CurrentName(), u"c.jpg");
    EXPECT_EQ(RegRead(kImageKey, "Select"), R"("\\NAND\\Media\\Pictures\\c.jpg")");
}

// HalfState is 1 for the first half and 2 for the second. The steps run a1, a2, b1 and then back
// over a2 to a1, so going back enters a file at its second half and not at its first.
TEST_F(ViewerWindowTest, HalfPagesWithDivideImage) {
    SetImageValue(u"DivideImage", 1);
    SetImageValue(u"HalfImageOp", 1);  // the first half shows first
    Open(u"\\NAND\\Media\\Pictures\\a.jpg");
    Command(VCMD_TAB_PICTURES);
    m_viewer->StepNext(1);  // the first half of a.jpg is shown: Next shows its other half
    EXPECT_EQ(CurrentName(), u"a.jpg");
    EXPECT_EQ(m_viewer->HalfState(), 2);
    m_viewer->StepNext(1);
    EXPECT_EQ(CurrentName(), u"b.jpg");
    EXPECT_EQ(m_viewer->HalfState(), 1);
    m_viewer->StepPrev(1);  // from a first half: the previous file at its second half
    EXPECT_EQ(CurrentName(), u"a.jpg");
    EXPECT_EQ(m_viewer->HalfState(), 2);
    m_viewer->StepPrev(1);
    EXPECT_EQ(CurrentName(), u"a.jpg");
    EXPECT_EQ(m_viewer->HalfState(), 1);
}

TEST_F(ViewerWindowTest, ZoomStepsAndPanClamps) {
    Open(u"\\NAND\\Media\\Pictures\\a.jpg");  // 1380 x 960 in the 690 x 480 area
    Command(VCMD_TAB_PICTURES);
    // The picture fits both ways at the same factor: 690 / 1380 and 480 / 960 are both 0.5.
    EXPECT_DOUBLE_EQ(m_viewer->Zoom(), 0.5);
    ASSERT_NE(m_viewer->Scaled(), nullptr);
    EXPECT_EQ(m_viewer->Scaled()->GetWidth(), 690u);
    Command(VCMD_ZOOM_IN);
    EXPECT_DOUBLE_EQ(m_viewer->Zoom(), 1.0);
    // The scaled copy exists for the reduced picture and is gone at full size.
    EXPECT_EQ(m_viewer->Scaled(), nullptr);
    Command(VCMD_ZOOM_IN);
    Command(VCMD_ZOOM_IN);
    EXPECT_DOUBLE_EQ(m_viewer->Zoom(), 2.0);
    // More steps than needed: in whole steps, six lead from 2.0 to 8.0 and the rest push against
    // the upper limit.
    for (int i = 0; i < 8; ++i)
        Command(VCMD_ZOOM_IN);
    EXPECT_DOUBLE_EQ(m_viewer->Zoom(), 8.0);
    Command(VCMD_ZOOM_OUT);
    EXPECT_DOUBLE_EQ(m_viewer->Zoom(), 7.0);

    // At 7.0 the area shows 98 x 68 source pixels: drags stop at the picture's edges.
    Drag({400, 240}, {100, 100});
    // The pan moves one source pixel for each pixel of the drag, whatever the zoom: 400 - 100 =
    // 300 and 240 - 100 = 140, not a seventh of that.
    EXPECT_EQ(m_viewer->PanOffset().x, 300);
    EXPECT_EQ(m_viewer->PanOffset().y, 140);
    // Each drag asks for 644 more to the right and 469 more down, so three of them go well past
    // the limit.
    for (int i = 0; i < 3; ++i)
        Drag({700, 470}, {56, 1});
    // The furthest offset is the picture's size less what the area shows: 1380 - 98.57 gives 1281
    // and 960 - 68.57 gives 891, both with the fraction cut off.
    EXPECT_EQ(m_viewer->PanOffset().x, static_cast<LONG>(1380 - 690 / 7.0));
    EXPECT_EQ(m_viewer->PanOffset().y, static_cast<LONG>(960 - 480 / 7.0));
    for (int i = 0; i < 3; ++i)
        Drag({56, 1}, {700, 470});
    EXPECT_EQ(m_viewer->PanOffset().x, 0);
    EXPECT_EQ(m_viewer->PanOffset().y, 0);

    Command(VCMD_ROTATE_RIGHT);
    // The turn swaps the sides, so the width is now the old height of 960. The zoom is kept and
    // not fitted anew.
    EXPECT_EQ(m_viewer->Image()->GetWidth(), 960u);
    EXPECT_DOUBLE_EQ(m_viewer->Zoom(), 7.0);
}

TEST_F(ViewerWindowTest, DoubleTapInThePictureViewReturnsToTheBrowseView) {
    struct Case {
        DWORD gapMs;
        int mode;
    };
    // The limit includes 300 ms: two presses that far apart are a double tap, and at 301 they are
    // two single ones.
    const Case cases[] = {
        {250, kModeFiles}, {300, kModeFiles}, {301, kModePicture}, {350, kModePicture}};
    Open();
    for (const Case& c : cases) {
        Command(VCMD_TAB_PICTURES);
        // Puts the first press far from the last tap of the case before, which could otherwise
        // pair with it.
        g_tick += 10000;
        Press(400, 240);
        Release(400, 240);
        g_tick += c.gapMs;
        Press(400, 240);
        Release(400, 240);
        EXPECT_EQ(m_viewer->Mode(), c.mode) << c.gapMs;
    }
}

TEST_F(ViewerWindowTest, CartoonSwipesStepAndTapsDoNot) {
    struct Case {
        int dx, dy;
        const char16_t* shown;
    };
    // From b.jpg: right or up is the previous picture, left or down the next.
    const Case cases[] = {
        {30, 0, u"b.jpg"}, {31, 0, u"a.jpg"},  {-31, 0, u"c.jpg"},  {0, -31, u"a.jpg"},
        {0, 31, u"c.jpg"}, {40, 40, u"a.jpg"}, {-20, 40, u"c.jpg"},
    };
    Open(u"\\NAND\\Media\\Pictures\\b.jpg");
    Command(VCMD_TAB_CARTOON);
    g_tick += 10000;
    Press(400, 240);  // the first press only removes the hint
    Release(400, 240);
    EXPECT_FALSE(m_viewer->HintPending());
    for (const Case& c : cases) {
        // The case before may have stepped to another picture, so b.jpg is selected again from the
        // file view.
        Command(VCMD_TAB_FILES);
        m_viewer->List()->SelectPath(0, u"\\NAND\\Media\\Pictures\\b.jpg", 1);
        SendMessageW(m_viewer->Window(), 2126, 0, 0);
        Command(VCMD_TAB_CARTOON);
        g_tick += 10000;
        Press(400, 240);
        // No move is sent between the two, so the swipe is judged by the points of press and
        // release alone.
        Release(400 + c.dx, 240 + c.dy);
        EXPECT_EQ(CurrentName(), c.shown) << c.dx << "," << c.dy;
    }
}

TEST_F(ViewerWindowTest, CartoonViewSwitchesTheStereoPanel) {
    SetProduct(0x2207);
    SetImageValue(u"Set3D", 1);
    Open();
    Command(VCMD_TAB_CARTOON);
    nemar::host::HardwareReply state{};
    nemar::testing::ReadHardware(&state);
    // Set3D was stored as 1, so entering the cartoon view is enough to turn the panel on. The
    // answer is read from the device and not from the viewer's own flags.
    EXPECT_EQ(state.stereoPanel, 1u);
    EXPECT_EQ(RegRead(kImageKey, "IsFullscreen"), "dword:00000001");
    Command(VCMD_3D);  // 1 -> 3: still on, right-left
    nemar::testing::ReadHardware(&state);
    EXPECT_EQ(state.stereoPanel, 1u);
    EXPECT_EQ(m_viewer->Controls().Cell3D(), 2);
    Command(VCMD_3D);  // 3 -> 0: off
    nemar::testing::ReadHardware(&state);
    EXPECT_EQ(state.stereoPanel, 0u);
    EXPECT_EQ(RegRead(kImageKey, "Set3D"), "dword:00000000");
    // Moves on from 0, so that the switch-off checked after leaving the view comes from leaving
    // it.
    Command(VCMD_3D);
    Command(VCMD_TAB_FILES);
    nemar::testing::ReadHardware(&state);
    EXPECT_EQ(state.stereoPanel, 0u);
    EXPECT_EQ(RegRead(kImageKey, "IsFullscreen"), "dword:00000000");
}

// No product id is set here, so the model is not the 3D one. The command must neither change the
// flags nor create the registry value.
TEST_F(ViewerWindowTest, ThreeDToggleDoesNothingOnOtherModels) {
    Open();
    Command(VCMD_TAB_CARTOON);
    Command(VCMD_3D);
    EXPECT_EQ(m_viewer->Flags3D(), 0u);
    EXPECT_FALSE(RegRead(kImageKey, "Set3D").has_value());
}

}  // namespace
}  // namespace pictora
