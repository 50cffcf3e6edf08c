// The panel end to end: programs paint their windows, devicehost composites them in stacking
// order into the framebuffer that `devicectl screenshot` writes, `devicectl tap` reaches the
// window under the point, and `devicectl windows` lists them.
#include "host/host_connection.h"

#include <nemar/testing.h>
#include <nemar/driver_contract.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/window_peer.h>

#include <fileapi.h>
#include <handleapi.h>
#include <winerror.h>
#include <winioctl.h>

#include <functional>

namespace nemar::user::testing {
namespace {

using nemar::testing::HexHandle;
using nemar::testing::PanelShows;
using nemar::testing::PeerProcess;
using nemar::testing::Probe;
using nemar::testing::ProgramResult;
using nemar::testing::RunDevicectl;
using PanelTest = nemar::testing::DeviceTest;

// Colours are 0xRRGGBB, the same values the peers get as hex text in their show command: ff0000
// there is kRed here.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;  // the empty panel

// The stages build on each other: each starts from the windows the one before it left, so they
// can't be reordered or run alone.
TEST_F(PanelTest, WindowsAreCompositedInStackingOrder) {
    PeerProcess red("NemarPeer", "red");
    PeerProcess blue("NemarPeerTwo", "blue");
    red.Command("show 100 50 300 200 ff0000");  // (100,50)-(400,250)
    ASSERT_EQ(red.ReadLine(), "shown");
    blue.Command("show 250 150 200 200 0000ff");  // (250,150)-(450,350), above red
    ASSERT_EQ(blue.ReadLine(), "shown");

    // One step of the story: change acts on the peers, then the probes check single pixels. An
    // ASSERT inside change leaves only that lambda, so the stage's probes still run after it
    // fails.
    struct Stage {
        const char* what;
        std::function<void()> change;
        std::vector<Probe> probes;
    };
    // The first probes pin the edges: a window's right and bottom are exclusive. Blue covers x 250
    // to 449, so (449,349) is its last pixel and (450,349) is already empty panel.
    const Stage kStages[] = {
        {"the later window on top",
         [] {},
         {{100, 50, kRed},
          {399, 249, kBlue},
          {300, 200, kBlue},
          {449, 349, kBlue},
          {99, 50, kBlack},
          {450, 349, kBlack},
          {700, 400, kBlack}}},
        {"red made topmost",
         [&] {
             // The rectangle stays the same and only the stacking changes. (420,300) lies right of
             // red's edge at 400, so it must stay blue.
             red.Command("show 100 50 300 200 ff0000 top");
             ASSERT_EQ(red.ReadLine(), "shown");
         },
         {{300, 200, kRed}, {399, 249, kRed}, {420, 300, kBlue}}},
        {"red hidden",
         [&] {
             // (150,100) was covered by red alone and falls back to the empty panel, while
             // (300,200) shows the blue that red had been covering.
             red.Command("hide");
             ASSERT_EQ(red.ReadLine(), "hidden");
         },
         {{150, 100, kBlack}, {300, 200, kBlue}}},
        {"blue moved",
         [&] {
             // (300,200) was blue until now and red is still hidden, so black there proves that
             // the place blue left is repainted.
             blue.Command("show 0 0 100 100 0000ff");
             ASSERT_EQ(blue.ReadLine(), "shown");
         },
         {{0, 0, kBlue}, {99, 99, kBlue}, {300, 200, kBlack}}},
        {"blue partly off the panel",
         [&] {
             // Only (0,0)-(50,60) of the window is left on the panel, as -50 + 100 = 50 and -40 +
             // 100 = 60. That makes (49,59) the last blue pixel.
             blue.Command("show -50 -40 100 100 0000ff");
             ASSERT_EQ(blue.ReadLine(), "shown");
         },
         {{0, 0, kBlue}, {49, 59, kBlue}, {50, 60, kBlack}}},
        {"blue's program died",
         [&] {
             // A dying peer sends no report, so the test waits for the process to end instead of
             // reading a line. The window was never hidden: it must vanish because its owner is
             // gone.
             blue.Command("die");
             ASSERT_TRUE(blue.WaitExit(10000));
         },
         {{0, 0, kBlack}, {50, 50, kBlack}}},
    };
    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.what);
        stage.change();
        EXPECT_TRUE(PanelShows(Root(), stage.probes));
    }
}

