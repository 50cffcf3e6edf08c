// Dispatch through a message table: a row's handler answers its message (a fixed answer too),
// a handler that returns nothing and a message without a row go to DefWindowProcW, the first
// row wins.
#include "device/frame_message_table.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using frame::MessageResult;
using frame::MessageRoute;

constexpr WCHAR kClass[] = u"FrameTestTableWindow";
constexpr UINT kAnswered = WM_APP + 1;

int g_settextSeen = 0;

const MessageRoute kRoutes[] = {
    {kAnswered, [](HWND, WPARAM wParam, LPARAM) -> MessageResult { return wParam * 2; }},
    // Looks at the text and leaves the message to DefWindowProcW, which stores it.
    {WM_SETTEXT,
     [](HWND, WPARAM, LPARAM) -> MessageResult { return ++g_settextSeen, std::nullopt; }},
    {kAnswered, frame::Answer<-1>},  // never reached
    {WM_ERASEBKGND, frame::Answer<7>},
};

TEST(MessageTable, RowsAnswerTheirMessagesAndTheRestGoesToDefWindowProc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = frame::TableProc<kRoutes>;
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, kClass, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    g_settextSeen = 0;

    EXPECT_EQ(SendMessageW(window, kAnswered, 21, 0), 42);
    EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, 0, 0), 7);
    EXPECT_TRUE(SetWindowTextW(window, u"table"));
    EXPECT_EQ(g_settextSeen, 1);
    // No row for WM_GETTEXTLENGTH: DefWindowProcW answers, from the text it stored.
    EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(SendMessageW(window, WM_APP + 99, 0, 0), 0);
    DestroyWindow(window);
}

}  // namespace
