// MessageBoxW: the buttons each type offers, what keys and clicks answer, the owner kept from
// input while the box is up, and the box sized around its text.
#include <windows.h>

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

// MessageBoxW blocks its caller, so each test shows the box on the test thread and drives it from
// a helper thread. ShowAndAnswer ties the two together: it waits for a visible dialog captioned
// kCaption, hands that window to a callback, and returns the button id once both sides are done.
// Key and Click build the simple callbacks; tests that must inspect the box pass their own lambda,
// which has to finish by posting something that closes it. The box is found by class and caption
// alone, so show one at a time.
constexpr WCHAR kCaption[] = u"box under test";

HWND FindBox() { return FindWindowW(u"Dialog", kCaption); }

// Shows a box on this thread while `answer` acts on it from another, once it is up.
int ShowAndAnswer(HWND owner, const std::u16string& text, UINT type,
                  const std::function<void(HWND)>& answer) {
    // Started before MessageBoxW, which does not return until the box is answered.
    std::thread other([&] {
        HWND box = nullptr;
        if (nemar::testing::Eventually([&] { return (box = FindBox()) && IsWindowVisible(box); }))
            answer(box);
    });
    int result = MessageBoxW(owner, text.c_str(), kCaption, type);
    // After the join, the caller can read what the callback wrote to its locals without a lock.
    other.join();
    return result;
}

std::function<void(HWND)> Key(WPARAM key) {
    // The key is captured by value because the returned function outlives this call.
    return [key](HWND box) { PostMessageW(box, WM_KEYDOWN, key, 0); };
}

std::function<void(HWND)> Click(int id) {
    return [id](HWND box) { PostMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0); };
}

TEST(MessageBoxes, ButtonsAndAnswers) {
    struct Case {
        const char* what;
        UINT type;
        std::function<void(HWND)> answer;
        int expected;
    };
    const Case kCases[] = {
        {"Enter on OK", MB_OK, Key(VK_RETURN), IDOK},
        {"Escape on a box with only OK", MB_OK | MB_ICONHAND, Key(VK_ESCAPE), IDOK},
        {"Enter takes the first button", MB_OKCANCEL, Key(VK_RETURN), IDOK},
        {"Enter takes the second default button", MB_OKCANCEL | MB_DEFBUTTON2, Key(VK_RETURN),
         IDCANCEL},
        {"Escape cancels", MB_OKCANCEL | MB_ICONQUESTION, Key(VK_ESCAPE), IDCANCEL},
        {"closing cancels", MB_OKCANCEL, [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); },
         IDCANCEL},
        {"clicking No", MB_YESNO, Click(IDNO), IDNO},
        {"clicking Retry", MB_RETRYCANCEL | MB_TOPMOST | MB_SETFOREGROUND, Click(IDRETRY),
         IDRETRY},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShowAndAnswer(nullptr, u"Question?", c.type, c.answer), c.expected);
        // A box left up here could be found by the next case and receive its answer.
        EXPECT_EQ(FindBox(), nullptr);
    }
}

TEST(MessageBoxes, EscapeDoesNotAnswerAYesNoBox) {
    std::atomic<bool> stillUp{false};
    // The Escape must leave the box open: had it closed the box, the result would not come from
    // the Yes click.
    EXPECT_EQ(ShowAndAnswer(nullptr, u"Sure?", MB_YESNO,
                            [&](HWND box) {
                                PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
                                // The box answers the Escape before the click that follows.
                                PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
                                // Records that the callback ran to its end; the IDYES result is
                                // what shows the Escape was ignored.
                                stillUp = true;
                            }),
              IDYES);
    EXPECT_TRUE(stillUp);
}

TEST(MessageBoxes, OwnerIsDisabledWhileTheBoxIsUp) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = u"MessageBoxOwner";
    RegisterClassW(&cls);
    HWND owner = CreateWindowExW(0, cls.lpszClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    // Starts true, so the check below fails if the callback never ran.
    bool enabledDuring = true;
    EXPECT_EQ(ShowAndAnswer(owner, u"Busy", MB_OK,
                            [&](HWND box) {
                                // Read before Enter is posted, since answering the box enables the
                                // owner again.
                                enabledDuring = IsWindowEnabled(owner);
                                PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
                            }),
              IDOK);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The desktop window as owner is allowed and is left as it was.
    const BOOL desktopBefore = IsWindowEnabled(GetDesktopWindow());
    EXPECT_EQ(ShowAndAnswer(GetDesktopWindow(), u"String Dll does not exist!!", MB_OK, Key(VK_RETURN)),
              IDOK);
    // Compared with the earlier reading rather than with TRUE, so the desktop's initial state does
    // not matter.
    EXPECT_EQ(IsWindowEnabled(GetDesktopWindow()), desktopBefore);
    DestroyWindow(owner);
}

TEST(MessageBoxes, SizedAroundItsTextAndCentred) {
    RECT small{}, large{};
    ShowAndAnswer(nullptr, u"Short", MB_OK, [&](HWND box) {
        GetWindowRect(box, &small);
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    });
    // Two unbroken runs of 400 letters leave a single space to wrap at.
    const std::u16string longText(400, u'w');
    ShowAndAnswer(nullptr, longText + u" " + longText, MB_OKCANCEL, [&](HWND box) {
        GetWindowRect(box, &large);
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_GT(large.right - large.left, small.right - small.left);
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top);
    // Never wider than the screen, and centred on it.
    EXPECT_LE(large.right - large.left, GetSystemMetrics(SM_CXSCREEN));
    // Integer halving can lose a pixel: edges 461 and 562 give 511 where a 1024 wide screen gives
    // 512.
    EXPECT_NEAR((small.left + small.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((small.top + small.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

}  // namespace
