// setdesk as a program on a test device: a start with another command line than "/HIDE" opens
// the window, a second start only brings the first to the front, and WM_DESTROY (the shell's
// close command) ends it cleanly however often it comes.
#include "settings_ids.h"

#include "device/program_messages.h"

#include <nemar/testing.h>

#include <windows.h>

namespace {

constexpr char16_t kProgram[] = u"\\Program Files\\NemarApp\\setdesk.exe";

class SetdeskE2e : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        for (const char* file :
             {"Windows/libnemar_platform.so", "Program Files/NemarApp/setdesk.exe",
              "Program Files/NemarApp/NM_RSCENG.dll", "Program Files/NemarApp/NM_MSGBOX.dll",
              "Program Files/NemarApp/NM_TASKBAR.dll"})
            ASSERT_TRUE(InstallFromImage(file)) << file;
    }
    static HWND SettingsWindow() { return FindWindowW(kSettingsWindowClass, nullptr); }
};

TEST_F(SetdeskE2e, ASecondStartBringsTheFirstForwardAndDestroyEndsItOnce) {
    nemar::UniqueHandle first(StartProgram(kProgram, u"/HIDE x"));
    ASSERT_TRUE(first);
    HWND window = nullptr;
    ASSERT_TRUE(nemar::testing::Eventually([&] { return (window = SettingsWindow()) != nullptr; }));

    nemar::UniqueHandle second(StartProgram(kProgram));
    ASSERT_TRUE(second);
    EXPECT_EQ(WaitExit(second.get()), 0u);
    EXPECT_EQ(SettingsWindow(), window);

    // The shell closes setdesk with WM_DESTROY; a second one finds nothing left to free.
    PostMessageW(window, WM_DESTROY, 0, 0);
    PostMessageW(window, WM_DESTROY, 0, 0);
    EXPECT_EQ(WaitExit(first.get()), 0u);
}

}  // namespace