// The peers report client coordinates, the tap point less the window's corner: (300,200) in blue
// at (250,150) gives 50 50.
TEST_F(PanelTest, TapReachesTheWindowUnderThePointInClientCoordinates) {
    PeerProcess red("NemarPeer", "red");
    PeerProcess blue("NemarPeerTwo", "blue");
    red.Command("show 100 50 300 200 ff0000");
    ASSERT_EQ(red.ReadLine(), "shown");
    blue.Command("show 250 150 200 200 0000ff");
    ASSERT_EQ(blue.ReadLine(), "shown");

    struct Case {
        int x, y;
        PeerProcess* target;  // null: no window there
        const char* down;
    };
    // The empty-panel case comes first because nothing is read for it: both peers are read in
    // later cases, where a wrong report from it would turn up.
    const Case kCases[] = {
        {700, 400, nullptr, ""},          // the empty panel: nobody
        {120, 60, &red, "down 20 10"},    // red alone
        {300, 200, &blue, "down 50 50"},  // the overlap goes to the window on top
        {100, 50, &red, "down 0 0"},      // the corner belongs to the window
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        ProgramResult tap = RunDevicectl(Root(), {"tap", std::to_string(c.x), std::to_string(c.y)});
        ASSERT_EQ(tap.exitCode, 0) << tap.output;
        if (!c.target)
            continue;  // a stray report would show as the next case's first line
        EXPECT_EQ(c.target->ReadLine(), c.down);
        // c.down + 4 skips the word "down", so "down 20 10" becomes "up 20 10". The empty string
        // of the case without a target must not get here, as the offset would pass its end.
        EXPECT_EQ(c.target->ReadLine(), std::string("up") + (c.down + 4));
    }
    // A tap needs both coordinates; with one, devicectl must report failure.
    EXPECT_NE(RunDevicectl(Root(), {"tap", "1"}).exitCode, 0);
}

