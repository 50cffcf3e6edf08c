// Messages between programs on one device: finding each other by class and name, posts, sends
// with answers, WM_COPYDATA, WM_SETTEXT and WM_GETTEXT copies, registered broadcasts, sends both
// ways at once, and programs that die.
#include "user_test_support.h"

#include <nemar/testing.h>
#include <nemar/testing/window_peer.h>

namespace nemar::user::testing {
namespace {

using nemar::testing::HexHandle;
using nemar::testing::PeerProcess;
using CrossProcessMessages = nemar::testing::DeviceTest;

constexpr UINT kPost = WM_USER + 1;
constexpr UINT kSend = WM_USER + 2;
constexpr UINT kSendBack = WM_USER + 3;
constexpr UINT kDie = WM_USER + 4;

TEST_F(CrossProcessMessages, ProgramsFindEachOtherByClassAndName) {
    PeerProcess shell("E3C34CF2-FAFC-4769-A619-02D3C3B6C053", "shell");
    PeerProcess player("B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4", "플레이어");
    ASSERT_TRUE(shell.hwnd());
    ASSERT_TRUE(player.hwnd());
    struct Case {
        const char16_t* className;
        const char16_t* name;
        HWND expected;
    };
    const Case kCases[] = {
        {u"E3C34CF2-FAFC-4769-A619-02D3C3B6C053", nullptr, shell.hwnd()},
        {u"e3c34cf2-fafc-4769-a619-02d3c3b6c053", nullptr, shell.hwnd()},  // any case
        {nullptr, u"플레이어", player.hwnd()},
        {u"B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4", u"플레이어", player.hwnd()},
        {u"B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4", u"shell", nullptr},
        {u"HHTaskBar", nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << (c.className ? "class" : "") << (c.name ? " name" : ""));
        EXPECT_EQ(FindWindowW(c.className, c.name), c.expected);
    }
    // And from one program to the other.
    shell.Command("find B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4 -");
    EXPECT_EQ(shell.ReadLine(), "found " + HexHandle(player.hwnd()));

    DWORD pid = 0;
    EXPECT_NE(GetWindowThreadProcessId(player.hwnd(), &pid), 0u);
    EXPECT_EQ(pid, static_cast<DWORD>(player.pid()));
    WCHAR text[16];
    EXPECT_EQ(GetWindowTextW(player.hwnd(), text, 16), 4);
    EXPECT_EQ(std::u16string(text), u"플레이어");
    EXPECT_EQ(GetClassNameW(shell.hwnd(), text, 9), 8);
    EXPECT_EQ(std::u16string(text), u"E3C34CF2");
    EXPECT_TRUE(IsWindow(shell.hwnd()));
    EXPECT_FALSE(IsWindowVisible(shell.hwnd()));  // hidden 0x0 windows still take messages
}

TEST_F(CrossProcessMessages, PostAndSendWithAnAnswer) {
    PeerProcess peer("NemarPeer", "peer");
    ASSERT_TRUE(PostMessageW(peer.hwnd(), kPost, 7, -3));
    EXPECT_EQ(peer.ReadLine(), "post 7 -3");
    EXPECT_EQ(SendMessageW(peer.hwnd(), kSend, 20, 0), 41);
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(peer.hwnd(), kSend, 5, 0, SMTO_NORMAL, 5000, &result));
    EXPECT_EQ(result, 11u);
    SendNotifyMessageW(peer.hwnd(), kPost, 1, 2);  // handled as a send, nobody waits
    EXPECT_EQ(peer.ReadLine(), "post 1 2");
}

// When the active window goes, hidden or destroyed, the activation passes to the window below
// it even when that belongs to another program (a message box of the shell closing over the
// menu gives the menu back its activation); a tool window above it is passed over.
TEST_F(CrossProcessMessages, ActivationPassesToAnotherProgramsWindowWhenTheActiveOneGoes) {
    PeerProcess peer("NemarPeer", "below");
    peer.Command("show 0 0 100 100 FF0000");
    ASSERT_EQ(peer.ReadLine(), "shown");
    // The peer activating its window sends this thread WM_ACTIVATE and WM_KILLFOCUS: the waits
    // answer them, as a program's message loop would. Its activation ends with the focus.
    auto peerHasTheFocus = [&] {
        return nemar::testing::Eventually([&] {
            PumpMessages();
            return GetActiveWindow() == peer.hwnd() && GetFocus() == peer.hwnd();
        });
    };
    ASSERT_TRUE(peerHasTheFocus());

    RecordingClass cls(u"ActivationAbove");
    HWND tool = cls.Create(u"tool", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, 0,
                           WS_EX_TOOLWINDOW);
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        HWND mine = cls.Create(u"mine", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
        ASSERT_TRUE(SetForegroundWindow(mine));
        ASSERT_EQ(GetActiveWindow(), mine);
        if (destroy)
            DestroyWindow(mine);
        else
            ShowWindow(mine, SW_HIDE);
        EXPECT_TRUE(peerHasTheFocus());
        if (!destroy)
            DestroyWindow(mine);
    }
    // With nothing left that can take it, nothing is active.
    ASSERT_TRUE(SetForegroundWindow(tool));
    peer.Command("hide");
    ASSERT_EQ(peer.ReadLine(), "hidden");
    DestroyWindow(tool);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// A program taking the activation does not wait for the program that loses it: that one may be
// busy, or waiting on the first. It hears of the loss once it looks at its messages again.
TEST_F(CrossProcessMessages, TakingTheActivationDoesNotWaitForTheProgramThatLosesIt) {
    RecordingClass cls(u"ActivationLoser", 0, true);
    HWND mine = cls.Create(u"mine", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    ASSERT_TRUE(SetForegroundWindow(mine));
    ASSERT_EQ(GetFocus(), mine);
    PumpMessages();
    cls.log().Clear();

    PeerProcess peer("NemarPeer", "taker");
    peer.Command("show 0 0 100 100 00FF00");  // this thread answers nothing meanwhile
    ASSERT_EQ(peer.ReadLine(), "shown");
    EXPECT_EQ(GetActiveWindow(), peer.hwnd());
    auto heard = [&](UINT message) {
        std::vector<UINT> got = cls.log().Messages(mine);
        return std::find(got.begin(), got.end(), message) != got.end();
    };
    EXPECT_TRUE(nemar::testing::Eventually([&] {
        PumpMessages();
        return heard(WM_ACTIVATE) && heard(WM_KILLFOCUS);
    }));
    DestroyWindow(mine);
}

// A program that ends without destroying its active window gives the activation up the same way.
TEST_F(CrossProcessMessages, ActivationPassesOnWhenTheActiveProgramDies) {
    PeerProcess below("NemarPeer", "below");
    below.Command("show 0 0 100 100 FF0000");
    ASSERT_EQ(below.ReadLine(), "shown");
    PeerProcess above("NemarPeer", "above");
    above.Command("show 0 0 50 50 00FF00");
    ASSERT_EQ(above.ReadLine(), "shown");
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        PumpMessages();
        return GetActiveWindow() == above.hwnd() && GetFocus() == above.hwnd();
    }));
    above.Command("die");
    EXPECT_TRUE(nemar::testing::Eventually([&] {
        PumpMessages();
        return GetActiveWindow() == below.hwnd();
    }));
}

