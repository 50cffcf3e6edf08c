// The device's picture outputs end to end: the display mode one program sets is the device's,
// and the windows go to the output the TV and HDMI drivers made live, whose screenshot has that
// output's size; the panel and the outputs not live show their empty desktop.
#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/window_peer.h>
#include <nemar/video_layer.h>
#include <windows.h>

#include <cstring>

#include <functional>

namespace nemar::user::testing {
namespace {

using nemar::testing::DriverRequest;
using nemar::testing::OutputShows;
using nemar::testing::PeerProcess;
using nemar::testing::ProgramResult;
using nemar::testing::RunDevicectl;
using DisplayOutputsTest = nemar::testing::DeviceTest;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;

// The transmitter's timing words of the 1280x720 format: horizontal blanking 370 in word 0,
// horizontal total 1650 (and vertical total 750) in word 2.
constexpr DWORD k720pWords[10] = {370, 62190, 6759150, 151660, 20490, 1028, 0, 0, 0, 0};

std::string StateOutputLine(const std::string& root) {
    ProgramResult state = RunDevicectl(root, {"state"});
    std::size_t at = state.output.find("output: ");
    return at == std::string::npos ? state.output
                                   : state.output.substr(at, state.output.find('\n', at) - at);
}

TEST_F(DisplayOutputsTest, WindowsGoToTheLiveOutputAtItsSize) {
    PeerProcess peer("NemarPeer", "wide");
    peer.Command("show 0 0 1280 720 ff0000");
    ASSERT_EQ(peer.ReadLine(), "shown");
    const DWORD on = 1, pal = 288;

    struct Stage {
        const char* what;
        std::function<void()> change;
        const char* output;
        int width, height;
        std::vector<nemar::testing::Probe> probes;
        const char* state;
    };
    const Stage kStages[] = {
        {"the panel", [] {}, "lcd", 800, 480, {{0, 0, kRed}, {799, 479, kRed}},
         "output: lcd 800x480, display mode 0, 3d panel: off"},
        {"HDMI started in 720p",
         [&] {
             ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_POWER_UP));
             ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_FORMAT_WORDS, k720pWords, sizeof k720pWords));
             ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_START));
         },
         "hdmi", 1280, 720, {{0, 0, kRed}, {1279, 719, kRed}},
         "output: hdmi 1280x720, display mode 0, 3d panel: off"},
        {"the panel dark meanwhile", [] {}, "lcd", 800, 480, {{0, 0, kBlack}, {799, 479, kBlack}},
         nullptr},
        {"composite PAL started, HDMI stopped",
         [&] {
             ASSERT_TRUE(DriverRequest(u"HDM1:", IOCTL_HDMI_STOP));
             ASSERT_TRUE(DriverRequest(u"TVO1:", IOCTL_TVO_SET_MODE, &pal, sizeof pal));
             ASSERT_TRUE(DriverRequest(u"TVO1:", IOCTL_TVO_START));
             DEVMODEW mode{};
             ASSERT_TRUE(EnumDisplaySettingsW(nullptr, 2, &mode));
             ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr),
                       DISP_CHANGE_SUCCESSFUL);
             ASSERT_TRUE(DriverRequest(u"PMU1:", IOCTL_PMU_SET_STEREO_PANEL, &on, sizeof on));
         },
         "tv", 720, 576, {{0, 0, kRed}, {719, 575, kRed}},
         "output: tv 720x576, display mode 2, 3d panel: on"},
        {"HDMI no longer shows it", [] {}, "hdmi", 1280, 720, {{0, 0, kBlack}}, nullptr},
        {"composite stopped: back on the panel",
         [&] { ASSERT_TRUE(DriverRequest(u"TVO1:", IOCTL_TVO_STOP)); }, "lcd", 800, 480,
         {{400, 240, kRed}}, "output: lcd 800x480, display mode 2, 3d panel: on"},
    };
    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.what);
        stage.change();
        EXPECT_TRUE(OutputShows(Root(), stage.output, stage.width, stage.height, stage.probes));
        if (stage.state) {
            EXPECT_EQ(StateOutputLine(Root()), stage.state);
        }
    }
    // The mode is the device's: this process reads back what it set through devicehost.
    DEVMODEW current{};
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsHeight, 576u);
    EXPECT_NE(RunDevicectl(Root(), {"screenshot", "--output", "vga", Root() + "/x.png"}).exitCode,
              0);
}

TEST_F(DisplayOutputsTest, ARenderersFrameShowsThroughTheKeyColourAndNowhereElse) {
    PeerProcess backdrop("NemarPeer", "backdrop");
    backdrop.Command("show 0 0 800 480 00ff00");
    ASSERT_EQ(backdrop.ReadLine(), "shown");
    PeerProcess player("NemarPeerTwo", "player");
    player.Command("show 100 100 500 200 100010");  // the key colour at (100,100)-(600,300)
    ASSERT_EQ(player.ReadLine(), "shown");

    // A 64x32 4:2:0 frame of pure red, scaled into (50,50)-(400,250).
    constexpr int kWidth = 64, kHeight = 32;
    DWORD error = 0;
    auto layer = nemar::VideoLayer::Create(kWidth * kHeight * 3 / 2, &error);
    ASSERT_TRUE(layer) << error;
    std::memset(layer->Buffer(), 81, kWidth * kHeight);
    std::memset(layer->Buffer() + kWidth * kHeight, 90, kWidth * kHeight / 4);
    std::memset(layer->Buffer() + kWidth * kHeight * 5 / 4, 240, kWidth * kHeight / 4);
    ASSERT_EQ(layer->Present(nemar::VideoFormat::Yuv420, kWidth, kHeight, RECT{50, 50, 400, 250}),
              0u);
    EXPECT_TRUE(OutputShows(Root(), "lcd", 800, 480,
                            {{100, 100, kRed},      // key inside the layer's rectangle
                             {399, 249, kRed},
                             {450, 200, 0x100010},  // key beyond it
                             {60, 60, 0x00FF00},    // the layer's rectangle, no key
                             {10, 10, 0x00FF00}}));
    // A frame the buffer cannot hold is refused, and the picture stays.
    EXPECT_EQ(layer->Present(nemar::VideoFormat::Rgb32, kWidth, kHeight, RECT{50, 50, 400, 250}),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    layer.reset();
    EXPECT_TRUE(OutputShows(Root(), "lcd", 800, 480, {{100, 100, 0x100010}}));
}

}  // namespace
}  // namespace nemar::user::testing
