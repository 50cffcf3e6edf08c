// The TV output page (see tvout_page.h).
#include "tvout_page.h"

#include "settings_ids.h"

#include "device/device_drivers.h"
#include "device/key_repeat.h"
#include "device/registry_helpers.h"

namespace setdesk {

namespace {

// Lets the user change five TV output values, each held in m_values under its row number. The
// constructor copies them from the settings record; Change and ChooseStandard then update the
// copy, the record and the registry together, while RedrawRow draws from the copy alone. Touches
// arrive through OnPress and OnRelease, keys through StepLeftRight and StepValue, which act on the
// focused row. A row the model lacks still has its value copied, but it cannot be changed.
constexpr int kStandardRow = 1, kBrightnessRow = 2, kContrastRow = 3, kSizeRow = 4, kHdmiRow = 5;

struct TvRow {
    int row;
    // A pointer to member, so that one table serves both for reading the record and for writing
    // it.
    DWORD SettingsRecord::*field;
    const WCHAR* valueName;
    int label;
};
// Must stay in row order without gaps: Change and RedrawRow fetch a row's entry as kTvRows[row -
// 1], so row 5 is entry 4.
constexpr TvRow kTvRows[] = {
    {kStandardRow, &SettingsRecord::tvOutMode, u"TV Out Mode", 49},
    {kBrightnessRow, &SettingsRecord::tvOutBrightness, u"TV Out Brightness", 51},
    {kContrastRow, &SettingsRecord::tvOutContrast, u"TV Out Contrast", 52},
    {kSizeRow, &SettingsRecord::ntscDisplaySize, u"NTSC Display Size", 55},
    {kHdmiRow, &SettingsRecord::hdmiResolution, u"HDMI Resolution", 6},
};
// Indexed by the stored size, 0 to 2, the range Change steps through.
constexpr int kSizeTexts[] = {115, 116, 118};
constexpr const WCHAR* kHdmiTexts[] = {u"AUTO", u"480p", u"720p", u"1080i", u"1080p"};

constexpr KeyStep kLeftRightKeys[] = {{kLeftKey, -1}, {kRightKey, 1}};
constexpr KeyStep kValueKeys[] = {
    {kFieldIncreaseKey, 1}, {kIncreaseKey, 1}, {kFieldDecreaseKey, -1}, {kDecreaseKey, -1}};

}  // namespace

CTVOutPage::CTVOutPage(SettingsContext& ctx)
    : SettingsPage(ctx),
      m_rows{{kStandardRow, RowKind::Radio, 1, ctx.Has(kCapAnalogTv)},
             {kBrightnessRow, RowKind::Bar, 1, ctx.Has(kCapAnalogTv)},
             {kContrastRow, RowKind::Bar, 1, ctx.Has(kCapAnalogTv)},
             {kSizeRow, RowKind::List, 1, ctx.Has(kCapAnalogTv)},
             {kHdmiRow, RowKind::List, 1, ctx.Has(kCapHdmiRow)}} {
    // Slot 0 of m_values is not used, since rows count from 1.
    for (const TvRow& row : kTvRows)
        m_values[row.row] = ctx.record.*(row.field);
}

// key: a left/right or increase/decrease key, or the row's own arrow.
void CTVOutPage::Change(int row, int key) {
    if (!RowExists(row))
        return;
    // An arrow's direction is read from the last digit of its id: one ending in 1 steps up.
    // Whatever is not recognised here steps down, so callers must filter keys before calling.
    const int step = key % 10 == 1 || key == kRightKey || key == kIncreaseKey ||
                             key == kFieldIncreaseKey
                         ? 1
                         : -1;
    // A reference, so assigning to it updates m_values directly.
    DWORD& value = m_values[row];
    switch (row) {
    case kStandardRow:
        // With two choices, both directions simply switch to the other one. ChooseStandard stores
        // the result itself, hence the return past the common code below.
        ChooseStandard(value ? 0 : 1);
        return;
    case kBrightnessRow:
    case kContrastRow:
        // Written and sent after every key, also when at the end of the range.
        value = StepClamp(value, step, 1, 10);
        break;
    case kSizeRow:
        value = StepWrap(value, step, 0, 2);
        break;
    case kHdmiRow: {
        // The allowed resolutions depend on the model, so the bounds are asked for on each step.
        const HdmiRange range = HdmiResolutionRange(m_ctx.Model());
        value = StepWrap(value, step, range.first, range.last);
        break;
    }
    default:
        return;
    }
    const TvRow& tv = kTvRows[row - 1];
    m_ctx.record.*(tv.field) = value;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, tv.valueName, value);
    if (row == kBrightnessRow)
        NM_SetTVOutBrightness(static_cast<int>(value));
    else if (row == kContrastRow)
        NM_SetTVOutContrast(static_cast<int>(value));
}

