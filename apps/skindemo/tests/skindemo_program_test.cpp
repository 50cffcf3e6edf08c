// skindemo.exe on a device, as a user meets it: the frame's corner exit (a tap in the
// bottom-left corner, then one in the bottom-right corner) ends it; a tap elsewhere between
// the two does not.
#include "demo_screen.h"

#include <nemar/testing.h>
#include <nemar/testing/posted_input.h>

#include <gtest/gtest.h>

namespace {

using nemar::testing::Eventually;

class SkinDemoProgram : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/skindemo.exe"));
    }
};

TEST_F(SkinDemoProgram, TheCornersInTurnEndIt) {
    nemar::UniqueHandle demo(StartProgram(u"\\Program Files\\NemarApp\\skindemo.exe"));
    ASSERT_TRUE(demo);
    HWND window = nullptr;
    ASSERT_TRUE(Eventually([&] {
        return (window = FindWindowW(skindemo::kWindowClass, nullptr)) != nullptr;
    }));

    nemar::testing::PostTap(window, 10, 470);
    nemar::testing::PostTap(window, 400, 240);  // not the second corner: start again
    nemar::testing::PostTap(window, 790, 470);
    EXPECT_FALSE(WaitExit(demo.get(), 500).has_value());

    nemar::testing::PostTap(window, 10, 470);
    nemar::testing::PostTap(window, 790, 470);
    EXPECT_EQ(WaitExit(demo.get()), 0u);
    EXPECT_EQ(FindWindowW(skindemo::kWindowClass, nullptr), nullptr);
}

}  // namespace
