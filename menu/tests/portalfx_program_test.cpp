// portalfx.exe as the shell starts it: one menu per device, and a WM_DESTROY from the shell
// ends it.
#include "menu_messages.h"
#include "menu_test_device.h"

namespace menutest {
namespace {

using nemar::testing::Eventually;

class MenuProgram : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/portalfx.exe"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_TASKBAR.dll"));
    }

    static HWND WaitForMenu() {
        HWND menu = nullptr;
        Eventually([&] { return (menu = FindWindowW(nullptr, kMenuWindowName)) != nullptr; });
        return menu;
    }
};

TEST_F(MenuProgram, ASecondStartActivatesTheFirstThroughTheShellAndEnds) {
    nemar::UniqueHandle first(StartProgram(u"\\Program Files\\NemarApp\\portalfx.exe"));
    ASSERT_TRUE(first);
    HWND menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);

    nemar::UniqueHandle second(StartProgram(u"\\Program Files\\NemarApp\\portalfx.exe"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(WaitExit(second.get()).has_value());
    EXPECT_TRUE(Eventually([&] { return ShellReceived(WM_ACTIVATE_INSTANCE).size() == 1; }));
    EXPECT_EQ(FindWindowW(nullptr, kMenuWindowName), menu);
    EXPECT_FALSE(WaitExit(first.get(), 0).has_value());  // the first menu runs on

    // The shell closes the menu with a posted WM_DESTROY.
    PostMessageW(menu, WM_DESTROY, 0, 0);
    EXPECT_TRUE(WaitExit(first.get()).has_value());
    EXPECT_EQ(FindWindowW(nullptr, kMenuWindowName), nullptr);
}

}  // namespace
}  // namespace menutest
