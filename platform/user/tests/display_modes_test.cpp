// The display modes the shell switches between for TV-out.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Checks the list of display modes by index, then switching between them and reading the current
// one back. Modes are taken from the enumeration and handed to the change call, so the tests rely
// on the order of the list: index 0 is 800x480 and index 2 is 720x576. A CDS_TEST call is checked
// as a query that answers through the caller's structure.
TEST(DisplayModes, ThreeModesThenTheEnd) {
    const DWORD kSizes[][2] = {{800, 480}, {720, 480}, {720, 576}};
    DEVMODEW mode{};
    for (DWORD i = 0; i < 3; ++i) {
        ASSERT_TRUE(EnumDisplaySettingsW(nullptr, i, &mode));
        EXPECT_EQ(mode.dmSize, 192);
        EXPECT_EQ(mode.dmPelsWidth, kSizes[i][0]);
        EXPECT_EQ(mode.dmPelsHeight, kSizes[i][1]);
        EXPECT_EQ(mode.dmBitsPerPel, 16u);
    }
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 3, &mode));
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 9, &mode));
    EXPECT_FALSE(EnumDisplaySettingsW(u"\\\\.\\DISPLAY2", 0, &mode));
}

TEST(DisplayModes, ChangingToAnEnumeratedModeMakesItCurrent) {
    DEVMODEW mode{};
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, 2, &mode));
    EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    DEVMODEW current{};
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsHeight, 576u);

    // 1024x576 matches none of the three modes, so the change must be refused.
    mode.dmPelsWidth = 1024;
    EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr),
              DISP_CHANGE_BADMODE);
    // Going back to mode 0 also keeps the 576-line mode from outlasting this test.
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, 0, &mode));
    EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsWidth, 800u);
}

TEST(DisplayModes, OrientationTestReportsUpright) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_DISPLAYORIENTATION;
    // 77 is no valid orientation, so finding DMDO_0 afterwards proves that the call wrote the
    // field.
    mode.dmDisplayOrientation = 77;
    EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_TEST, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mode.dmDisplayOrientation, static_cast<DWORD>(DMDO_0));
}

}  // namespace