TEST_F(CrossProcessMessages, CopyDataCarriesAWidePath) {
    PeerProcess peer("NemarPeer", "peer");
    // The shell's open-file request: dwData 6634, a zero-filled 260-character path.
    WCHAR path[260] = {};
    const std::u16string name = u"\\NAND\\Media\\音楽\\Ñandú 01.mp3";
    std::copy(name.begin(), name.end(), path);
    COPYDATASTRUCT cds{6634, sizeof path, path};
    EXPECT_EQ(SendMessageW(peer.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 1);
    EXPECT_EQ(peer.ReadLine(), "copydata 6634 520 \\NAND\\Media\\音楽\\Ñandú 01.mp3");

    // A payload filled to the last byte still reads as a terminated string at the receiver.
    WCHAR full[4] = {u'a', u'b', u'c', u'd'};
    COPYDATASTRUCT exact{1, sizeof full, full};
    SendMessageW(peer.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&exact));
    EXPECT_EQ(peer.ReadLine(), "copydata 1 8 abcd");
}

TEST_F(CrossProcessMessages, WindowTextTravelsBothWays) {
    PeerProcess peer("NemarPeer", "before");
    ASSERT_TRUE(SetWindowTextW(peer.hwnd(), u"Calculator"));
    EXPECT_EQ(peer.ReadLine(), "settext Calculator");
    EXPECT_EQ(FindWindowW(nullptr, u"Calculator"), peer.hwnd());
    EXPECT_EQ(FindWindowW(nullptr, u"before"), nullptr);
    // WM_GETTEXT sent as a message fills the caller's buffer, truncated and terminated.
    WCHAR text[5] = {u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(SendMessageW(peer.hwnd(), WM_GETTEXT, 5, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_EQ(std::u16string(text), u"Calc");
}

TEST_F(CrossProcessMessages, RegisteredBroadcastReachesEveryProgram) {
    PeerProcess first("NemarPeer", "first");
    PeerProcess second("NemarPeerTwo", "second");
    UINT message = RegisterWindowMessageW(u"NEMAR_TEST_BROADCAST");
    ASSERT_GE(message, 0xC000u);
    RecordingClass cls(u"NemarTestSide");
    HWND mine = cls.Create(u"mine", WS_POPUP, 0, 0, 0, 0);
    ASSERT_TRUE(mine);

    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, message, 5, 6));
    EXPECT_EQ(first.ReadLine(), "broadcast 5 6");
    EXPECT_EQ(second.ReadLine(), "broadcast 5 6");
    PumpMessages();
    auto got = cls.log().Messages(mine);
    EXPECT_EQ(std::count(got.begin(), got.end(), message), 1);

    // From one program: the other and this one get it, and so does the sender itself.
    first.Command("broadcast 8 9");
    EXPECT_EQ(first.ReadLine(), "broadcasted");
    EXPECT_EQ(first.ReadLine(), "broadcast 8 9");
    EXPECT_EQ(second.ReadLine(), "broadcast 8 9");
    MSG msg;
    ASSERT_TRUE(WaitForMessage(mine, message, nemar::testing::kLongWaitMs, &msg));
    EXPECT_EQ(msg.wParam, 8u);
    EXPECT_EQ(msg.lParam, 9);
    DestroyWindow(mine);
}

// A sends to B; while A waits, B sends back to A, which answers from inside its wait.
TEST_F(CrossProcessMessages, NestedSendBackDoesNotDeadlock) {
    PeerProcess a("NemarPeer", "a");
    PeerProcess b("NemarPeerTwo", "b");
    a.Command("send " + HexHandle(b.hwnd()) + " " + std::to_string(kSendBack) + " " +
              std::to_string(reinterpret_cast<std::uintptr_t>(a.hwnd())) + " 10");
    EXPECT_EQ(a.ReadLine(), "result 1021");  // b: a answers 10 * 2 + 1, plus 1000
}

TEST_F(CrossProcessMessages, TwoProgramsSendingToEachOtherAtOnceBothFinish) {
    PeerProcess a("NemarPeer", "a");
    PeerProcess b("NemarPeerTwo", "b");
    a.Command("sendloop " + HexHandle(b.hwnd()) + " 300");
    b.Command("sendloop " + HexHandle(a.hwnd()) + " 300");
    EXPECT_EQ(a.ReadLine(), "loopdone 300");
    EXPECT_EQ(b.ReadLine(), "loopdone 300");
}

TEST_F(CrossProcessMessages, SendsToAProgramThatDiedReturnZero) {
    struct Case {
        const char* what;
        bool dieInsideTheSend;
    };
    const Case kCases[] = {{"died before the send", false}, {"dies while handling it", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        PeerProcess peer("NemarPeer", "mortal");
        HWND hwnd = peer.hwnd();
        EXPECT_EQ(SendMessageW(hwnd, kSend, 1, 0), 3);  // known and connected beforehand
        if (c.dieInsideTheSend) {
            EXPECT_EQ(SendMessageW(hwnd, kDie, 0, 0), 0);
        } else {
            peer.Command("die");
            ASSERT_TRUE(peer.WaitExit(10000));
            EXPECT_EQ(SendMessageW(hwnd, kSend, 1, 0), 0);
        }
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        ASSERT_TRUE(peer.WaitExit(10000));
        // devicehost forgets the dead program's windows.
        EXPECT_TRUE(Eventually([&] { return !IsWindow(hwnd); }));
        EXPECT_FALSE(PostMessageW(hwnd, kPost, 0, 0));
    }
}

TEST_F(CrossProcessMessages, RemoteWindowsAreDestroyedAndTimedByTheirOwner) {
    PeerProcess peer("NemarPeer", "victim");
    HWND hwnd = peer.hwnd();
    // Another program's window: set and kill its timer, move it, then close it.
    EXPECT_NE(SetTimer(hwnd, 1, 1000, nullptr), 0u);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 0, 454, 800, 26, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT rect{};
    EXPECT_TRUE(GetWindowRect(hwnd, &rect));
    EXPECT_EQ(rect.top, 454);
    EXPECT_EQ(rect.right, 800);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(FindWindowW(nullptr, u"victim"), nullptr);
}

}  // namespace
}  // namespace nemar::user::testing
