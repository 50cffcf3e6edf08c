// The message-box library as the programs call it: loaded by name, MsgBox returning when the
// box closes by time-out, by a tap on a button, or by CloseMsgBox from another thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <atomic>
#include <string>
#include <thread>

namespace {

using MsgBoxFn = int (*)(HWND, const WCHAR*, int, int, int, int);
using CloseMsgBoxFn = int (*)();
constexpr WCHAR kBoxClass[] = u"40AAA087-F22C-4ea3-9F49-A4ED26444116";

class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string path = std::string(std::getenv("NEMAR_IMAGE_DIR")) +
                           "/Program Files/NemarApp/NM_MSGBOX.dll";
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_msgBox = reinterpret_cast<MsgBoxFn>(dlsym(m_library, "MsgBox"));
        m_closeMsgBox = reinterpret_cast<CloseMsgBoxFn>(dlsym(m_library, "CloseMsgBox"));
        ASSERT_NE(m_msgBox, nullptr);
        ASSERT_NE(m_closeMsgBox, nullptr);
    }
    void TearDown() override {
        if (m_library) dlclose(m_library);
    }

    // Waits in another thread until the box is up, then runs act on it.
    template <typename Act>
    std::thread WhenUp(Act act) {
        return std::thread([act] {
            for (int i = 0; i < 500; ++i) {
                if (HWND box = FindWindowW(kBoxClass, nullptr)) {
                    act(box);
                    return;
                }
                Sleep(10);
            }
        });
    }

    void* m_library = nullptr;
    MsgBoxFn m_msgBox = nullptr;
    CloseMsgBoxFn m_closeMsgBox = nullptr;
};

TEST_F(MsgBoxTest, TimesOutAndIsGoneAfterwards) {
    EXPECT_EQ(m_closeMsgBox(), 0);  // nothing up
    EXPECT_EQ(m_msgBox(nullptr, u"Saved.", 49, 150, 0, 0), 0);
    EXPECT_EQ(FindWindowW(kBoxClass, nullptr), nullptr);
}

TEST_F(MsgBoxTest, CloseMsgBoxFromAnotherThread) {
    std::atomic<int> closed{-1};
    CloseMsgBoxFn close = m_closeMsgBox;
    std::thread closer = WhenUp([&closed, close](HWND) { closed = close(); });
    EXPECT_EQ(m_msgBox(nullptr, u"Please wait", 48, 0, 0, 0), 0);
    closer.join();
    EXPECT_EQ(closed, 1);
}

TEST_F(MsgBoxTest, QuestionAnsweredYesOrNo) {
    struct Case {
        int x;
        int expected;
    };
    // The box is 480 wide; with two buttons Yes sits left of the middle, No right of it.
    for (Case c : {Case{150, 1}, Case{330, 0}}) {
        std::thread tapper = WhenUp([c](HWND box) {
            PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(c.x, 175));
        });
        EXPECT_EQ(m_msgBox(nullptr, u"Delete the file?", 35, 5000, 0, 0), c.expected) << c.x;
        tapper.join();
    }
}

}  // namespace
