// The settings list's paint: section headers, option rows with the selected one's value box
// and arrows, the value texts (the caption face and colour rows in the caption's own look)
// and the scroll bar while a scroll is under way.
#include "video_settings_menu.h"

#include "engine/media_player.h"

#include "device/drawing_helpers.h"
#include "device/outlined_text.h"
#include "skin/skin_draw.h"

namespace {

constexpr COLORREF kEdgeLine = 0xDDDDDD;
constexpr COLORREF kHeaderFill = 0xC1C1C1;
constexpr COLORREF kHeaderBand = 0xA7A7A7;
constexpr COLORREF kRowFill = 0xC1C1C1;
constexpr COLORREF kSelectedFill = 0xE6E6E6;
constexpr COLORREF kRowStrip = 0xA7A7A7;
constexpr COLORREF kSeparator = 0xDDDDDD;
constexpr COLORREF kLabelText = 0x777777;
constexpr COLORREF kHeaderText = 0xFFFFFF;
constexpr COLORREF kBoxOuter = 0xD8D8D8;
constexpr COLORREF kBoxInner = 0xD0D0D0;
constexpr COLORREF kScrollThumb = 0x797979;

constexpr UINT kSingleLine = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// A strip's cells are 32 pixels apart; a button shows the 31x31 area at a cell's left edge.
constexpr int kButtonSize = 31;
constexpr int kScrollTrackAlpha = 200;
constexpr RECT kScrollTrack = {729, 105, 737, 375};
constexpr int kThumbHeight = 41;

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    FillRectColor(dc, &rect, FALSE, 0, colour);
}

void Text(HDC dc, const std::u16string& text, RECT rect, UINT format, COLORREF colour) {
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
}

// One button image: cell x of a strip, at (left, top).
void Button(HDC dc, HBITMAP strip, int cellX, int left, int top) {
    if (!strip)
        return;
    skin::BlitBitmap(dc, dc, RECT{left, top, kButtonSize, kButtonSize}, POINT{cellX, 0}, strip,
                     false, 0, 0);
}

}  // namespace

void VideoSettingsMenu::Paint(HDC dc) {
    HGDIOBJ oldFont = m_listFont ? SelectObject(dc, m_listFont) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < kVisibleRows && m_firstVisible + row < kOptionCount; ++row)
        PaintRow(dc, row);
    if (oldFont)
        SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    if (m_scrollBarShown)
        PaintScrollBar(dc);
}

void VideoSettingsMenu::PaintRow(HDC dc, int rowIndex) {
    const SettingsRow& row = m_rows[rowIndex];
    const int option = m_firstVisible + rowIndex;
    const int x = row.rect.left, y = row.rect.top, r = row.rect.right, b = row.rect.bottom;
    const int off = row.arrowOffset;
    Fill(dc, {x, y, x + 1, b}, kEdgeLine);

    if (row.kind == 0) {
        Fill(dc, {x + 1, y, r, b}, kHeaderFill);
        Fill(dc, {x + 1, y + 12, r, b}, kHeaderBand);
        Text(dc, row.label, {x + 10, y + 14, x + 128, b - 2}, kSingleLine, kHeaderText);
        return;
    }
    const bool selected = option == m_selected;
    Fill(dc, {x + 1, y, r, b}, selected ? kSelectedFill : kRowFill);
    Fill(dc, {x + 1, y, x + 5, b}, kRowStrip);
    Fill(dc, {r - 4, y, r, b}, kRowStrip);
    // A section's last row closes it with a strip and draws its content a pixel higher.
    const int lift = row.kind == 2 ? 1 : 0;
    if (lift)
        Fill(dc, {x + 1, b - 4, r, b}, kRowStrip);
    else
        Fill(dc, {x + 5, b - 1, r - 4, b}, kSeparator);
    Text(dc, row.label, {x + 18, y + 1 - lift, x + 128 + off, b - 2 - lift}, kSingleLine,
         kLabelText);

    if (selected)
        PaintSelectedControls(dc, option, x, y - lift, b - lift, off);
    PaintValue(dc, option, {x + 160 + off, y + 1 - lift, x + 250, b - 2 - lift});
}

void VideoSettingsMenu::PaintSelectedControls(HDC dc, int option, int x, int y, int b, int off) {
    RECT box{x + 159 + off, y + 5, x + 252, b - 7};
    Fill(dc, box, kBoxOuter);
    box.top += 2;
    box.bottom -= 2;
    Fill(dc, box, kBoxInner);
    auto pressed = [this](int button) { return m_pressed && m_pressedButton == button; };
    if (option == kOptCaptionSync) {
        HBITMAP strip = m_host.Bitmap(kBitmapSyncArrows);
        Button(dc, m_host.Bitmap(kBitmapReset), pressed(kButtonReset) ? 32 : 0, x + 88, y + 5);
        Button(dc, strip, pressed(kButtonLeftArrow) ? 96 : 64, x + 128 + off, y + 5);
        Button(dc, strip, pressed(kButtonRightArrow) ? 32 : 0, x + 252, y + 5);
    } else {
        HBITMAP strip = m_host.Bitmap(kBitmapRowArrows);
        Button(dc, strip, pressed(kButtonLeftArrow) ? 32 : 0, x + 128 + off, y + 5);
        Button(dc, strip, pressed(kButtonRightArrow) ? 96 : 64, x + 252, y + 5);
    }
}

void VideoSettingsMenu::PaintValue(HDC dc, int option, RECT rect) {
    const std::u16string& text = m_options[option].valueText;
    // Hebrew texts run right to left from the box's right edge and may pass its left one.
    const UINT format = DT_RIGHT | kSingleLine | (m_language == LANG_HEBREW ? DT_NOCLIP : 0);
    // The face and colour rows show the caption's own face (in the 16-pixel size, which fits
    // the row at every size step).
    HGDIOBJ oldFont = nullptr;
    if (m_options[option].captionFont)
        if (HFONT font = m_player.Captions().Font().GetFont(0))
            oldFont = SelectObject(dc, font);
    if (option == kOptCaptionColor) {
        const COLORREF colour = GetCaptionColor();
        DrawTextOutlined(dc, text.c_str(), &rect, format, colour == 0 ? 0xFFFFFF : 0, colour,
                         FALSE);
    } else {
        Text(dc, text, rect, format, kLabelText);
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

void VideoSettingsMenu::PaintScrollBar(HDC dc) {
    const RECT& track = kScrollTrack;
    if (HBITMAP image = m_host.Bitmap(kBitmapScrollTrack))
        skin::AlphaBlendBitmap(dc, dc,
                               RECT{track.left, track.top, track.right - track.left,
                                    track.bottom - track.top},
                               POINT{0, 0}, image, kScrollTrackAlpha, 0);
    const int top = track.top + m_firstVisible * 229 / kLastFirstVisible;
    Fill(dc, {track.left, top, track.right, top + kThumbHeight}, kScrollThumb);
}
