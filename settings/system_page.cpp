// The System page (see system_page.h).
#include "system_page.h"

#include "settings_ids.h"

#include "device/device_drivers.h"
#include "device/key_repeat.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

namespace setdesk {

namespace {

// Handles the start program, the hold setting and WiFi. The first two are kept in the record and
// the registry as they change. WiFi belongs to the shell: the page sends a request, shows the
// wanted state meanwhile and takes the answer in OnWifiState. Radio choices act on release over
// the pressed control, the hold arrows on press.
constexpr int kStartRow = 1, kHoldRow = 2;
constexpr int kStartLabel = 65, kHoldLabel = 66, kWifiLabel = 354;
constexpr int kMenuText = 152;
constexpr int kHoldTexts[] = {136, 153, 164};
constexpr int kOffText = 106, kOnText = 105;
constexpr LPARAM kWifiOff = 0, kWifiOn = 3;

}  // namespace

// On models without them, hold is 1 whatever the record says and WiFi is 0; the record itself is
// not changed. The WiFi state is asked of the device because the record has no field for it.
CSystemPage::CSystemPage(SettingsContext& ctx)
    : SettingsPage(ctx),
      m_rows{{kStartRow, RowKind::Radio},
             {kHoldRow, RowKind::List, 1, ctx.Has(kCapHold)},
             {kWifiRow, RowKind::Radio, 1, ctx.Has(kCapWifi)}},
      m_startProgram(ctx.record.startProgram),
      m_hold(ctx.Has(kCapHold) ? ctx.record.holdSetting : 1),
      m_wifi(ctx.Has(kCapWifi) ? NM_GetWiFiPowerState() : 0) {}

void CSystemPage::ChooseStartProgram(DWORD value) {
    m_startProgram = value;
    m_ctx.record.startProgram = value;
    // Written also when unchanged.
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Start Program", value);
}

void CSystemPage::StepHold(int step) {
    // Needed here as well as in OnPress, since StepLeftRight calls this without checking the row.
    if (!RowExists(kHoldRow))
        return;
    m_hold = StepWrap(m_hold, step, 0, 2);
    m_ctx.record.holdSetting = m_hold;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold Setting", m_hold);
}

void CSystemPage::ChooseWifi(DWORD on) {
    // m_wifi is kept as received, so the two are compared as on or off and not as numbers: 3 and 1
    // both count as on, and no request is sent.
    if (!RowExists(kWifiRow) || (m_wifi != 0) == (on != 0))
        return;
    // Set before the shell answers, so the redraw after a tap shows the choice and a second tap on
    // it sends nothing.
    m_wifi = on;
    // The shell switches the radio and answers with WM_WIFI_STATE; nothing is stored here.
    SendToShell(WM_WIFI_CONTROL, 0, on ? kWifiOn : kWifiOff);
}

void CSystemPage::OnWifiState(DWORD on) {
    if (!RowExists(kWifiRow))
        return;
    m_wifi = on;
    // The state is stored whichever page is open, but drawn only on this one: a row's controls are
    // addressed by row number alone, and other pages have a row 3 too.
    if (m_ctx.Page() == kPageSystem)
        RedrawRow(kWifiRow, true);
}

void CSystemPage::OnPress(WPARAM wParam, LPARAM lParam, int id) {
    m_pressed = id;
    if (id >= kFirstRow && id < kFirstRow + 3) {
        TapRow(wParam, lParam, id);
    } else if ((id == FieldArrowDown(kHoldRow) || id == FieldArrowUp(kHoldRow)) &&
               RowExists(kHoldRow)) {
        StartTouchRepeat(m_ctx.Window(), wParam, lParam);
        StepHold(id == FieldArrowUp(kHoldRow) ? 1 : -1);
        RedrawRow(kHoldRow, true);
    }
}

void CSystemPage::OnRelease(WPARAM wParam, LPARAM lParam, int id) {
    SettingsPage::OnRelease(wParam, lParam, id);
    if (id != m_pressed)
        return;
    // The start row is on every model and needs no check; the WiFi row below does.
    if (const int choice = RadioChoiceOf(kStartRow, id); choice >= 0) {
        ChooseStartProgram(static_cast<DWORD>(choice));
        RedrawRow(kStartRow, true);
    } else if (const int wifi = RadioChoiceOf(kWifiRow, id); wifi >= 0 && RowExists(kWifiRow)) {
        ChooseWifi(static_cast<DWORD>(wifi));
        RedrawRow(kWifiRow, true);
    }
}

void CSystemPage::StepLeftRight(int key) {
    if (key != kLeftKey && key != kRightKey)
        return;
    switch (m_ctx.focusedRow) {
    case kStartRow:
        ChooseStartProgram(m_startProgram ? 0 : 1);
        break;
    case kHoldRow:
        StepHold(key == kRightKey ? 1 : -1);
        break;
    case kWifiRow:
        // Goes through ChooseWifi's own checks, so a focused row number 3 on a model without WiFi
        // sends nothing.
        ChooseWifi(m_wifi ? 0 : 1);
        break;
    default:
        break;
    }
}

void CSystemPage::RedrawRow(int row, bool invalidate) {
    switch (row) {
    case kStartRow:
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kStartLabel));
        SetText(m_ctx, RadioText(row, 0), m_ctx.Text(kMenuText));
        SetText(m_ctx, RadioText(row, 1), u"Windows CE");
        SetRadio(m_ctx.kit, row, static_cast<int>(m_startProgram));
        break;
    case kHoldRow:
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kHoldLabel));
        // The remainder keeps the index within the three texts; StepHold's limits 0 to 2 match
        // them.
        SetText(m_ctx, ValueText(row), m_ctx.Text(kHoldTexts[m_hold % 3]));
        break;
    case kWifiRow:
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kWifiLabel));
        SetText(m_ctx, RadioText(row, 0), m_ctx.Text(kOffText));
        SetText(m_ctx, RadioText(row, 1), m_ctx.Text(kOnText));
        // Reduced to 0 or 1 because m_wifi may be another non-zero number and the row has two
        // choices.
        SetRadio(m_ctx.kit, row, m_wifi ? 1 : 0);
        break;
    default:
        return;
    }
    if (invalidate)
        InvalidateRow(m_ctx, row);
}

}  // namespace setdesk
