// The settings pages' shared drawing rules (see row_painter.h).
#include "row_painter.h"

#include "settings_ids.h"

#include "device/string_helpers.h"
#include "skin/skin_control_info.h"

namespace setdesk {

namespace {

// Turns the focused row and field into show, hide and move calls on the skin's controls.
// PaintFocus places the highlight and has PaintRow set the controls of each existing row, while
// SetSideButtons does the same for the shared buttons. ShowRowControls has to run before
// PaintFocus when the focus has moved, because PaintFocus hides the focused row's control and does
// not bring an earlier one back. The remaining helpers set texts, bars and radio images,
// invalidate areas and step values.
void Show(skin::CSkinManager& kit, int id, bool shown) { kit.ShowHideControl(id, shown, shown); }

// Which side buttons a focused row of a kind shows: left/right, increase/decrease and the
// field increase/decrease (date, time, alarm time).
struct SideButtons {
    bool leftRight, increaseDecrease, fieldKeys;
};

SideButtons SideButtonsOf(const RowShape* focused) {
    if (!focused)
        return {false, false, false};
    switch (focused->kind) {
    case RowKind::List:
    case RowKind::Radio:
        return {true, false, false};
    case RowKind::Bar:
        return {false, true, false};
    case RowKind::Fields:
        return {true, false, true};
    // A button row is operated by its own button, so it shows no side buttons, just as when
    // nothing is focused.
    case RowKind::Button:
        break;
    }
    return {false, false, false};
}

void PaintRow(SettingsContext& ctx, const RowShape& shape, int focusedField) {
    skin::CSkinManager& kit = ctx.kit;
    const int row = shape.row;
    const bool rowFocused = ctx.focusedRow == row;
    Show(kit, Separator(row), !rowFocused);
    if (shape.kind == RowKind::Button)
        return;
    if (shape.kind == RowKind::Radio) {
        // The choices take taps only while the row has the focus, so a first tap on an unfocused
        // row reaches the row and not a choice.
        for (int choice = 0; choice < 2; ++choice)
            Show(kit, RadioTapArea(row, choice), rowFocused);
        return;
    }
    for (int f = 0; f < shape.fields; ++f) {
        // A row with one field ignores focusedField, which may still hold the index from a row
        // with several. In a focused row of three fields with focusedField 1, field 1 gets the
        // arrows and box, and fields 0 and 2 get tap areas.
        const bool fieldFocused = rowFocused && (shape.fields == 1 || f == focusedField);
        Show(kit, FieldArrowDown(row, f), fieldFocused);
        Show(kit, FieldArrowUp(row, f), fieldFocused);
        Show(kit, BoxTop(row, f), fieldFocused);
        Show(kit, BoxBottom(row, f), fieldFocused);
        Show(kit, FocusedBackground(row, f), fieldFocused);  // the value area takes taps
        // Drawn but never touchable, so taps on an unfocused value go to the control that covers
        // the row or field.
        kit.ShowHideControl(UnfocusedBackground(row, f), !fieldFocused, false);
        if (shape.fields > 1)
            Show(kit, FieldTapArea(row, f), rowFocused && !fieldFocused);
    }
    if (shape.kind == RowKind::Bar)
        kit.ShowHideControl(BarFill(row), rowFocused, false);
}

}  // namespace

void PaintFocus(SettingsContext& ctx, std::span<const RowShape> rows, int focusedField) {
    bool highlighted = false;
    for (const RowShape& shape : rows) {
        if (!shape.exists)
            continue;
        if (shape.row == ctx.focusedRow) {
            ctx.kit.ShowHideControl(kRowHighlight, true, false);
            // The single highlight control is moved to the focused row, and the row's own control
            // is then hidden so that the two do not overlap.
            ctx.kit.MoveControl(kRowHighlight, RowControl(shape.row));
            ctx.kit.ShowHideControl(RowControl(shape.row), false, false);
            highlighted = true;
        }
        PaintRow(ctx, shape, focusedField);
    }
    // Covers focus in the left menu (row 0) and focus on a row that does not exist; otherwise the
    // highlight would stay at its last place.
    if (!highlighted)
        ctx.kit.ShowHideControl(kRowHighlight, false, false);
}

void ShowRowControls(SettingsContext& ctx, std::span<const RowShape> rows) {
    for (const RowShape& shape : rows)
        if (shape.exists)
            ctx.kit.ShowHideControl(RowControl(shape.row), true, true);
}

void SetBarRatio(skin::CSkinManager& kit, int fullBarId, int fillId, int value, int maximum) {
    if (maximum == 0)
        return;
    skin::SkinControlInfo full;
    if (!kit.Store().FindControl(fullBarId, skin::SkinList::Visible, false, &full, nullptr))
        return;
    // Bars are fills: their rectangles hold left, top, right, bottom.
    const LONG width = full.rect.right - full.rect.left;
    RECT fill = full.rect;
    // Multiplying before dividing keeps the fraction: with a width of 200, value 3 of 8 gives 75,
    // whereas 3 / 8 alone would give 0. Only the right edge moves, so the fill grows from the
    // left.
    fill.right = fill.left + (value == maximum ? width : width * value / maximum);
    kit.Store().SetControlRect(fillId, fill, nullptr);
}

// The comparison result is the cell number, 0 or 1. Both images are set at every call, so the
// earlier choice is cleared as well.
void SetRadio(skin::CSkinManager& kit, int row, int chosen) {
    kit.SetSpriteCell(RadioImage(row, 0), chosen == 0, false);
    kit.SetSpriteCell(RadioImage(row, 1), chosen == 1, false);
}

// Every pair is set at each call, so going from a bar row to a list row also hides the increase
// and decrease buttons.
void SetSideButtons(skin::CSkinManager& kit, const RowShape* focused) {
    const SideButtons buttons = SideButtonsOf(focused);
    Show(kit, kRightKey, buttons.leftRight);
    Show(kit, kLeftKey, buttons.leftRight);
    Show(kit, kIncreaseKey, buttons.increaseDecrease);
    Show(kit, kDecreaseKey, buttons.increaseDecrease);
    Show(kit, kFieldIncreaseKey, buttons.fieldKeys);
    Show(kit, kFieldDecreaseKey, buttons.fieldKeys);
}

void SetText(SettingsContext& ctx, int id, std::u16string_view text) {
    ctx.kit.SetControlText(id, text, true);
}

std::u16string FormatNumber(int value) { return FormatString(u"%d", value); }

// The cast is there because Store() is reached through a non-const manager; the function itself
// only looks the control up. On false, rect is left untouched, so callers must test the result
// before using it.
bool ControlScreenRect(const skin::CSkinManager& kit, int id, RECT& rect) {
    skin::SkinControlInfo control;
    if (!const_cast<skin::CSkinManager&>(kit).Store().FindControl(id, skin::SkinList::Visible,
                                                                   false, &control, nullptr))
        return false;
    rect = skin::ControlHitRect(control);
    return true;
}

// Does nothing before the window exists or when the control is not found.
void InvalidateControl(SettingsContext& ctx, int id) {
    RECT rect;
    if (ctx.Window() && ControlScreenRect(ctx.kit, id, rect))
        InvalidateRect(ctx.Window(), &rect, FALSE);
}

void InvalidateRow(SettingsContext& ctx, int row) { InvalidateControl(ctx, RowControl(row)); }

void InvalidatePanel(SettingsContext& ctx) { InvalidateControl(ctx, kRightPanel); }

// Only the sign of delta counts, and the step is always one. In 0..3, a step up from 3 gives 0 and
// a step down from 0 gives 3. The end is tested before subtracting, because an unsigned 0 - 1
// would become a huge value.
DWORD StepWrap(DWORD value, int delta, DWORD first, DWORD last) {
    if (delta > 0)
        return value >= last ? first : value + 1;
    return value <= first ? last : value - 1;
}

// Steps like StepWrap but stays at the end it reaches: in 0..10, a step up from 10 gives 10. A
// value already above last comes back to last on a step up.
DWORD StepClamp(DWORD value, int delta, DWORD first, DWORD last) {
    if (delta > 0)
        return value >= last ? last : value + 1;
    return value <= first ? first : value - 1;
}

}  // namespace setdesk
