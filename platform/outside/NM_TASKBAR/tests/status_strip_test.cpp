// The status strip as a host uses it: created with its window, drawn into the host's memory
// DC, kept current on its own timers and by the shell's broadcasts, on a device whose battery
// and volume the test changes.
#include "nm_taskbar.h"

#include "../strip_painter.h"

#include <mmsystem.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/memory_picture.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

namespace {

using nemar::host::HardwareOp;
using nemar::testing::ControlHardware;
using namespace nm_taskbar;

constexpr UINT_PTR kStatusTimer = 2101;
const StripTheme kTheme;

// The x of a point `percent` along a rectangle, and its middle row.
POINT Along(RECT rect, int percent) {
    return {rect.left + (rect.right - rect.left) * percent / 100 - 1,
            (rect.top + rect.bottom) / 2};
}

class StatusStripTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"StatusStripHost";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, u"StatusStripHost", u"host", WS_POPUP, 0, 0, 800, 480,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        HDC screen = GetDC(nullptr);
        m_memory = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, 800, 480);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_memory, m_bitmap);
        TaskBarShow();
        TaskBarWndProc(m_window, WM_CREATE, 0, 0);
    }
    void TearDown() override {
        TaskBarWndProc(m_window, WM_DESTROY, 0, 0);
        SelectObject(m_memory, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_memory);
        DestroyWindow(m_window);
        DeviceTest::TearDown();
    }

    // What the host's WM_PAINT does: its own picture first, then the strip over it.
    bool Paint() {
        RECT all{0, 0, 800, 480};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(m_memory, &all, white);
        DeleteObject(white);
        return TaskBarPaint(nullptr, m_memory, &all);
    }
    // One tick of the library's status timer, as the host routes it.
    void Tick() { EXPECT_TRUE(TaskBarWndProc(m_window, WM_TIMER, kStatusTimer, 0)); }
    COLORREF At(POINT point) { return GetPixel(m_memory, point.x, point.y); }

    HWND m_window = nullptr;
    HDC m_memory = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(StatusStripTest, PaintsOnlyTheBottomStrip) {
    ASSERT_TRUE(Paint());
    EXPECT_EQ(At({400, 447}), RGB(255, 255, 255));
    EXPECT_EQ(At({400, 449}), kTheme.background);
    EXPECT_EQ(At({kBatteryFrame.left, kBatteryFrame.top}), kTheme.text);
    // An update rectangle above the strip leaves it alone.
    RECT above{0, 0, 800, 400};
    EXPECT_FALSE(TaskBarPaint(nullptr, m_memory, &above));
}

TEST_F(StatusStripTest, BatteryGaugeFollowsThePowerStatus) {
    struct Case {
        std::uint32_t percent;
        std::uint32_t ac;
        int probe;  // percent along the gauge
        COLORREF expected;
        bool chargingMark;
    };
    const Case kCases[] = {
        {80, 0, 70, kTheme.gauge, false},
        {80, 0, 90, kTheme.background, false},
        {30, 1, 50, kTheme.background, true},
        {10, 0, 5, kTheme.low, false},
        {100, 1, 100, kTheme.gauge, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% ac " << c.ac << " at " << c.probe);
        ASSERT_EQ(ControlHardware(HardwareOp::SetBattery, c.percent, c.ac), 0u);
        Tick();
        ASSERT_TRUE(Paint());
        EXPECT_EQ(At(Along(kBatteryInside, c.probe)), c.expected);
        EXPECT_EQ(At(Along(kChargingMark, 50)) == kTheme.gauge, c.chargingMark);
    }
}

// The number the strip shows beside its volume bar: the pixels of the text colour in its box
// are those of `text` drawn there alone.
::testing::AssertionResult ShowsNumber(HDC strip, const std::u16string& text) {
    nemar::testing::MemoryPicture alone(800, 480);
    RECT box = kVolumeNumber;
    SetTextColor(alone.Dc(), kTheme.text);
    SetBkMode(alone.Dc(), TRANSPARENT);
    DrawTextW(alone.Dc(), text.c_str(), int(text.size()), &box,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    int differing = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if ((GetPixel(strip, x, y) == kTheme.text) != (alone.At(x, y) == kTheme.text))
                ++differing;
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ from \"" << nemar::Utf16ToUtf8(text) << "\"";
}

void StoreVolume(DWORD path, DWORD speaker, DWORD earphone, DWORD speakerMute) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", 0, nullptr, 0, 0,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    auto write = [&](const WCHAR* name, DWORD value) {
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
    };
    write(u"Audio Out Path", path);
    write(u"Speaker Volume", speaker);
    write(u"Earphone Volume", earphone);
    write(u"Speaker Mute", speakerMute);
    RegCloseKey(key);
}

