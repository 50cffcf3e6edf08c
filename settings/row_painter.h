// The drawing rules every settings page shares: the focus highlight and the show/hide state of
// each row's controls, value texts, bars, radio pairs, the side buttons of the focused row and
// the invalidation of a row or of the page. Works on the skin kit's visible controls by id.
#pragma once

#include "settings_context.h"

#include <span>
#include <string>
#include <string_view>

namespace setdesk {

enum class RowKind {
    List,    // previous/next arrows and a value, changed by left/right
    Bar,     // arrows, a value and a bar, changed by increase/decrease
    Radio,   // two choices
    Fields,  // several fields with their own arrows (date, time, alarm time)
    Button,  // one button (touch calibration)
};

struct RowShape {
    int row;
    RowKind kind;
    int fields = 1;
    bool exists = true;
};

// The rule of focus painting for one page: the highlight on the focused row, each row's
// arrows, boxes and focused backgrounds only while it (or, in field rows, the field) has the
// focus, separators and unfocused backgrounds otherwise, and the field tap areas of the other
// fields of a focused field row. Rows that do not exist are left as the script has them.
void PaintFocus(SettingsContext& ctx, std::span<const RowShape> rows, int focusedField);

// Makes the row controls of the existing rows visible and touchable (before a page paint).
void ShowRowControls(SettingsContext& ctx, std::span<const RowShape> rows);

// The fill control spans value / maximum of the full bar (all of it at the maximum). A maximum
// of 0 or a missing full bar changes nothing.
void SetBarRatio(skin::CSkinManager& kit, int fullBarId, int fillId, int value, int maximum);

// The chosen choice's image shows its second cell, the other its first.
void SetRadio(skin::CSkinManager& kit, int row, int chosen);

// The side buttons of the focused row kind; no focused row (nullptr) hides them all.
void SetSideButtons(skin::CSkinManager& kit, const RowShape* focused);

void SetText(SettingsContext& ctx, int id, std::u16string_view text);
std::u16string FormatNumber(int value);
// Invalidates the screen area of a control (row 150 + k, the panel 145), without erasing.
void InvalidateControl(SettingsContext& ctx, int id);
void InvalidateRow(SettingsContext& ctx, int row);
void InvalidatePanel(SettingsContext& ctx);

// The screen rectangle (left, top, right, bottom) of a visible control; false when none.
bool ControlScreenRect(const skin::CSkinManager& kit, int id, RECT& rect);

// Steps within [first, last]: with wrap, past an end to the other end; without, it stops.
DWORD StepWrap(DWORD value, int delta, DWORD first, DWORD last);
DWORD StepClamp(DWORD value, int delta, DWORD first, DWORD last);

}  // namespace setdesk
