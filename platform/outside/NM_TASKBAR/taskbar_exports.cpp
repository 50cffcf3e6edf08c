// The library's exported calls. One strip per process: the window that passed WM_CREATE owns
// the timers, and every paint draws the latest status read on them.
#include "nm_taskbar.h"

#include "strip_painter.h"
#include "strip_registry.h"
#include "strip_status.h"
#include "strip_theme.h"
#include "strip_volume.h"

#include <nemar/button_sound.h>
#include <nemar/status_broadcasts.h>

#include <string>

namespace {

using nm_taskbar::StripStatus;

constexpr UINT_PTR kClockTimer = 2100;
constexpr UINT kClockPeriodMs = 1000;
constexpr UINT_PTR kStatusTimer = 2101;
constexpr UINT kStatusPeriodMs = 2000;
constexpr UINT_PTR kFirstOwnTimer = 2100;
constexpr UINT_PTR kLastOwnTimer = 2199;

// Status broadcasts the hosts forward.
constexpr UINT kOtherStatus[] = {3124, 6085, 6364, 6811, 6256, 6257};

constexpr WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\Display";
constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\Sound";
constexpr WCHAR kDefaultTheme[] = u"\\Program Files\\NemarApp\\Skin\\Default";

struct Strip {
    HWND window = nullptr;
    bool visible = true;
    bool buttonSound = false;
    std::u16string themeFolder;
    nm_taskbar::StripTheme theme;
    HBITMAP picture = nullptr;  // the theme's strip picture, owned here
    StripStatus status;
};

Strip& TheStrip() {
    static Strip strip;
    return strip;
}

void Redraw() {
    Strip& strip = TheStrip();
    if (strip.window && strip.visible) InvalidateRect(strip.window, &nm_taskbar::kStripRect, FALSE);
}

// Re-reads the device; repaints only when something shown changed.
void Refresh() {
    Strip& strip = TheStrip();
    StripStatus fresh = strip.status;
    nm_taskbar::ReadStripStatus(&fresh);
    if (fresh == strip.status) return;
    strip.status = fresh;
    Redraw();
}

bool InStrip(LPARAM lParam) {
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&nm_taskbar::kStripRect, point) != FALSE;
}

bool IsOtherStatus(UINT message) {
    for (UINT known : kOtherStatus)
        if (message == known) return true;
    return false;
}

}  // namespace

bool TaskBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Strip& strip = TheStrip();
    switch (message) {
    case WM_CREATE:
        strip.window = window;
        nm_taskbar::ReadStripStatus(&strip.status);
        nm_taskbar::ReadStoredVolume(&strip.status);
        SetTimer(window, kClockTimer, kClockPeriodMs, nullptr);
        SetTimer(window, kStatusTimer, kStatusPeriodMs, nullptr);
        return false;
    case WM_DESTROY:
        if (window == strip.window) {
            KillTimer(window, kClockTimer);
            KillTimer(window, kStatusTimer);
            strip.window = nullptr;
        }
        return false;
    case WM_TIMER:
        if (wParam < kFirstOwnTimer || wParam > kLastOwnTimer) return false;
        Refresh();
        return true;
    case WM_LBUTTONDOWN:
        // A finger coming down on the strip clicks, as the device's buttons do.
        if (!strip.visible || !InStrip(lParam)) return false;
        if (strip.buttonSound) PlayClickSound();
        return true;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        // Taps on the strip are the strip's own: they go no further into the host.
        return strip.visible && InStrip(lParam);
    case WM_HOLD_ON:
    case WM_HOLD_OFF:
        strip.status.hold = message == WM_HOLD_ON;
        Redraw();
        return true;
    case WM_WIFI_STATE:
        strip.status.wifi = wParam != 0 ? 1 : 0;
        Redraw();
        return true;
    default:
        if (message == nm_taskbar::ChangeSysVolMessage()) {
            nm_taskbar::ApplyVolumeBroadcast(&strip.status, wParam);
            Redraw();
            return true;
        }
        if (!IsOtherStatus(message)) return false;
        Refresh();
        return true;
    }
}

bool TaskBarPaint(HDC target, HDC memory, const RECT* update) {
    Strip& strip = TheStrip();
    if (!strip.visible) return false;
    RECT overlap;
    if (update && !IntersectRect(&overlap, update, &nm_taskbar::kStripRect)) return false;
    HDC dc = memory ? memory : target;
    if (!dc) return false;
    nm_taskbar::PaintStrip(dc, strip.status, strip.theme, strip.picture);
    return true;
}

bool TaskBarLoadSkinImageFromRegistry() {
    std::u16string folder = nm_taskbar::ReadString(kDisplayKey, u"Theme Path", kDefaultTheme);
    return TaskBarLoadSkinImage(folder.c_str());
}

// The theme's colours and picture replace the previous theme's; what the folder lacks (all of
// it, for a missing folder) keeps the built-in look. True when the folder exists.
bool TaskBarLoadSkinImage(LPCWSTR themeFolder) {
    if (!themeFolder) return false;
    Strip& strip = TheStrip();
    strip.themeFolder = themeFolder;
    nm_taskbar::LoadedTheme loaded = nm_taskbar::LoadStripTheme(strip.themeFolder);
    if (strip.picture) DeleteObject(strip.picture);
    strip.picture = loaded.picture;
    strip.theme = loaded.colours;
    Redraw();
    DWORD attributes = GetFileAttributesW(themeFolder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void TaskBarSetButtonSound(bool on) { TheStrip().buttonSound = on; }

void TaskBarSetButtonSound() {
    TheStrip().buttonSound = nm_taskbar::ReadDword(kSoundKey, u"Button Sound", 0) != 0;
}

void TaskBarShow() {
    TheStrip().visible = true;
    Redraw();
}

void TaskBarHide() { TheStrip().visible = false; }
