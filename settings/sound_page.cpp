// The Sound page (see sound_page.h).
#include "sound_page.h"

#include "registered_messages.h"
#include "settings_ids.h"

#include "device/device_drivers.h"
#include "device/key_repeat.h"
#include "device/registry_helpers.h"

#include <nm_taskbar.h>

namespace setdesk {

namespace {

// Shows and changes the button sound and the S/PDIF output. Arrow presses step the sound at once,
// while an S/PDIF choice takes effect on release, and only if the same control was pressed. A
// change goes to the page's copy, the registry, the shared record and the device. The touch
// handlers redraw the changed row; StepLeftRight changes values without redrawing.
constexpr int kButtonSoundRow = 1, kSpdifRow = 2;
constexpr int kButtonSoundLabel = 32, kSpdifLabel = 34;
// Indexed by the button sound number, so it must keep the order and the five entries of
// kButtonSoundFiles.
constexpr int kButtonSoundTexts[] = {106, 159, 160, 161, 162};
constexpr int kOffText = 106, kOnText = 105;

}  // namespace

CSoundPage::CSoundPage(SettingsContext& ctx)
    : SettingsPage(ctx),
      m_rows{{kButtonSoundRow, RowKind::List}, {kSpdifRow, RowKind::Radio, 1, ctx.Has(kCapAnalogTv)}},
      m_buttonSound(ctx.record.buttonSound),
      m_spdif(ctx.record.spdifOutput) {
    TaskBarSetButtonSound(m_buttonSound > 0);
}

void CSoundPage::StepButtonSound(int step) {
    // The limits 0 and 4 are the first and last index of kButtonSoundFiles, which the next line
    // reads with the result.
    m_buttonSound = StepWrap(m_buttonSound, step, 0, 4);
    const WCHAR* path = kButtonSoundFiles[m_buttonSound];
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSoundKey, u"Button Sound", m_buttonSound);
    RegWriteString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath", path);
    m_ctx.record.buttonSound = m_buttonSound;
    m_ctx.record.buttonSoundPath = path;
    TaskBarSetButtonSound(m_buttonSound >= 1);
    // Carries only on or off, not which sound. It is posted after the registry writes, so a
    // receiver that reads the values there finds the new choice.
    PostMessageW(HWND_BROADCAST, ChangeButtonEffectMessage(), m_buttonSound != 0, 0);
    if (m_buttonSound != 0)
        Sleep(10);
}

void CSoundPage::ChooseSpdif(DWORD on) {
    // Choosing the current state again leaves the registry and the output alone.
    if (!RowExists(kSpdifRow) || m_spdif == on)
        return;
    m_spdif = on;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSoundKey, u"SPDIF Output", on);
    m_ctx.record.spdifOutput = on;
    NM_SetSPDIFOutput(on);
}

void CSoundPage::OnPress(WPARAM wParam, LPARAM lParam, int id) {
    // Stored for every id, including those not handled here, because OnRelease compares against
    // it.
    m_pressed = id;
    if (id >= kFirstRow && id < kFirstRow + 2) {
        TapRow(wParam, lParam, id);
    } else if (id == FieldArrowDown(kButtonSoundRow) || id == FieldArrowUp(kButtonSoundRow)) {
        StartTouchRepeat(m_ctx.Window(), wParam, lParam);
        StepButtonSound(id == FieldArrowUp(kButtonSoundRow) ? 1 : -1);
        RedrawRow(kButtonSoundRow, true);
    }
}

void CSoundPage::OnRelease(WPARAM wParam, LPARAM lParam, int id) {
    SettingsPage::OnRelease(wParam, lParam, id);
    if (id != m_pressed || !RowExists(kSpdifRow))
        return;
    if (const int choice = RadioChoiceOf(kSpdifRow, id); choice >= 0) {
        ChooseSpdif(static_cast<DWORD>(choice));
        RedrawRow(kSpdifRow, true);
    }
}

void CSoundPage::StepLeftRight(int key) {
    if (key != kLeftKey && key != kRightKey)
        return;
    if (m_ctx.focusedRow == kButtonSoundRow)
        StepButtonSound(key == kRightKey ? 1 : -1);
    else if (m_ctx.focusedRow == kSpdifRow)
        ChooseSpdif(m_spdif ? 0 : 1);
}

void CSoundPage::RedrawRow(int row, bool invalidate) {
    if (row == kButtonSoundRow) {
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kButtonSoundLabel));
        SetText(m_ctx, ValueText(row), m_ctx.Text(kButtonSoundTexts[m_buttonSound % 5]));
    } else if (row == kSpdifRow) {
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kSpdifLabel));
        SetText(m_ctx, RadioText(row, 0), m_ctx.Text(kOffText));
        SetText(m_ctx, RadioText(row, 1), m_ctx.Text(kOnText));
        SetRadio(m_ctx.kit, row, static_cast<int>(m_spdif));
    } else {
        return;
    }
    if (invalidate)
        InvalidateRow(m_ctx, row);
}

}  // namespace setdesk
