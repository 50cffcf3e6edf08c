// pictora on a booted device, driven as a user drives it: the menu's Pictures tile opens the
// file view, the Pictures tab shows the current picture, Next steps, and a file handed to the
// shell (a second hubcore start with IMAGE "<path>") opens in the running viewer; the
// thumbnail tab fills its grid and two taps on a thumbnail open that picture.
#include "device/program_messages.h"

#include <nemar/testing/booted_device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/picture_fixtures.h>
#include <nemar/testing/screenshot.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pictora {
namespace {

using nemar::testing::Eventually;

constexpr POINT kPicturesTile{486, 150};
constexpr POINT kPicturesTab{27, 90};
constexpr POINT kNextButton{772, 90};
constexpr POINT kAreaCentre{400, 240};
constexpr POINT kFilesTab{27, 340};
constexpr POINT kThumbnailTab{27, 285};
constexpr POINT kPicturesTabFace{8, 66};  // beside the tab's label
// The middle of the first two cells' thumbnail boxes in the grid.
constexpr POINT kFirstThumbnail{495, 63};
constexpr POINT kSecondThumbnail{595, 63};
constexpr DWORD kBootWaitMs = 30'000;
constexpr DWORD kTapSettleMs = 2'000;

class PictoraOnDevice : public nemar::testing::BootedDeviceTest {
protected:
    void SetUp() override {
        BootedDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        std::string folder = Root() + "/NAND/Media/Pictures";
        std::filesystem::create_directories(folder);
        // Two plain colours, so the panel tells which picture shows.
        for (const auto& [name, colour] :
             {std::pair{"blue.jpg", "#1030E0"}, {"red.jpg", "#E02010"}})
            ASSERT_TRUE(nemar::testing::MakeWithImageMagick(
                {"-size", "320x240", std::string("xc:") + colour}, folder + "/" + name));
    }

    // A tap once the shell's busy pop-up, which takes the taps while it shows, is gone.
    void Tap(POINT point) const {
        Eventually([] { return !Shown(u"SysWaitWnd"); });
        Devicectl({"tap", std::to_string(point.x), std::to_string(point.y)});
    }
    static bool Shown(const WCHAR* windowClass, const WCHAR* windowName = nullptr) {
        HWND window = FindWindowW(windowClass, windowName);
        return window && IsWindowVisible(window);
    }
    // A tab shows its "on" face, blue where the "off" face is grey.
    bool TabIsOn(POINT tab) const {
        auto panel = nemar::testing::TakeScreenshot(Root());
        if (!panel)
            return false;
        std::uint32_t pixel = panel->At(tab.x, tab.y);
        return int(pixel & 0xFF) > int((pixel >> 16) & 0xFF) + 40;
    }
    bool TabOn(POINT tab) const {
        return Eventually([&] { return TabIsOn(tab); });
    }
    // The picture area's centre (or another point) is mostly red or mostly blue now.
    bool CentreIs(bool red, POINT at = kAreaCentre) const {
        auto panel = nemar::testing::TakeScreenshot(Root());
        if (!panel)
            return false;
        std::uint32_t pixel = panel->At(at.x, at.y);
        int r = (pixel >> 16) & 0xFF, b = pixel & 0xFF;
        return red ? r > 160 && b < 90 : b > 160 && r < 90;
    }
    // Taps a tab (again while the busy pop-up of a decode may have taken the tap: a tab that
    // is on ignores a tap) until the centre shows the colour.
    bool TabShows(POINT tab, bool red) const {
        return Eventually([&] {
            Tap(tab);
            return CentreIs(red);
        });
    }
};

TEST_F(PictoraOnDevice, TileTabsNextAndAFileFromTheShell) {
    ASSERT_TRUE(Eventually([] { return Shown(nullptr, kMenuWindowName); }, kBootWaitMs));
    Tap(kPicturesTile);
    ASSERT_TRUE(Eventually([] { return Shown(kImageViewerWindowClass); }));
    ASSERT_TRUE(TabOn(kFilesTab)) << "the viewer opens in its file view";

    EXPECT_TRUE(TabShows(kPicturesTab, false)) << "the first picture, blue.jpg";
    Tap(kNextButton);
    EXPECT_TRUE(Eventually([&] { return CentreIs(true); })) << "Next shows red.jpg";

    auto run = Devicectl({"run", "\\Program Files\\NemarApp\\hubcore.exe", "IMAGE",
                          "\"\\NAND\\Media\\Pictures\\blue.jpg\""});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(TabOn(kFilesTab)) << "the viewer went to its file view";
    EXPECT_TRUE(TabShows(kPicturesTab, false)) << "the file the shell handed over";
}

TEST_F(PictoraOnDevice, ThumbnailTabFillsTheGridAndTwoTapsOpenAPicture) {
    ASSERT_TRUE(Eventually([] { return Shown(nullptr, kMenuWindowName); }, kBootWaitMs));
    Tap(kPicturesTile);
    ASSERT_TRUE(Eventually([] { return Shown(kImageViewerWindowClass); }));
    Tap(kThumbnailTab);
    ASSERT_TRUE(TabOn(kThumbnailTab));
    EXPECT_TRUE(Eventually([&] { return CentreIs(false, kFirstThumbnail); }))
        << "blue.jpg's thumbnail";
    EXPECT_TRUE(Eventually([&] { return CentreIs(true, kSecondThumbnail); }))
        << "red.jpg's thumbnail";
    // The first tap selects, the next opens; the busy pop-up of the decode may take a tap.
    // Each tap gets time to act: two taps within 300 ms in the picture view go back.
    EXPECT_TRUE(Eventually([&] {
        Tap(kSecondThumbnail);
        return Eventually([&] { return TabIsOn(kPicturesTabFace); }, kTapSettleMs);
    })) << "a second tap opened the picture";
    EXPECT_TRUE(Eventually([&] { return CentreIs(true); })) << "red.jpg shows";
}

}  // namespace
}  // namespace pictora
