// The audio player's window procedure before and after its controller: the USB notices it
// passes on to the shell by model, an exit request that runs the exit path only once, the open
// request that copy data makes, and the taps at the panel's top row that it drops.
#include "audio_app.h"
#include "audio_window.h"
#include "main_ctl.h"

#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nemar::testing::Received;
using nemar::testing::RecordingClass;
using tunora::AudioWndProc;
using tunora::Process;

class AudioWindowTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_shellClass.StandIn();
        m_shell = m_shellClass.Create(u"", 0, 0, 0, 10, 10);
        Process().state = new tunora::AudioAppState;
    }
    void TearDown() override {
        delete Process().state;
        // Process() keeps its fields from test to test, so a pointer left here would dangle into
        // the next one.
        Process().state = nullptr;
        // The USB test leaves its last model id, 0x2203, behind.
        Process().productId = 0;
        DestroyWindow(m_shell);
        DeviceTest::TearDown();
    }
    // What the shell has been posted so far.
    std::vector<Received> ShellHeard() {
        MSG message;
        // The null window takes the messages of every window of this thread; only their dispatch
        // brings them into the recording log.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        return m_shellClass.log().Of(WM_MAIN_COMMAND);
    }

    RecordingClass m_shellClass{kShellWindowClass};
    HWND m_shell = nullptr;
};

TEST_F(AudioWindowTest, UsbNoticesPauseTheMenuMovieExceptOnModelsThatPassThemBy) {
    struct Case {
        DWORD productId;
        WPARAM notice;
        bool exitBegun;
        LPARAM focus;  // -1: nothing reaches the shell
    };
    // On 0x2203 redraw off gives focus 1 and redraw on gives 0. The last row repeats the first
    // with the exit begun, so only that flag can account for the silence.
    const Case kCases[] = {
        {0x2203, USB_VOLUME_REDRAW_OFF, false, 1},  {0x2203, USB_VOLUME_REDRAW_ON, false, 0},
        {0x2401, USB_VOLUME_REDRAW_OFF, false, -1}, {0x2209, USB_VOLUME_REDRAW_ON, false, -1},
        {0x2503, USB_VOLUME_REDRAW_OFF, false, -1}, {0x2203, USB_VOLUME_REDRAW_OFF, true, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.productId << " " << std::dec << c.notice
                                          << " exit " << c.exitBegun);
        // Without this the single-message check would also count the notices of earlier rows.
        m_shellClass.log().Clear();
        Process().productId = c.productId;
        Process().state->exitBegun = c.exitBegun;
        AudioWndProc(m_shell, WM_USB_NOTIFY, c.notice, 0);
        const std::vector<Received> heard = ShellHeard();
        if (c.focus < 0) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        // heard[0] is read next, so a wrong count has to end the test here.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].wParam, static_cast<WPARAM>(MAIN_CMD_MENU_FOCUS));
        EXPECT_EQ(heard[0].lParam, c.focus);
    }
}

TEST_F(AudioWindowTest, TheExitPathRunsOnceForTwoExitRequests) {
    EXPECT_EQ(AudioWndProc(m_shell, WM_REQUEST_EXIT, 0, 0), 0);
    EXPECT_EQ(AudioWndProc(m_shell, WM_REQUEST_EXIT, 0, 0), 0);
    // Only the message is passed in; m_shell itself stays alive and can still record. The three
    // calls together may post one MAIN_CMD_APP_END.
    EXPECT_EQ(AudioWndProc(m_shell, WM_DESTROY, 0, 0), 0);
    const std::vector<Received> heard = ShellHeard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].wParam, static_cast<WPARAM>(MAIN_CMD_APP_END));
    EXPECT_EQ(heard[0].lParam, static_cast<LPARAM>(kProgramAudio));
}

