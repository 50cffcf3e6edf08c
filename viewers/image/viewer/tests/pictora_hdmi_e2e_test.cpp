// pictora's slide show on an HDMI television, on a booted K3 with a television's EDID and the
// cable in: the Pictures tile, the slide tab and TV Out send the show to the HDMI output at
// the display's 1920x1080 while the panel stays dark; the slides change at the interval; and
// pulling the cable brings the slide view back to the panel.
#include "device/program_messages.h"

#include <nemar/testing/eventually.h>
#include <nemar/testing/menu_booted_test.h>
#include <nemar/testing/picture_fixtures.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pictora {
namespace {

using nemar::testing::Eventually;
using nemar::testing::Picture;

constexpr POINT kPicturesTile{486, 150};
constexpr POINT kSlideTab{27, 155};
constexpr POINT kTvOutButton{772, 415};
constexpr POINT kSlideArea{400, 240};

enum class Colour { Dark, Red, Blue, Other };

Colour ColourOf(std::uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (r < 40 && g < 40 && b < 40)
        return Colour::Dark;
    if (r > 160 && b < 90)
        return Colour::Red;
    if (b > 160 && r < 90)
        return Colour::Blue;
    return Colour::Other;
}

class PictoraOnHdmi : public nemar::testing::MenuBootedTest {
protected:
    PictoraOnHdmi() : MenuBootedTest(kMenuWindowName, Options{.model = "K3"}) {}

    void SetUp() override {
        MenuBootedTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string folder = Root() + "/NAND/Media/Pictures";
        std::filesystem::create_directories(folder);
        // Two plain colours, so the television tells which slide shows.
        for (const auto& [name, colour] :
             {std::pair{"blue.jpg", "#1030E0"}, {"red.jpg", "#E02010"}})
            ASSERT_TRUE(nemar::testing::MakeWithImageMagick(
                {"-size", "640x480", std::string("xc:") + colour}, folder + "/" + name));
        ASSERT_EQ(Ctl({"display", "hdmi", "--edid", "builtin-hdmi-tv"}), "");
        ASSERT_EQ(Ctl({"plug", "hdmi", "on"}), "");
    }

    // A tap once the shell's busy pop-up, which takes the taps while it shows, is gone; then
    // the viewer has handled it.
    void TapViewer(POINT at, HWND viewer) const {
        Eventually([] { return !Shown(u"SysWaitWnd"); });
        Tap(at.x, at.y);
        EXPECT_TRUE(nemar::testing::WaitForWindowToSettle(viewer));
    }
    static bool Shown(const WCHAR* windowClass) {
        HWND window = FindWindowW(windowClass, nullptr);
        return window && IsWindowVisible(window);
    }
    std::optional<Picture> Output(const char* output) const {
        return nemar::testing::TakeScreenshot(Root(), output);
    }
    // The colour at the middle of the television's picture; Other while HDMI is not at 1080 lines.
    Colour Television() const {
        auto hdmi = Output("hdmi");
        if (!hdmi || hdmi->width != 1920 || hdmi->height != 1080)
            return Colour::Other;
        return ColourOf(hdmi->At(960, 540));
    }
    bool TelevisionShowsASlide() const {
        return Eventually([&] {
            const Colour c = Television();
            return c == Colour::Red || c == Colour::Blue;
        });
    }
    bool PanelIsDark() const {
        auto panel = Output("lcd");
        if (!panel)
            return false;
        for (std::uint32_t pixel : panel->pixels)
            if (ColourOf(pixel) != Colour::Dark)
                return false;
        return true;
    }
};

TEST_F(PictoraOnHdmi, TvOutShowsTheSlidesOnTheTelevisionUntilTheCableIsPulled) {
    Tap(kPicturesTile.x, kPicturesTile.y);
    ASSERT_TRUE(Eventually([] { return Shown(kImageViewerWindowClass); })) << Ctl({"log"});
    HWND viewer = FindWindowW(kImageViewerWindowClass, nullptr);
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(viewer));
    TapViewer(kSlideTab, viewer);
    ASSERT_TRUE(Eventually([&] {
        auto panel = Output("lcd");
        return panel && ColourOf(panel->At(kSlideArea.x, kSlideArea.y)) != Colour::Dark;
    })) << "the slide view shows a slide";

    TapViewer(kTvOutButton, viewer);
    ASSERT_TRUE(TelevisionShowsASlide()) << Ctl({"log", "pictora"});
    EXPECT_TRUE(Eventually([&] { return PanelIsDark(); })) << "the panel stays dark";

    // The show goes on at its interval (2 s): the other picture comes, then the first again.
    const Colour first = Television();
    const Colour second = first == Colour::Red ? Colour::Blue : Colour::Red;
    EXPECT_TRUE(Eventually([&] { return Television() == second; })) << "the next slide";
    EXPECT_TRUE(Eventually([&] { return Television() == first; })) << "the ring wraps";

    ASSERT_EQ(Ctl({"plug", "hdmi", "off"}), "");
    EXPECT_TRUE(Eventually([&] {
        auto panel = Output("lcd");
        if (!panel)
            return false;
        const Colour c = ColourOf(panel->At(kSlideArea.x, kSlideArea.y));
        return c == Colour::Red || c == Colour::Blue;
    })) << "the slide view is back on the panel\n"
        << Ctl({"log", "pictora"});
}

}  // namespace
}  // namespace pictora