// The hold switch locks the touch screen, and a dark panel shows nothing to tap: such a touch
// reaches no window. The next touch on a lit, unlocked panel does.
TEST_F(PanelTest, TouchesReachNoWindowWhileThePanelIsDarkOrTheHoldSwitchIsOn) {
    PeerProcess red("NemarPeer", "red");
    red.Command("show 100 50 300 200 ff0000");
    ASSERT_EQ(red.ReadLine(), "shown");
    // Switches the panel through the backlight driver, as a program on the device would. The
    // control codes carry no data either way, but DeviceIoControl without an OVERLAPPED still
    // needs somewhere to put the returned byte count.
    auto backlight = [](DWORD code) {
        HANDLE driver = CreateFileW(u"BKL1:", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(driver, INVALID_HANDLE_VALUE);
        DWORD returned = 0;
        EXPECT_TRUE(DeviceIoControl(driver, code, nullptr, 0, nullptr, 0, &returned, nullptr));
        CloseHandle(driver);
    };
    auto hold = [](std::uint32_t on) {
        ASSERT_EQ(nemar::testing::ControlHardware(host::HardwareOp::SetHold, on), 0u);
    };
    // unlock must fully undo lock, since both cases share one window and the second tap of each
    // has to get through.
    struct Case {
        const char* name;
        std::function<void()> lock;
        std::function<void()> unlock;
    };
    const Case kCases[] = {
        {"panel switched off", [&] { backlight(IOCTL_BKL_OFF); }, [&] { backlight(IOCTL_BKL_ON); }},
        {"hold switch on", [&] { hold(1); }, [&] { hold(0); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.lock();
        // devicectl still succeeds when the touch is dropped, so the exit code can't show it. The
        // two taps use different points instead: this one would read "down 20 10", the next one
        // reads "down 30 20".
        ASSERT_EQ(RunDevicectl(Root(), {"tap", "120", "60"}).exitCode, 0);
        c.unlock();
        ASSERT_EQ(RunDevicectl(Root(), {"tap", "130", "70"}).exitCode, 0);
        EXPECT_EQ(red.ReadLine(), "down 30 20");  // the locked tap left nothing before it
        EXPECT_EQ(red.ReadLine(), "up 30 20");
    }
}

TEST_F(PanelTest, KeysFromThePanelGoToTheFocusWindow) {
    PeerProcess red("NemarPeer", "red");
    PeerProcess blue("NemarPeerTwo", "blue");
    red.Command("show 100 50 300 200 ff0000");
    ASSERT_EQ(red.ReadLine(), "shown");
    blue.Command("show 250 150 200 200 0000ff");  // activated last: it has the focus
    ASSERT_EQ(blue.ReadLine(), "shown");
    // Action 0 is the press and 1 the release, as the reports below show; 'A' is 65. The requests
    // go to devicehost directly, without devicectl.
    for (std::uint32_t action : {0u, 1u}) {
        host::EmptyReply reply{};
        host::PanelInputRequest key{static_cast<std::uint32_t>(host::PanelInputKind::Key), action,
                                    0, 0, 'A'};
        ASSERT_EQ(host::Call<host::Request::PanelInput>(key, &reply), 0u);
    }
    EXPECT_EQ(blue.ReadLine(), "keydown 65");
    EXPECT_EQ(blue.ReadLine(), "keyup 65");

    // Input that no touch screen or keyboard gives is refused.
    const host::PanelInputRequest kBad[] = {
        {static_cast<std::uint32_t>(host::PanelInputKind::Pointer), 3, 10, 10, 0},
        {static_cast<std::uint32_t>(host::PanelInputKind::Key), 0, 0, 0, 0x100},
        {7, 0, 0, 0, 0},
    };
    // Each request is wrong in one field: a pointer action of 3, a key code of 0x100, which is one
    // past a byte, and a kind of 7.
    for (const host::PanelInputRequest& bad : kBad) {
        host::EmptyReply reply{};
        EXPECT_EQ(host::Call<host::Request::PanelInput>(bad, &reply),
                  static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST_F(PanelTest, DevicectlListsWindowsAndRefusesABadScreenshotPath) {
    // The Korean window name checks that text outside ASCII comes through devicectl's output
    // unharmed.
    PeerProcess peer("B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4", "플레이어");
    peer.Command("show 10 20 300 200 00ff00");
    ASSERT_EQ(peer.ReadLine(), "shown");
    ProgramResult list = RunDevicectl(Root(), {"windows"});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    std::string line;
    for (std::size_t start = 0, end; start < list.output.size(); start = end + 1) {
        end = list.output.find('\n', start);
        std::string row = list.output.substr(start, end - start);
        // The handle has to open the row, so the same digits in a later column don't match.
        if (row.find("0x" + HexHandle(peer.hwnd())) == 0)
            line = row;
    }
    // The listed rectangle holds edges, not a size: 10 + 300 = 310 and 20 + 200 = 220. If no row
    // matched, line is empty and every part fails with the whole list printed.
    for (const std::string& part :
         {std::to_string(peer.pid()), std::string(" yes "), std::string("10,20,310,220"),
          std::string("B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4"), std::string("플레이어")})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in:\n" << list.output;

    ProgramResult shot = RunDevicectl(Root(), {"screenshot", Root() + "/no/such/folder/out.png"});
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
}

}  // namespace
}  // namespace nemar::user::testing