void CTVOutPage::ChooseStandard(DWORD standard) {
    // Picking the standard already in force writes nothing.
    if (!RowExists(kStandardRow) || m_values[kStandardRow] == standard)
        return;
    m_values[kStandardRow] = standard;
    m_ctx.record.tvOutMode = standard;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"TV Out Mode", standard);
}

void CTVOutPage::OnPress(WPARAM wParam, LPARAM lParam, int id) {
    // Remembered so that OnRelease can tell whether the finger came up on the control it went down
    // on.
    m_pressed = id;
    if (id >= kFirstRow && id < kFirstRow + 5) {
        TapRow(wParam, lParam, id);
        return;
    }
    // Starts at row 2 because the standard is chosen through its radio choices, on release.
    for (int row = kBrightnessRow; row <= kHdmiRow; ++row) {
        if ((id == FieldArrowDown(row) || id == FieldArrowUp(row)) && RowExists(row)) {
            StartTouchRepeat(m_ctx.Window(), wParam, lParam);
            Change(row, id);
            RedrawRow(row, true);
            return;
        }
    }
}

void CTVOutPage::OnRelease(WPARAM wParam, LPARAM lParam, int id) {
    SettingsPage::OnRelease(wParam, lParam, id);
    // Sliding off one control and lifting on another chooses nothing.
    if (id != m_pressed)
        return;
    // A negative result means the id is no choice of this row; otherwise the choice number is
    // itself the stored standard.
    if (const int choice = RadioChoiceOf(kStandardRow, id); choice >= 0) {
        ChooseStandard(static_cast<DWORD>(choice));
        RedrawRow(kStandardRow, true);
    }
}

void CTVOutPage::StepLeftRight(int key) {
    const int row = m_ctx.focusedRow;
    // StepOf only tells here whether the key belongs to the group; Change works out the direction
    // from the key again. Brightness and contrast are left to StepValue.
    if (StepOf(kLeftRightKeys, key) && (row == kStandardRow || row == kSizeRow || row == kHdmiRow))
        Change(row, key);
}

void CTVOutPage::StepValue(int key) {
    const int row = m_ctx.focusedRow;
    if (StepOf(kValueKeys, key) && (row == kBrightnessRow || row == kContrastRow))
        Change(row, key);
}

void CTVOutPage::RedrawRow(int row, bool invalidate) {
    // Keeps the array and table lookups below within rows 1 to 5.
    if (row < kStandardRow || row > kHdmiRow)
        return;
    const DWORD value = m_values[row];
    if (row == kHdmiRow)
        SetText(m_ctx, RowLabel(row), u"HDMI " + m_ctx.Text(kTvRows[row - 1].label));
    else
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kTvRows[row - 1].label));
    switch (row) {
    case kStandardRow:
        // The choice texts "NTSC" and "PAL" stand in the script.
        SetRadio(m_ctx.kit, row, static_cast<int>(value));
        break;
    case kBrightnessRow:
    case kContrastRow:
        SetText(m_ctx, ValueText(row), FormatNumber(static_cast<int>(value)));
        // The bar is drawn against the top value of 10, so a value of 7 is passed as 7 of 10.
        SetBarRatio(m_ctx.kit, FocusedBackground(row), BarFill(row), static_cast<int>(value), 10);
        break;
    case kSizeRow:
        // The remainder keeps an out-of-range stored value inside the table: 4 shows the text of
        // entry 1, while the value itself stays 4.
        SetText(m_ctx, ValueText(row), m_ctx.Text(kSizeTexts[value % 3]));
        break;
    case kHdmiRow:
        // A stored value past the last entry, 5 or more, shows an empty text.
        SetText(m_ctx, ValueText(row), value < 5 ? kHdmiTexts[value] : u"");
        break;
    }
    if (invalidate)
        InvalidateRow(m_ctx, row);
}

}  // namespace setdesk
