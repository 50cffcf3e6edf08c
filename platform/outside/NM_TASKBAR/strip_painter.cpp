/*
 * Paints the status strip in fixed pixel coordinates from a status record and a theme, reading no
 * device state itself. PaintStrip first covers the whole strip with the picture or, failing that,
 * the background colour, and then lays the clock, volume, marks and battery over it. That order
 * matters: the marks draw nothing while their state is off, so only the fresh background removes
 * one shown earlier.
 */
#include "strip_painter.h"

#include "strip_volume.h"

#include <cwchar>
#include <string>

namespace nm_taskbar {
namespace {

// The highest percentage still drawn in the low colour: 15 uses it, 16 uses the gauge colour.
constexpr int kLowBattery = 15;

// The brush lives only for this call, so repeated painting does not use up GDI objects. FillRect
// leaves out the right and bottom edges, so rectangles sharing an edge do not overlap.
void Fill(HDC dc, RECT rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The border is 2 pixels thick and lies within the rectangle. For kBatteryFrame, 720..776 by
// 455..473, it leaves 722..774 by 457..471, which is exactly kBatteryInside; change the thickness
// and those constants together.
void Frame(HDC dc, RECT rect, COLORREF colour) {
    Fill(dc, {rect.left, rect.top, rect.right, rect.top + 2}, colour);
    Fill(dc, {rect.left, rect.bottom - 2, rect.right, rect.bottom}, colour);
    Fill(dc, {rect.left, rect.top, rect.left + 2, rect.bottom}, colour);
    Fill(dc, {rect.right - 2, rect.top, rect.right, rect.bottom}, colour);
}

// A part of `inside` from its left edge, proportional to percent (0..100).
RECT LeftPart(RECT inside, int percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // Multiplying before dividing keeps the integer precision. With the battery's 52 pixels, 15
    // percent gives 780 / 100 = 7, so the fill spans 722..729; 1 percent rounds down to no fill.
    inside.right = inside.left + (inside.right - inside.left) * percent / 100;
    return inside;
}

// DT_VCENTER works only together with DT_SINGLELINE. The text colour and transparent mode stay set
// in the DC afterwards, and the font is whichever one the DC holds.
void Text(HDC dc, RECT box, const std::u16string& text, COLORREF colour, UINT align) {
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              align | DT_VCENTER | DT_SINGLELINE);
}

std::u16string Format(const char* format, int a, int b = 0) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    // Widens char by char, which is enough because the formats here produce only ASCII.
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

void PaintClock(HDC dc, const StripStatus& status, const StripTheme& theme) {
    Text(dc, {10, 448, 90, 480}, Format("%02d:%02d", status.hour, status.minute), theme.text,
         DT_LEFT);
}

// The shell's level, on the bar and as the number its volume pop-up shows.
void PaintVolume(HDC dc, const StripStatus& status, const StripTheme& theme) {
    Fill(dc, kVolumeBar, theme.idle);
    if (status.muted)
        Fill(dc, kVolumeBar, theme.low);
    else
        Fill(dc, LeftPart(kVolumeBar, status.volumeLevel * 100 / kTopVolumeLevel), theme.accent);
    Text(dc, kVolumeNumber, status.muted ? u"Mute" : Format("%d", status.volumeLevel), theme.text,
         DT_LEFT);
}

// A negative percentage means the charge is unknown: the frame and an empty inside are still
// drawn, but no fill and no number.
void PaintBattery(HDC dc, const StripStatus& status, const StripTheme& theme) {
    Frame(dc, kBatteryFrame, theme.text);
    Fill(dc, kBatteryInside, theme.background);
    if (status.batteryPercent >= 0) {
        COLORREF colour = status.batteryPercent <= kLowBattery ? theme.low : theme.gauge;
        Fill(dc, LeftPart(kBatteryInside, status.batteryPercent), colour);
        Text(dc, {650, 448, 714, 480}, Format("%d%%", status.batteryPercent), theme.text,
             DT_RIGHT);
    }
    // Stands outside the percentage check, so external power shows even when no battery charge is
    // known.
    if (status.charging || status.externalPower) Fill(dc, kChargingMark, theme.gauge);
}

void PaintMarks(HDC dc, const StripStatus& status, const StripTheme& theme) {
    if (status.hold) {
        Frame(dc, kHoldMark, theme.text);
        Fill(dc, {kHoldMark.left + 4, kHoldMark.top + 7, kHoldMark.right - 4, kHoldMark.bottom - 3},
             theme.text);
    }
    if (status.usb) Fill(dc, kUsbMark, theme.accent);
    // Both -1 (unknown) and 0 (off) leave the mark out.
    if (status.wifi == 1) Fill(dc, kWifiMark, theme.accent);
}

// Returns false when there is no usable picture or the stretch fails, which makes PaintStrip fill
// the background instead.
bool PaintPicture(HDC dc, HBITMAP picture) {
    BITMAP info{};
    if (!picture || !GetObjectW(picture, sizeof info, &info) || info.bmWidth <= 0 ||
        info.bmHeight <= 0)
        return false;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return false;
    HGDIOBJ old = SelectObject(source, picture);
    BOOL drawn = StretchBlt(dc, kStripRect.left, kStripRect.top, kStripRect.right - kStripRect.left,
                            kStripRect.bottom - kStripRect.top, source, 0, 0, info.bmWidth,
                            info.bmHeight, SRCCOPY);
    // The bitmap must leave the memory DC before that DC goes, since the picture belongs to the
    // caller and cannot be deleted while still selected.
    SelectObject(source, old);
    DeleteDC(source);
    return drawn != FALSE;
}

}  // namespace

void PaintStrip(HDC dc, const StripStatus& status, const StripTheme& theme, HBITMAP picture) {
    if (!PaintPicture(dc, picture)) Fill(dc, kStripRect, theme.background);
    PaintClock(dc, status, theme);
    PaintVolume(dc, status, theme);
    PaintMarks(dc, status, theme);
    PaintBattery(dc, status, theme);
}

}  // namespace nm_taskbar
