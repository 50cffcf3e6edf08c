// hubcore's pop-ups on a running device: the volume key pressed through devicectl shows the
// volume pop-up above everything, with the raised level on its bar, and it goes by itself.
#include "shell_test_device.h"

#include "device/registry_helpers.h"
#include "popups/volume_popup_layout.h"

#include <nemar/testing/devicectl.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/posted_input.h>

#include <gtest/gtest.h>

namespace {

using nemar::testing::Eventually;
using nemar::testing::PanelShows;
using nemar::testing::Pen;
using nemar::testing::PostPen;
using nemar::testing::RunDevicectl;

constexpr WCHAR kVolumeClass[] = u"21804C29-40E1-4358-9D60-6C3CFFA34811";
constexpr WCHAR kVolumeName[] = u"SysVolWnd";
// The pop-up's window sits at (219, 149) on the panel.
constexpr int kVolumeLeft = 219;
constexpr int kVolumeTop = 149;
// A point of the pop-up (window coordinates) with no button and no slider under it.
constexpr POINT kBlankPoint = {10, 140};

class PopupsE2e : public shelltest::ShellDevice {};

TEST_F(PopupsE2e, VolumeKeyShowsTheVolumePopupWithTheRaisedLevel) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", u"Speaker Volume", 20);
    ASSERT_NE(StartShell(), nullptr);
    HWND popup = WaitForWindow(kVolumeClass, kVolumeName);
    ASSERT_NE(popup, nullptr);
    // The pop-up is made visible and hidden at once; the lookup can land in between.
    ASSERT_TRUE(WaitForVisible(popup, false));

    auto key = RunDevicectl(Root(), {"key", "volup"});
    ASSERT_EQ(key.exitCode, 0) << key.output;
    ASSERT_TRUE(WaitForVisible(popup));
    // A finger held on the pop-up keeps it up until it lifts, however long the screenshots
    // below take.
    ASSERT_EQ(volume_layout::ButtonAt(kBlankPoint), volume_layout::kNoButton);
    ASSERT_FALSE(volume_layout::InSliderArea(kBlankPoint));
    PostPen(popup, Pen::Down, kBlankPoint.x, kBlankPoint.y);
    ASSERT_TRUE(Eventually([&] { return GetCapture() == popup; }));
    ASSERT_TRUE(IsWindowVisible(popup)) << "gone before the finger came down";
    // Level 21 or a little more (a slow poll may see the key held): the bar is filled past
    // level 20's end (181), and the slider's grey shows to its right.
    const int y = kVolumeTop + 102;
    EXPECT_TRUE(PanelShows(Root(), {{kVolumeLeft + 60, y, 0x636363},
                                    {kVolumeLeft + 183, y, 0x636363},
                                    {kVolumeLeft + 300, y, 0xD8D8D8}}));
    RunDevicectl(Root(), {"screenshot", Root() + "/volume_popup.png"});

    // Three seconds without a touch take it down again.
    PostPen(popup, Pen::Up, kBlankPoint.x, kBlankPoint.y);
    EXPECT_TRUE(WaitForVisible(popup, false));
}

}  // namespace
