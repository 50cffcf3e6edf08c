// The message loop: its hook sees each message before the window does and can keep it from
// the window; a modeless dialog's keys go to IsDialogMessageW; WM_QUIT's code is the result.
#include "device/frame_message_loop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both tests fill the thread's queue before the loop runs: they post messages to a hidden window,
// then a quit, and RunMessageLoop drains the queue on the same thread. The window procedure writes
// its log lines through g_log, which points at the fixture's m_log. The first test's hook writes
// to that same vector, so one comparison checks both who saw a message and in which order.
constexpr WCHAR kClass[] = u"FrameTestLoopWindow";
constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kKept = WM_APP + 2;  // the hook handles it: the window never sees it
constexpr UINT kLast = WM_APP + 3;

std::vector<std::string>* g_log = nullptr;

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // The filter drops the messages that creating and destroying the window send, so the expected
    // logs hold only what a test caused.
    if (g_log && (message >= WM_APP || message == WM_KEYDOWN || message == WM_COMMAND))
        g_log->push_back("window " + std::to_string(message) + " " + std::to_string(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &m_log;
        WNDCLASSW wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = kClass;
        RegisterClassW(&wc);  // kept from an earlier test of this process
        m_window = CreateWindowExW(0, kClass, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(m_window);
        g_log = nullptr;
    }

    std::vector<std::string> m_log;
    HWND m_window = nullptr;
};

TEST_F(MessageLoopTest, TheHookSeesEachMessageFirstAndKeepsWhatItHandles) {
    PostMessageW(m_window, kFirst, 1, 0);
    PostMessageW(m_window, kKept, 2, 0);
    PostMessageW(m_window, kLast, 3, 0);
    // WM_QUIT is handed out only once the posted messages are gone, so all three are handled
    // before the loop ends with 7.
    PostQuitMessage(7);
    frame::LoopHooks hooks;
    hooks.preTranslate = [&](MSG& msg) {
        if (msg.message >= WM_APP)
            m_log.push_back("hook " + std::to_string(msg.message) + " " +
                            std::to_string(msg.wParam));
        // True keeps the message from the window, so kKept leaves a hook line but no window line.
        return msg.message == kKept;
    };
    EXPECT_EQ(frame::RunMessageLoop(hooks), 7);
    const std::vector<std::string> expected = {
        "hook " + std::to_string(kFirst) + " 1",  "window " + std::to_string(kFirst) + " 1",
        "hook " + std::to_string(kKept) + " 2",   "hook " + std::to_string(kLast) + " 3",
        "window " + std::to_string(kLast) + " 3",
    };
    EXPECT_EQ(m_log, expected);
}

TEST_F(MessageLoopTest, AModelessDialogsEscapeBecomesItsCancelCommand) {
    const std::string keyDown =
        "window " + std::to_string(WM_KEYDOWN) + " " + std::to_string(VK_ESCAPE);
    const std::string cancel =
        "window " + std::to_string(WM_COMMAND) + " " + std::to_string(IDCANCEL);
    struct Case {
        bool dialogHook;
        std::vector<std::string> seen;
    };
    const Case kCases[] = {
        {true, {cancel}},
        {false, {keyDown}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dialogHook);
        // Both rows share m_log, so the first row's lines must go before the second is compared.
        m_log.clear();
        PostMessageW(m_window, WM_KEYDOWN, VK_ESCAPE, 0);
        PostQuitMessage(0);
        frame::LoopHooks hooks;
        // IsDialogMessageW accepts a window that is no real dialog. It turns Escape into
        // WM_COMMAND with IDCANCEL, so the key itself is not logged; with null the WM_KEYDOWN
        // arrives unchanged.
        hooks.dialog = c.dialogHook ? m_window : nullptr;
        EXPECT_EQ(frame::RunMessageLoop(hooks), 0);
        EXPECT_EQ(m_log, c.seen);
    }
}

}  // namespace
