// The Power page (see power_page.h).
#include "power_page.h"

#include "settings_ids.h"

#include "device/key_repeat.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

#include <span>

namespace setdesk {

namespace {

// How a list row's index is told to the shell after it is written.
struct PowerRow {
    // Must equal the entry's position in kPowerRows plus one, because StepList finds the entry by
    // row - 1 while the constructor stores by this number.
    int row;
    DWORD SettingsRecord::*field;
    const WCHAR* key;
    const WCHAR* valueName;
    std::span<const DWORD> times;  // by index: ms (sleep) or s (auto-off)
    UINT message;
    // Tells apart the settings that share one message: 1 and 2 are the LCD times, 5 and 6 the
    // power times.
    WPARAM wParam;
};
const PowerRow kPowerRows[] = {
    {1, &SettingsRecord::sleep, kSystemKey, u"Sleep", kSleepTimesMs, WM_MAIN_COMMAND,
     SET_SLEEP_TIMER},
    {2, &SettingsRecord::lcdAutoOffBattery, kDisplayKey, u"LCD AutoOff Battery",
     kLcdAutoOffSeconds, WM_AUTOOFF_TIMEOUT, 1},
    {3, &SettingsRecord::lcdAutoOffAdapter, kDisplayKey, u"LCD AutoOff Adapter",
     kLcdAutoOffSeconds, WM_AUTOOFF_TIMEOUT, 2},
    {4, &SettingsRecord::powerAutoOffBattery, kSystemKey, u"Power AutoOff Battery",
     kPowerAutoOffSeconds, WM_AUTOOFF_TIMEOUT, 5},
    {5, &SettingsRecord::powerAutoOffAdapter, kSystemKey, u"Power AutoOff Adapter",
     kPowerAutoOffSeconds, WM_AUTOOFF_TIMEOUT, 6},
};

// The value texts: "off" (136), or a seconds (137), minutes (138) or hours (139) format with
// the number, by index.
struct Shown {
    int format;
    int number;
};
// Entries run parallel to the row's times, since one index picks both the text shown here and the
// time sent to the shell. A time added to one list needs its text at the same place in the other.
constexpr Shown kSleepShown[] = {{136, 0}, {138, 30}, {139, 1}, {139, 2}};
constexpr Shown kLcdShown[] = {{136, 0}, {137, 15}, {137, 30}, {138, 1}, {138, 2}, {138, 5}};
constexpr Shown kPowerShown[] = {{136, 0}, {138, 1}, {138, 2}, {138, 3},
                                 {138, 4}, {138, 5}, {138, 10}, {138, 30}};
// The empty first entry lets the row number, which starts at 1, be used directly as the index.
constexpr std::span<const Shown> kShownByRow[] = {{}, kSleepShown, kLcdShown, kLcdShown,
                                                  kPowerShown, kPowerShown};

constexpr int kSleepLabel = 68, kLcdOffLabel = 69, kPowerOffLabel = 70;
constexpr int kBatteryText = 71, kAdapterText = 72;
constexpr int kOffTypeLabel = 73, kPowerOffText = 74, kSleepModeText = 75;

}  // namespace

CPowerPage::CPowerPage(SettingsContext& ctx)
    : SettingsPage(ctx),
      m_rows{{1, RowKind::List},  {2, RowKind::List}, {3, RowKind::List},
             {4, RowKind::List},  {5, RowKind::List}, {kOffTypeRow, RowKind::Radio}} {
    for (const PowerRow& row : kPowerRows)
        m_values[row.row] = ctx.record.*(row.field);
    m_values[kOffTypeRow] = ctx.record.powerOffType;
}

// Moves the row's index one step with wrap-around, then keeps the page copy, the shared record,
// the registry and the shell in line. With six times, a step up from index 5 gives 0 and a step
// down from 0 gives 5. The registry keeps the index, while the shell gets the time it stands for.
// Row 0, the left menu, and the radio row are turned away by the range check.
void CPowerPage::StepList(int row, int step) {
    if (row < 1 || row > 5)
        return;
    const PowerRow& power = kPowerRows[row - 1];
    const DWORD last = static_cast<DWORD>(power.times.size() - 1);
    const DWORD index = StepWrap(m_values[row], step, 0, last);
    // Stored and sent whether or not the index changed; without a shell only the write stays.
    m_values[row] = index;
    m_ctx.record.*(power.field) = index;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, power.key, power.valueName, index);
    SendToShell(power.message, power.wParam, static_cast<LPARAM>(power.times[index]));
}