// A controller over a window of the test's own that stands in for the player's main window.
class AudioControllerTest : public AudioWindowTest {
protected:
    void SetUp() override {
        // The base goes first so that the state exists before the controller; TearDown runs the
        // other way round.
        AudioWindowTest::SetUp();
        m_mainClass.StandIn();
        m_main = m_mainClass.Create(u"", 0, 0, 0, 800, 480);
        Process().controller = new tunora::CMainCtl;
        Process().controller->Init(m_main, nullptr);
    }
    void TearDown() override {
        delete Process().controller;
        Process().controller = nullptr;
        DestroyWindow(m_main);
        AudioWindowTest::TearDown();
    }
    std::vector<Received> MainHeard(UINT message) {
        MSG queued;
        while (PeekMessageW(&queued, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&queued);
        return m_mainClass.log().Of(message);
    }

    RecordingClass m_mainClass{u"AudioControllerTest"};
    HWND m_main = nullptr;
};

TEST_F(AudioControllerTest, CopyDataOpensAPathWithinItsBytesAndPathLength) {
    const std::u16string longPath = u"\\NAND\\Media\\" + std::u16string(300, u'a') + u".mp3";
    std::u16string unterminated = u"\\NAND\\Media\\song.mp3";
    unterminated.push_back(u'X');  // a character past the bytes sent, no terminator inside them
    struct Case {
        const char* what;
        ULONG_PTR tag;
        const std::u16string* text;
        DWORD bytes;
        std::u16string opened;  // empty: no open request
    };
    const std::u16string block = u"\\NAND\\Media\\song.mp3";
    // The unterminated path is 20 characters plus the X, and 40 bytes are announced, so a read
    // past the count would show as song.mp3X. The long path has 12 + 300 + 4 = 316 characters and
    // must arrive as its first 260.
    const Case kCases[] = {
        {"the shell's block", COPYDATA_OPEN_FILE, &block, kOpenFileBlockBytes,
         u"\\NAND\\Media\\song.mp3"},
        {"another tag", COPYDATA_OPEN_FILE + 1, &block, kOpenFileBlockBytes, u""},
        {"the bytes end before the terminator", COPYDATA_OPEN_FILE, &unterminated,
         DWORD((unterminated.size() - 1) * sizeof(WCHAR)), u"\\NAND\\Media\\song.mp3"},
        {"longer than a path", COPYDATA_OPEN_FILE, &longPath,
         DWORD((longPath.size() + 1) * sizeof(WCHAR)), longPath.substr(0, 260)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        m_mainClass.log().Clear();
        // The checks below expect exactly 0 or 1, so the count may not carry over from the row
        // before.
        Process().state->openRequest = 0;
        Process().state->requestPath.clear();
        std::u16string sent = *c.text;
        // Zeros pad the shorter texts to the block's length; max keeps the 316-character path from
        // being cut.
        sent.resize(std::max<size_t>(sent.size(), kOpenFileBlockChars));
        COPYDATASTRUCT data{c.tag, c.bytes, sent.data()};
        EXPECT_EQ(AudioWndProc(m_shell, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
        // The posted message carries just a tag; the path itself waits in requestPath.
        const std::vector<Received> posted = MainHeard(tunora::kPlayPendingFile);
        if (c.opened.empty()) {
            EXPECT_EQ(Process().state->openRequest, 0);
            EXPECT_TRUE(posted.empty());
            continue;
        }
        EXPECT_EQ(Process().state->openRequest, 1);
        EXPECT_EQ(Process().state->requestPath, c.opened);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].wParam, tunora::kPlayPendingFileTag);
    }
}

TEST_F(AudioControllerTest, TouchesOnTheTopRowReachNoHandler) {
    // The handler captures nothing, so what it records has to live in a static.
    static std::vector<UINT> s_handled;
    s_handled.clear();
    skin::CSkinEventDispatcher& dispatcher = Process().controller->Dispatcher();
    for (UINT message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP})
        dispatcher.RegisterHandler(
            nullptr, message,
            [](WPARAM, LPARAM lParam, int, void*, void*, void*, void*) {
                s_handled.push_back(UINT(HIWORD(lParam)));
            },
            1);
    // The page must be active before a touch is sent. The y 1 calls below prove the handlers live,
    // so silence at y 0 means a drop and not a missing handler.
    Process().controller->Skin().SetCurrentPage(1);
    dispatcher.ActivatePage();
    for (UINT message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}) {
        SCOPED_TRACE(message);
        s_handled.clear();
        // Both calls return 0, so only the handler's record tells a dropped touch from a delivered
        // one.
        EXPECT_EQ(AudioWndProc(m_main, message, 0, MAKELPARAM(300, 0)), 0);
        EXPECT_TRUE(s_handled.empty()) << "y 0 is the panel's noise";
        EXPECT_EQ(AudioWndProc(m_main, message, 0, MAKELPARAM(300, 1)), 0);
        EXPECT_EQ(s_handled, std::vector<UINT>{1}) << "y 1 is a touch";
    }
}

}  // namespace
