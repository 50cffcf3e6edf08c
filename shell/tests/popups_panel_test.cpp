// The pop-ups on the device's panel: shown by this process as the shell shows them, composited
// by devicehost above everything else, and read back from devicectl's screenshot.
#include "popups/popups.h"

#include "popup_test_support.h"
#include "popups/volume_popup.h"
#include "popups/volume_popup_layout.h"

#include <nemar/testing/panel_probe.h>

#include <gtest/gtest.h>

namespace {

using nemar::testing::PanelShows;
using nemar::testing::Probe;

// The pop-up's window sits at (219, 149) on the panel.
constexpr int kVolumeLeft = 219;
constexpr int kVolumeTop = 149;

Probe OnVolume(int x, int y, std::uint32_t colour) {
    return {kVolumeLeft + x, kVolumeTop + y, colour};
}

class PopupsOnPanel : public popuptest::PopupDevice {};

TEST_F(PopupsOnPanel, VolumePopupShowsTheLevelBarAndHidesAgain) {
    popuptest::FakeVolume volume;
    volume.level = 20;  // the bar is filled up to x 181
    // The auto-hide fires when the test says so: however long the screenshots take, the
    // pop-up is still up for them.
    popuptest::RecordingTimers timers;
    ShellPopups popups(&volume, &timers);
    popups.Create(Instance());
    popups.ShowVolume();
    HWND popup = popups.VolumeWindow();
    ASSERT_NE(popup, nullptr);
    Pump();  // the first paint, as the shell's message loop would run it
    EXPECT_TRUE(PanelShows(Root(), {OnVolume(60, 102, 0x636363), OnVolume(180, 102, 0x636363),
                                    OnVolume(182, 102, 0xD8D8D8), OnVolume(300, 102, 0xD8D8D8)}));
    volume.level = 40;  // changed by the keys: the pop-up repaints at once
    popups.OnVolumeChanged();
    EXPECT_TRUE(PanelShows(Root(), {OnVolume(300, 102, 0x636363)}));
    // Three seconds after it was shown it takes itself down.
    ASSERT_EQ(timers.Period(popup, VolumePopup::kAutoHideTimer), 3000u);
    SendMessageW(popup, WM_TIMER, VolumePopup::kAutoHideTimer, 0);
    EXPECT_TRUE(PanelShows(Root(), {OnVolume(300, 102, 0x000000)}));
    popups.Destroy();
}

TEST_F(PopupsOnPanel, SystemScreenCoversThePanel) {
    ShellPopups popups(nullptr);
    popups.Create(Instance());
    popups.ShowSystemScreen(SystemPicture::kSuspend);
    EXPECT_TRUE(PanelShows(Root(), {{0, 0, 0xC1C1C1}, {799, 479, 0xC1C1C1}, {400, 240, 0xC1C1C1}}));
    popups.Destroy();
}

}  // namespace
