// What all settings pages share (see settings_page.h).
#include "settings_page.h"

#include "settings_ids.h"

#include "device/key_repeat.h"

namespace setdesk {

// Gives the pages their common row handling, based on the list each one returns from Rows(). A tap
// is turned into a row number and stored as the focus in the shared context, and the window then
// learns of it through kSettingControlEvent. The default release handler just stops the key
// repeat.
void SettingsPage::OnRelease(WPARAM, LPARAM, int) { StopTouchRepeat(m_ctx.Window()); }

bool SettingsPage::IsTwoChoiceRow(int row) const {
    const RowShape* shape = Shape(row);
    return shape && shape->kind == RowKind::Radio;
}

const RowShape* SettingsPage::Shape(int row) const {
    for (const RowShape& shape : Rows())
        if (shape.row == row)
            return &shape;
    return nullptr;
}

bool SettingsPage::RowExists(int row) const {
    const RowShape* shape = Shape(row);
    return shape && shape->exists;
}

bool SettingsPage::TapRow(WPARAM wParam, LPARAM lParam, int id) {
    // Id 152 gives row 3 (152 - 150 + 1). Ids outside the page's rows find no shape and are left
    // to the caller.
    const int row = id - kFirstRow + 1;
    if (!Shape(row))
        return false;
    // A row the model lacks takes no focus; the page is still redrawn.
    if (RowExists(row)) {
        if (m_ctx.focusedRow == 0)
            ResetFieldFocus();
        m_ctx.focusedRow = row;
        if (m_ctx.Window())
            SendMessageW(m_ctx.Window(), kSettingControlEvent, wParam, lParam);
    }
    AfterTap();
    return true;
}

// For row 2 the images are 1510 and 1511 and the tap areas 1610 and 1611, so 1611 gives choice 1.
int SettingsPage::RadioChoiceOf(int row, int id) {
    for (int choice = 0; choice < 2; ++choice)
        if (id == RadioImage(row, choice) || id == RadioTapArea(row, choice))
            return choice;
    return -1;
}

void SettingsPage::AfterTap() {
    m_ctx.kit.ShowHideControl(kMoveLeft, true, true);
    m_ctx.kit.ShowHideControl(kMoveRight, true, true);
    m_ctx.kit.ShowHideControl(m_ctx.focusedRow ? kMoveRight : kMoveLeft, false, false);
    Redraw();
}

void SettingsPage::RedrawAll(int focusedField) {
    ShowRowControls(m_ctx, Rows());
    PaintFocus(m_ctx, Rows(), focusedField);
    for (const RowShape& shape : Rows())
        if (shape.exists)
            RedrawRow(shape.row, false);
    // The rows above were drawn without invalidation, so one panel repaint covers them together.
    InvalidatePanel(m_ctx);
}

int StepOf(std::span<const KeyStep> keys, int key) {
    for (const KeyStep& k : keys)
        if (k.key == key)
            return k.step;
    return 0;
}

}  // namespace setdesk