// Unlike StepList, an unchanged choice returns before any write. A new one goes to the record and
// to two registry keys, which have to hold the same type.
void CPowerPage::ChooseOffType(DWORD type) {
    if (m_values[kOffTypeRow] == type)
        return;
    m_values[kOffTypeRow] = type;
    m_ctx.record.powerOffType = type;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Power Off Type", type);
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kPioKey, u"OffType", type);
}

// Takes over a value that has already been written, so it neither stores it nor sends it back to
// the shell. The copies are refreshed even while another page is shown, but drawing is not: pages
// share the row and value controls, and a redraw would overwrite the other page's text.
void CPowerPage::OnSleepChanged() {
    DWORD sleep = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSystemKey, u"Sleep", &sleep, 0);
    m_ctx.record.sleep = sleep;
    m_values[1] = sleep;
    if (m_ctx.Page() == kPagePower)
        RedrawRow(1, true);
}

// List arrows act at the press so that holding one can repeat the step. The radio choices wait for
// the release, and the pressed id is kept for that comparison.
void CPowerPage::OnPress(WPARAM wParam, LPARAM lParam, int id) {
    m_pressed = id;
    if (id >= kFirstRow && id < kFirstRow + 6) {
        TapRow(wParam, lParam, id);
        return;
    }
    for (int row = 1; row <= 5; ++row) {
        if (id == FieldArrowDown(row) || id == FieldArrowUp(row)) {
            StartTouchRepeat(m_ctx.Window(), wParam, lParam);
            StepList(row, id == FieldArrowUp(row) ? 1 : -1);
            RedrawRow(row, true);
            return;
        }
    }
}

void CPowerPage::OnRelease(WPARAM wParam, LPARAM lParam, int id) {
    SettingsPage::OnRelease(wParam, lParam, id);
    // A finger that slides onto a choice from another control, or off it before lifting, chooses
    // nothing.
    if (id != m_pressed)
        return;
    if (const int choice = RadioChoiceOf(kOffTypeRow, id); choice >= 0) {
        // Choices count from 0 and stored types from 1, so the second choice is stored as 2.
        ChooseOffType(static_cast<DWORD>(choice) + 1);
        RedrawRow(kOffTypeRow, true);
    }
}

// Changes and stores the value without repainting the row, which the touch paths do themselves.
void CPowerPage::StepLeftRight(int key) {
    if (key != kLeftKey && key != kRightKey)
        return;
    // With two choices both keys do the same: type 1 becomes 2, and any other value becomes 1.
    if (m_ctx.focusedRow == kOffTypeRow)
        ChooseOffType(m_values[kOffTypeRow] == 1 ? 2 : 1);
    else
        StepList(m_ctx.focusedRow, key == kRightKey ? 1 : -1);
}

void CPowerPage::RedrawRow(int row, bool invalidate) {
    if (row == kOffTypeRow) {
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kOffTypeLabel));
        SetText(m_ctx, RadioText(row, 0), m_ctx.Text(kPowerOffText));
        SetText(m_ctx, RadioText(row, 1), m_ctx.Text(kSleepModeText));
        // Any type but 2 shows the first choice, so an unexpected stored value still leaves one
        // image selected.
        SetRadio(m_ctx.kit, row, m_values[row] == 2 ? 1 : 0);
    } else if (row >= 1 && row <= 5) {
        std::u16string label = m_ctx.Text(kSleepLabel);
        if (row > 1) {
            // Rows 2 and 3 are the LCD pair, 4 and 5 the power pair; within each, the even row is
            // battery and the odd one adapter.
            label = m_ctx.Text(row <= 3 ? kLcdOffLabel : kPowerOffLabel) + u" (" +
                    m_ctx.Text(row % 2 == 0 ? kBatteryText : kAdapterText) + u")";
        }
        SetText(m_ctx, RowLabel(row), label);
        const std::span<const Shown> shown = kShownByRow[row];
        // An index past the table shows the last entry: a stored sleep index of 9 appears as entry
        // 3, two hours. The stored value itself is not changed here.
        const Shown& value = shown[std::min<size_t>(m_values[row], shown.size() - 1)];
        // A number of 0 marks the "off" entry, whose string is shown as it is, with nothing to
        // insert.
        SetText(m_ctx, ValueText(row),
                value.number ? m_ctx.Format(value.format, value.number) : m_ctx.Text(value.format));
    } else {
        return;
    }
    if (invalidate)
        InvalidateRow(m_ctx, row);
}

}  // namespace setdesk
