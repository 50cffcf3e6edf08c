// The message box on a test device, answered by taps on the panel as a user answers it: the
// touch goes through devicehost to the box's window, whose buttons lie where it draws them.
#include <nemar/testing.h>
#include <nemar/testing/devicectl.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using MsgBoxFn = int (*)(HWND, const WCHAR*, int, int, int, int);
constexpr WCHAR kBoxClass[] = u"40AAA087-F22C-4ea3-9F49-A4ED26444116";
constexpr int kUnanswered = -2;

class MsgBoxOnPanel : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_MSGBOX.dll"));
        m_library = LoadLibraryW(u"\\Program Files\\NemarApp\\NM_MSGBOX.dll");
        ASSERT_NE(m_library, nullptr);
        // Through the generic function pointer: no incompatible-cast warning from FARPROC.
        m_msgBox = reinterpret_cast<MsgBoxFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_library, "MsgBox")));
        ASSERT_NE(m_msgBox, nullptr);
    }
    void TearDown() override {
        if (m_library)
            FreeLibrary(m_library);
        DeviceTest::TearDown();
    }

    int Tap(int x, int y) const {
        return nemar::testing::RunDevicectl(Root(), {"tap", std::to_string(x), std::to_string(y)})
            .exitCode;
    }

    HMODULE m_library = nullptr;
    MsgBoxFn m_msgBox = nullptr;
};

TEST_F(MsgBoxOnPanel, ATapOnAButtonAnswersTheBox) {
    struct Case {
        const char* what;
        int type;
        int x, y;  // on the panel; the 480 x 220 box lies at (160, 130)
        int expected;
    };
    const Case kCases[] = {
        {"OK of a notice, in the middle", 48, 400, 305, 1},
        {"OK of OK and Cancel, left of the middle", 49, 315, 305, 1},
        {"Cancel of OK and Cancel, right of the middle", 49, 485, 305, 0},
        {"No of Yes and No", 35, 485, 305, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> result{kUnanswered};
        MsgBoxFn msgBox = m_msgBox;
        // The box runs its own loop on a thread of its own, as in the program that shows it.
        std::thread shower([&result, msgBox, type = c.type] {
            result = msgBox(nullptr, u"The program could not be found.", type, 0, 0, 0);
        });
        HWND box = nullptr;
        ASSERT_TRUE(nemar::testing::Eventually([&] {
            box = FindWindowW(kBoxClass, nullptr);
            return box && IsWindowVisible(box);
        }));
        EXPECT_EQ(Tap(c.x, c.y), 0);
        bool answered = nemar::testing::Eventually([&] { return result != kUnanswered; });
        if (!answered)
            PostMessageW(box, WM_CLOSE, 0, 0);
        shower.join();
        EXPECT_TRUE(answered);
        EXPECT_EQ(result, answered ? c.expected : kUnanswered);
    }
}

}  // namespace
