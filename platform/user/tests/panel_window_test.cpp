// The panel in an SDL2 window on a virtual X screen (Xvfb): a devicehost process started by
// devicectl without --headless shows what a program paints on the host's screen, and keeps the
// framebuffer, screenshots and taps of the headless panel. Skipped where xvfb-run or
// ImageMagick's import is missing.
#include <nemar/testing/devicectl.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/temp_folder.h>
#include <nemar/testing/window_peer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace nemar::user::testing {
namespace {

using nemar::testing::ChildProcess;
using nemar::testing::OnPath;
using nemar::testing::PanelShows;
using nemar::testing::PeerProcess;
using nemar::testing::Picture;
using nemar::testing::ProgramResult;
using nemar::testing::ReadPng;
using nemar::testing::RunDevicectl;
using nemar::testing::RunProgram;

// How long xvfb-run may take to bring its server up, and to take it down once its command
// ends (killing xvfb-run would leave the server running).
constexpr int kScreenStartStopMs = 30'000;

// A virtual X screen for as long as the object lives: xvfb-run runs a shell that prints the
// display's name and authority file and then waits for its input to close.
class VirtualScreen {
public:
    VirtualScreen()
        : m_xvfb({"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c",
                  "echo \"DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY\"; exec cat"}) {
        std::istringstream line(m_xvfb.ReadLine(kScreenStartStopMs));
        for (std::string variable; line >> variable;)
            m_environment.push_back(variable);
    }
    ~VirtualScreen() {
        m_xvfb.CloseInput();  // cat ends, and xvfb-run takes its server down
        m_xvfb.WaitExit(kScreenStartStopMs);
    }
    // {"DISPLAY=:N", "XAUTHORITY=FILE"}, or empty when the screen did not start.
    const std::vector<std::string>& Environment() const { return m_environment; }

private:
    ChildProcess m_xvfb;
    std::vector<std::string> m_environment;
};

// Pixels of exactly this colour on the whole X screen.
std::size_t ScreenPixelsOf(const std::vector<std::string>& environment, const std::string& path,
                           std::uint32_t color) {
    if (RunProgram({"import", "-window", "root", path}, environment).exitCode != 0)
        return 0;
    std::optional<Picture> picture = ReadPng(path);
    if (!picture)
        return 0;
    return static_cast<std::size_t>(
        std::count(picture->pixels.begin(), picture->pixels.end(), color));
}

TEST(PanelWindow, ShowsWhatAProgramPaintsOnTheHostScreenAndTakesTaps) {
    if (!OnPath("xvfb-run") || !OnPath("import"))
        GTEST_SKIP() << "xvfb-run or ImageMagick's import is missing";
    nemar::testing::TempFolder folder("nemar-panel");
    ASSERT_FALSE(folder.Path().empty());
    const std::string root = folder.Join("device");
    // Whatever fails, the device stops (a running one would outlive the test) before the folder
    // goes.
    struct StopDevice {
        const std::string& root;
        ~StopDevice() { RunDevicectl(root, {"stop"}); }
    } stopDevice{root};
    VirtualScreen screen;
    ASSERT_FALSE(screen.Environment().empty());
    ASSERT_EQ(RunDevicectl(root, {"init", "--model", "K1"}).exitCode, 0);
    ProgramResult start = RunDevicectl(root, {"start"}, screen.Environment());
    ASSERT_EQ(start.exitCode, 0) << start.output;
    {
        PeerProcess red("NemarPeer", "red",
                        {{"NEMAR_ROOT=" + root, "NEMAR_HOST=" + root + "/run/devicehost.sock"}});
        red.Command("show 100 50 300 200 ff0000");
        EXPECT_EQ(red.ReadLine(), "shown");
        EXPECT_TRUE(PanelShows(root, {{100, 50, 0xFF0000}, {399, 249, 0xFF0000}, {99, 50, 0}}));
        // The SDL window shows the whole window: 300 x 200 red pixels somewhere on the screen.
        const std::string capture = folder.Join("screen.png");
        std::size_t shown = 0;
        for (int i = 0; i < 200 && shown != 300u * 200u; ++i)  // until it is drawn, ~10 s at most
            shown = ScreenPixelsOf(screen.Environment(), capture, 0xFF0000);
        EXPECT_EQ(shown, 300u * 200u);

        ASSERT_EQ(RunDevicectl(root, {"tap", "120", "60"}).exitCode, 0);
        EXPECT_EQ(red.ReadLine(), "down 20 10");
        EXPECT_EQ(red.ReadLine(), "up 20 10");
    }
}

}  // namespace
}  // namespace nemar::user::testing
