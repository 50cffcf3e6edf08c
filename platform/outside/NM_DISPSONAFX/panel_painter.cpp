// PanelObject::Paint: the title strip and the rows of the view shown, drawn into the host's
// memory DC at the panel's place.
#include "panel_layout.h"
#include "panel_object.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace sonafx_panel {

namespace {

constexpr COLORREF kBackground = RGB(28, 30, 38);
constexpr COLORREF kTitleBackground = RGB(44, 48, 62);
constexpr COLORREF kText = RGB(235, 235, 235);
constexpr COLORREF kDimText = RGB(150, 150, 160);
constexpr COLORREF kCurrent = RGB(52, 104, 196);
constexpr COLORREF kChosenRow = RGB(70, 74, 92);
constexpr COLORREF kBar = RGB(96, 176, 120);
// Both are offsets from the row's left edge, not from the panel's.
constexpr int kValueBarLeft = 110, kValueBarRight = 240;

// Positive values get a sign: 3 gives "+3", 0 gives "0" and -4 gives "-4". The characters are
// plain ASCII, so widening them one by one is enough.
std::u16string Number(int value) {
    std::string digits = value > 0 ? "+" + std::to_string(value) : std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The brush lives only for this call; without the delete each repaint would leak GDI objects.
void FillArea(HDC dc, const RECT& area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// DT_NOPREFIX draws an ampersand in a preset name as it is instead of underlining the next letter,
// and text too long for its area ends in an ellipsis. The text colour stays set in the DC, so each
// call sets its own.
void Text(HDC dc, const std::u16string& text, RECT area, COLORREF colour, UINT align) {
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), int(text.size()), &area,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// A bar from the middle (bands, -12..12) or from the left (levels, 0..15).
void ValueBar(HDC dc, RECT row, int value, int minimum, int maximum) {
    // The span is 130 pixels. A band at 6 ends at 110 + 18 * 130 / 24 = 207 and its bar starts
    // from the middle, 175; a level of 15 ends at 240. The maximum must be above the minimum,
    // since their difference divides.
    int span = kValueBarRight - kValueBarLeft;
    int zero = minimum < 0 ? kValueBarLeft + span / 2 : kValueBarLeft;
    int end = kValueBarLeft + (value - minimum) * span / (maximum - minimum);
    RECT track = {row.left + kValueBarLeft, row.top + 15, row.left + kValueBarRight, row.top + 19};
    FillArea(dc, track, kDimText);
    // A negative band ends left of the middle, so the two ends are put in order. The extra pixel
    // keeps a thin mark visible at value 0.
    RECT bar = {row.left + std::min(zero, end), row.top + 11, row.left + std::max(zero, end) + 1,
                row.top + 23};
    FillArea(dc, bar, kBar);
}

}  // namespace

// The update rectangle is ignored and the whole panel is drawn each time, except the top kTitleTop
// pixels, which stay as the host drew them.
void PanelObject::Paint(HDC dc, const RECT*) const {
    if (!dc)
        return;
    const int x = m_origin.x, y = m_origin.y;
    FillArea(dc,
             {x, y + kTitleTop, x + nemar::sonafx::kPanelWidth, y + nemar::sonafx::kPanelHeight},
             kBackground);
    RECT title = {x, y + kTitleTop, x + nemar::sonafx::kPanelWidth, y + kRowsTop};
    FillArea(dc, title, kTitleBackground);
    const SonafxPreset& current = m_store.Preset(m_store.Current());
    // The inset comes after the fill, so the strip keeps the full width and only its text moves
    // in.
    title.left += kRowLeft;
    title.right -= kRowLeft;
    // Text must not paint its own background over the highlights. The old mode is put back at the
    // end because the DC is the host's.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    Text(dc, m_view == View::List ? m_texts.Get(kTextTitle) : std::u16string(current.name), title,
         kText, DT_LEFT);
    if (m_view == View::Edit && !PresetStore::IsUser(m_store.Current()))
        Text(dc, m_texts.Get(kTextUserOnly), title, kDimText, DT_RIGHT);

    if (m_view == View::List) {
        for (int number = 0; number < kPresetCount; ++number) {
            // Rows leave a gap of 2 pixels: the first list row covers 68 to 104 below the origin
            // and the next starts at 106. RowAt counts the gap as part of the row above it.
            RECT row = {x + kRowLeft, y + kRowsTop + number * kListRowHeight, x + kRowRight,
                        y + kRowsTop + (number + 1) * kListRowHeight - 2};
            if (number == m_store.Current())
                FillArea(dc, row, kCurrent);
            RECT label = {row.left + 10, row.top, row.right - 10, row.bottom};
            Text(dc, m_store.Preset(number).name, label, kText, DT_LEFT);
        }
    } else {
        for (int index = 0; index < kEditRows; ++index) {
            RECT row = {x + kRowLeft, y + kRowsTop + index * kEditRowHeight, x + kRowRight,
                        y + kRowsTop + (index + 1) * kEditRowHeight - 2};
            // Here the highlight follows the chosen row, while the list marks the store's current
            // preset.
            if (index == m_row)
                FillArea(dc, row, kChosenRow);
            RECT label = {row.left + 8, row.top, row.left + kValueBarLeft - 4, row.bottom};
            // The text ids run in row order, so index 5 takes 3106, the label of the value
            // EditValue(5) reads. Reordering the rows means changing both.
            Text(dc, m_texts.Get(kTextFirstRow + index), label, kText, DT_LEFT);
            int value = EditValue(index);
            ValueBar(dc, row, value, EditMin(index), EditMax(index));
            RECT number = {row.left + kValueBarRight + 4, row.top, row.right - 6, row.bottom};
            Text(dc, Number(value), number, kText, DT_RIGHT);
        }
    }
    SetBkMode(dc, oldMode);
}

}  // namespace sonafx_panel