// The strip shows the shell's level (0..40, as its volume pop-up does): at start the stored
// level of the current output, then the level of each "WM_CHANGE_SYSVOL". The wave-out volume
// behind it never moves it.
TEST_F(StatusStripTest, VolumeIsTheShellsLevelFromItsSettingsAndBroadcasts) {
    StoreVolume(2, 7, 16, 0);  // the earphone is current
    TaskBarWndProc(m_window, WM_CREATE, 0, 0);
    Paint();
    EXPECT_EQ(At(Along(kVolumeBar, 35)), kTheme.accent);  // 16 of 40
    EXPECT_EQ(At(Along(kVolumeBar, 45)), kTheme.idle);
    EXPECT_TRUE(ShowsNumber(m_memory, u"16"));

    ASSERT_EQ(waveOutSetVolume(nullptr, 0xFFFFFFFF), MMSYSERR_NOERROR);
    Tick();
    Paint();
    EXPECT_TRUE(ShowsNumber(m_memory, u"16"));

    const UINT changeSysVol = RegisterWindowMessageW(u"WM_CHANGE_SYSVOL");
    EXPECT_TRUE(TaskBarWndProc(m_window, changeSysVol, 30, 1));
    Paint();
    EXPECT_EQ(At(Along(kVolumeBar, 70)), kTheme.accent);
    EXPECT_EQ(At(Along(kVolumeBar, 80)), kTheme.idle);
    EXPECT_TRUE(ShowsNumber(m_memory, u"30"));

    TaskBarWndProc(m_window, changeSysVol, 0x10000 | 30, 1);
    Paint();
    EXPECT_EQ(At(Along(kVolumeBar, 90)), kTheme.low);  // muted: the whole bar says so
    EXPECT_TRUE(ShowsNumber(m_memory, u"Mute"));

    StoreVolume(1, 7, 16, 1);  // the speaker, muted
    TaskBarWndProc(m_window, WM_CREATE, 0, 0);
    Paint();
    EXPECT_TRUE(ShowsNumber(m_memory, u"Mute"));
}

TEST_F(StatusStripTest, BroadcastsShowHoldAndWifi) {
    POINT holdFrame{kHoldMark.left, kHoldMark.top};
    POINT wifi = Along(kWifiMark, 50);
    Paint();
    EXPECT_EQ(At(holdFrame), kTheme.background);
    EXPECT_EQ(At(wifi), kTheme.background);
    EXPECT_TRUE(TaskBarWndProc(m_window, 6100, 0, 0));
    EXPECT_TRUE(TaskBarWndProc(m_window, 6363, 1, 0));
    Paint();
    EXPECT_EQ(At(holdFrame), kTheme.text);
    EXPECT_EQ(At(wifi), kTheme.accent);
    TaskBarWndProc(m_window, 6101, 0, 0);
    TaskBarWndProc(m_window, 6363, 0, 0);
    Paint();
    EXPECT_EQ(At(holdFrame), kTheme.background);
    EXPECT_EQ(At(wifi), kTheme.background);
}

TEST_F(StatusStripTest, HiddenStripDrawsNothingAndTakesNoTaps) {
    LPARAM inStrip = MAKELPARAM(400, 460);
    EXPECT_TRUE(TaskBarWndProc(m_window, WM_LBUTTONDOWN, 0, inStrip));
    EXPECT_FALSE(TaskBarWndProc(m_window, WM_LBUTTONDOWN, 0, MAKELPARAM(400, 200)));
    TaskBarHide();
    EXPECT_FALSE(Paint());
    EXPECT_EQ(At({400, 460}), RGB(255, 255, 255));
    EXPECT_FALSE(TaskBarWndProc(m_window, WM_LBUTTONDOWN, 0, inStrip));
    TaskBarShow();
    EXPECT_TRUE(Paint());
}

TEST_F(StatusStripTest, OnlyItsOwnTimersAreTaken) {
    for (WPARAM id : {WPARAM{2099}, WPARAM{2200}, WPARAM{1}})
        EXPECT_FALSE(TaskBarWndProc(m_window, WM_TIMER, id, 0)) << id;
    for (WPARAM id : {WPARAM{2100}, WPARAM{2199}})
        EXPECT_TRUE(TaskBarWndProc(m_window, WM_TIMER, id, 0)) << id;
}

TEST_F(StatusStripTest, ThemeFolderFromTheRegistryOrGiven) {
    EXPECT_FALSE(TaskBarLoadSkinImage(u"\\No Such Theme"));
    EXPECT_FALSE(TaskBarLoadSkinImage(nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"\\Theme Two", nullptr));
    EXPECT_TRUE(TaskBarLoadSkinImage(u"\\Theme Two"));
    TaskBarLoadSkinImageFromRegistry();  // whatever the folder, the strip still paints
    EXPECT_TRUE(Paint());
}

}  // namespace
