// A booted device whose menu is in front when the test begins (folder: platform/testing), and
// the panel commands the tests of the programs the menu starts drive it with.
#pragma once

#include <nemar/testing/booted_device_test.h>
#include <nemar/testing/eventually.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nemar::testing {

class MenuBootedTest : public BootedDeviceTest {
protected:
    // The menu's window is found by its name (the program's messages header holds it).
    explicit MenuBootedTest(const WCHAR* menuWindowName) : m_menuName(menuWindowName) {}
    // The same on another model's root (Options::model).
    MenuBootedTest(const WCHAR* menuWindowName, Options options)
        : BootedDeviceTest(std::move(options)), m_menuName(menuWindowName) {}

    void SetUp() override {
        BootedDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        constexpr DWORD kBootMs = 30'000;
        const WCHAR* name = m_menuName;
        ASSERT_TRUE(Eventually(
            [name] {
                HWND menu = FindWindowW(nullptr, name);
                return menu && IsWindowVisible(menu) && GetForegroundWindow() == menu;
            },
            kBootMs))
            << Ctl({"log"});
    }

    // devicectl's output (empty when it succeeded quietly).
    std::string Ctl(const std::vector<std::string>& arguments) const {
        return Devicectl(arguments).output;
    }
    void Tap(int x, int y) const {
        EXPECT_EQ(Ctl({"tap", std::to_string(x), std::to_string(y)}), "");
    }

private:
    const WCHAR* m_menuName;
};

}  // namespace nemar::testing
