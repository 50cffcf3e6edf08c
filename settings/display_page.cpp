// The Display page (see display_page.h).
#include "display_page.h"

#include "page_titles.h"
#include "registered_messages.h"
#include "settings_ids.h"

#include "device/device_drivers.h"
#include "device/file_helpers.h"
#include "device/key_repeat.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "skin/kit_strings.h"

#include <string>

namespace setdesk {

namespace {

// The six bar rows: label, range, the offset shown (contrast -10..10, colours -7..7), and
// where a change goes.
enum class LevelTarget { Brightness, Brightness3d, Contrast, Colour };
// Describes one bar row so that stepping and drawing need no code per row. The member pointer
// names the record field that mirrors the level, first and last bound the stored level, and
// shownOffset is added for display alone. valueName is null for the two brightness rows, which are
// announced by message and not written to the registry here.
struct BarRow {
    int row;
    int label;
    DWORD SettingsRecord::*field;
    DWORD first, last;
    int shownOffset;
    LevelTarget target;
    const WCHAR* valueName;
};
// Must stay in row order without gaps, because OnBrightnessChanged takes the entry at row - 1.
constexpr BarRow kBars[] = {
    {1, 26, &SettingsRecord::lcdBrightness, 1, 10, 0, LevelTarget::Brightness, nullptr},
    {2, 365, &SettingsRecord::lcdBrightness3d, 1, 10, 0, LevelTarget::Brightness3d, nullptr},
    {3, 342, &SettingsRecord::lcdContrast, 0, 20, -10, LevelTarget::Contrast, u"LCD Contrast"},
    {4, 343, &SettingsRecord::lcdRed, 0, 14, -7, LevelTarget::Colour, u"LCD Color R"},
    {5, 344, &SettingsRecord::lcdGreen, 0, 14, -7, LevelTarget::Colour, u"LCD Color G"},
    {6, 345, &SettingsRecord::lcdBlue, 0, 14, -7, LevelTarget::Colour, u"LCD Color B"},
};
constexpr int kBrightnessLabel3d = 364;  // row 1's label on the 3D model
constexpr int kCalibrationLabel = 27, kThemeLabel = 28, kLanguageLabel = 29;
constexpr int kCalibrationButton = 1560;
constexpr int kThemeBack = 1570, kThemeOn = 1571;
constexpr int kPageString = 23, kTitleString = 4;

// Null means the row has no bar, which callers use to ignore or pass on the other rows.
const BarRow* BarOf(int row) {
    for (const BarRow& bar : kBars)
        if (bar.row == row)
            return &bar;
    return nullptr;
}

constexpr KeyStep kValueKeys[] = {
    {kFieldIncreaseKey, 1}, {kIncreaseKey, 1}, {kFieldDecreaseKey, -1}, {kDecreaseKey, -1}};

// Posts and returns at once, so a slow receiver does not hold up the page.
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageW(HWND_BROADCAST, message, wParam, lParam);
}

// Drops the taps that queued up while the theme row redrew.
void FlushQueuedTaps(HWND window) {
    MSG msg;
    // The range runs from mouse move through the button messages, so moves are removed along with
    // taps. The loop ends when none is left.
    while (PeekMessageW(&msg, window, WM_LBUTTONDOWN - 1, WM_LBUTTONDOWN + 12, PM_REMOVE)) {
    }
}

}  // namespace

// Two rows depend on the model: row 2 needs the 3D display, and row 7 is left out with a
// capacitive touch panel. The levels are copied from the record into slots numbered by row.
CDisplayPage::CDisplayPage(SettingsContext& ctx)
    : SettingsPage(ctx),
      m_rows{{1, RowKind::Bar},
             {2, RowKind::Bar, 1, ctx.Has(kCap3d)},
             {3, RowKind::Bar},
             {4, RowKind::Bar},
             {5, RowKind::Bar},
             {6, RowKind::Bar},
             {7, RowKind::Button, 1, !ctx.Has(kCapCapacitiveTouch)},
             {kThemeRow, RowKind::List},
             {kLanguageRow, RowKind::List}} {
    for (const BarRow& bar : kBars)
        m_levels[bar.row] = ctx.record.*(bar.field);
    m_themes.Build(ctx.record.themePath);
}

// Rows without a level give 0.
DWORD CDisplayPage::Level(int row) const { return row >= 1 && row <= 6 ? m_levels[row] : 0; }

// Stores, announces or applies one bar's new level. Rows without a bar or absent on this model are
// ignored, so callers may pass any focused row.
void CDisplayPage::ChangeLevel(int row, int step) {
    const BarRow* bar = BarOf(row);
    if (!bar || !RowExists(row))
        return;
    const DWORD level = StepClamp(m_levels[row], step, bar->first, bar->last);
    // Levels stop at their ends: brightness 10 up stays 10, and a held key then causes no more
    // messages or driver calls.
    if (level == m_levels[row])
        return;
    m_levels[row] = level;
    m_ctx.record.*(bar->field) = level;
    switch (bar->target) {
    case LevelTarget::Brightness:
        // The last argument separates the two brightness levels, 0 for the normal one and 1 for
        // 3D, the same meaning as kind in OnBrightnessChanged.
        Broadcast(ChangeBrightnessMessage(), level, 0);
        break;
    case LevelTarget::Brightness3d:
        Broadcast(ChangeBrightnessMessage(), level, 1);
        break;
    case LevelTarget::Contrast:
        // Stored before the driver call: a failing driver still leaves the setting.
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, bar->valueName, level);
        NM_SetLCDContrast(level);
        break;
    case LevelTarget::Colour:
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, bar->valueName, level);
        // The driver takes all three colours at once, so the two unchanged ones are passed again.
        // m_levels already holds the new one.
        NM_SetLCDColor(m_levels[4], m_levels[5], m_levels[6]);
        break;
    }
}

// Takes over a level changed elsewhere without announcing it again, which would send the message
// round in circles. A level equal to the record's, such as one ChangeLevel just set, is dropped.
void CDisplayPage::OnBrightnessChanged(DWORD level, DWORD kind) {
    const int row = kind == 0 ? 1 : 2;
    if (kind > 1 || (kind == 1 && !m_ctx.Has(kCap3d)))
        return;
    const BarRow& bar = kBars[row - 1];
    if (level == m_ctx.record.*(bar.field))
        return;
    m_levels[row] = level;
    m_ctx.record.*(bar.field) = level;
    if (m_ctx.Page() == kPageDisplay)
        RedrawRow(row, true);
}

void CDisplayPage::OnPress(WPARAM wParam, LPARAM lParam, int id) {
    // Presses that arrive while the theme row is being drawn are dropped.
    if (m_busy)
        return;
    m_pressed = id;
    if (id >= kFirstRow && id < kFirstRow + 9) {
        TapRow(wParam, lParam, id);
        return;
    }
    // Arrow ids go in tens per row, with last digit 0 for down and 1 for up: 1531 is row 4, up.
    // The range test on the next line is needed because the division rounds toward zero, so 1491
    // would also give row 1.
    const int row = (id - 1500) / 10 + 1;
    const bool arrow = id >= 1500 && id <= 1581 && (id % 10) <= 1;
    if (arrow && row >= 1 && row <= 6 && RowExists(row)) {
        StartTouchRepeat(m_ctx.Window(), wParam, lParam);
        ChangeLevel(row, id % 10 == 1 ? 1 : -1);
        RedrawRow(row, true);
    } else if (arrow && row == kLanguageRow) {
        // A two-choice row: a held key toggles once, so no repeat.
        ToggleLanguage();
    } else if (id == FocusedBackground(kThemeRow)) {
        // Sets the text without a repaint; the repaint follows on release.
        DrawThemeRow(false, false);
        AfterTap();
    } else if (id == FocusedBackground(kLanguageRow)) {
        DrawLanguageRow(false);
        AfterTap();
    }
}

void CDisplayPage::OnRelease(WPARAM wParam, LPARAM lParam, int id) {
    SettingsPage::OnRelease(wParam, lParam, id);
    // The release counts when it is on the control that was pressed, so sliding off a button
    // cancels it.
    if (m_busy || id != m_pressed)
        return;
    if (id == kCalibrationButton && !m_ctx.Has(kCapCapacitiveTouch)) {
        TouchCalibrate();
    } else if (id == kThemeBack || id == kThemeOn) {
        // The theme steps on release, and the redraw that follows throws away taps made during the
        // step's wait.
        StepTheme(id);
        DrawThemeRow(true, true);
    } else if (id == FocusedBackground(kThemeRow)) {
        DrawThemeRow(true, true);
    } else if (id == FocusedBackground(kLanguageRow)) {
        DrawLanguageRow(true);
    }
}

void CDisplayPage::StepLeftRight(int key) {
    // The theme needs the direction, while the language has two choices and either key toggles it.
    if (m_ctx.focusedRow == kThemeRow && !m_busy)
        StepTheme(key);
    else if (m_ctx.focusedRow == kLanguageRow)
        ToggleLanguage();
}

void CDisplayPage::StepValue(int key) {
    // ChangeLevel ignores rows without a bar, so the focused row needs no test here.
    if (const int step = StepOf(kValueKeys, key))
        ChangeLevel(m_ctx.focusedRow, step);
}

// Accepts a key or an arrow's control id; anything but the two forward ones steps back. The test
// passed to the list tells it whether a theme's file exists.
void CDisplayPage::StepTheme(int key) {
    const bool forward = key == kRightKey || key == kThemeOn;
    m_themes.Step(forward, [](const std::u16string& path) { return FileExists(path.c_str()); });
    const std::u16string& path = m_themes.Current();
    // Still on the stored theme: no write, message or wait is needed.
    if (path == m_ctx.record.themePath)
        return;
    // The step blocks for the menu's reload below, longer than a repeat's period: a held key
    // would flip the theme at every repeat, so it steps once.
    StopTouchRepeat(m_ctx.Window());
    // Stored before the broadcast, since the message carries no path and a receiver has to find it
    // elsewhere.
    RegWriteString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Current Flash File Path", path.c_str());
    m_ctx.record.themePath = path;
    PostWaitWindow(1, 0);
    Broadcast(ChangeThemeMessage(), 0, 0);
    // The menu reloads its movie meanwhile; the busy pop-up covers it.
    Sleep(500);
    // Ends the pop-up opened before the wait; the two calls must stay paired.
    PostWaitWindow(0, 0);
}

// Switches between English and the system's language, replacing the texts on screen before the
// choice is stored and announced.
void CDisplayPage::ToggleLanguage() {
    const LANGID system = GetSystemDefaultLangID();
    // A language id holds the primary language in its low 10 bits and the sublanguage above:
    // 0x0412 gives 0x12 and 1.
    const WORD primary = system & 0x3FF;
    const WORD sub = system >> 10;
    // On an English system both choices would be the same.
    if (primary == LANG_ENGLISH)
        return;
    const bool toEnglish = m_ctx.record.language == primary;
    const WORD language = toEnglish ? WORD{LANG_ENGLISH} : primary;
    const WORD sublanguage = toEnglish ? WORD{0} : sub;
    // The other library is loaded first: when it cannot be, the window keeps the texts it has
    // and nothing is stored or announced (the device went on through a null text function).
    StringDll other;
    if (!other.Load(language, sublanguage))
        return;
    // Unloaded before the assignment, which overwrites the object that refers to the old library.
    m_ctx.strings.Unload();
    m_ctx.strings = other;
    m_ctx.record.language = language;
    m_ctx.record.sublanguage = sublanguage;
    // Title, page name and menu lie outside the page's rows, so Redraw alone would leave them in
    // the old language.
    SetText(m_ctx, kTitleText, m_ctx.Text(kTitleString));
    SetText(m_ctx, kPageNameText, m_ctx.Text(kPageString));
    SetMenuLabels(m_ctx);
    Redraw();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"language", language);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"sublanguage", sublanguage);
    Broadcast(WM_CHANGE_LANGUAGE, language, sublanguage);
}

void CDisplayPage::Redraw() { RedrawAll(0); }

void CDisplayPage::RedrawRow(int row, bool invalidate) {
    if (const BarRow* bar = BarOf(row)) {
        const int label = row == 1 && m_ctx.Has(kCap3d) ? kBrightnessLabel3d : bar->label;
        SetText(m_ctx, RowLabel(row), m_ctx.Text(label));
        // Contrast 10 shows as 0 and colour 0 as -7. The bar below uses the stored level, which
        // does not go negative.
        const int shown = static_cast<int>(m_levels[row]) + bar->shownOffset;
        SetText(m_ctx, ValueText(row), FormatNumber(shown));
        SetBarRatio(m_ctx.kit, FocusedBackground(row), BarFill(row),
                    static_cast<int>(m_levels[row]), static_cast<int>(bar->last));
    } else if (row == 7) {
        SetText(m_ctx, RowLabel(row), m_ctx.Text(kCalibrationLabel));
    } else if (row == kThemeRow) {
        // The theme and language rows repaint themselves, so both branches return before the
        // shared InvalidateRow.
        DrawThemeRow(invalidate, false);
        return;
    } else if (row == kLanguageRow) {
        DrawLanguageRow(invalidate);
        return;
    }
    if (invalidate)
        InvalidateRow(m_ctx, row);
}

void CDisplayPage::DrawThemeRow(bool invalidate, bool flush) {
    // Set while the row is drawn, so OnPress and OnRelease ignore input that arrives meanwhile.
    m_busy = true;
    SetText(m_ctx, RowLabel(kThemeRow), m_ctx.Text(kThemeLabel));
    SetText(m_ctx, ValueText(kThemeRow),
            skin::RemoveExtension(skin::GetFileNameFromPath(m_themes.Current())));
    if (invalidate && m_ctx.Window()) {
        InvalidateRow(m_ctx, kThemeRow);
        // Paints at once instead of waiting for the message loop, so the flush below comes after
        // the redraw and catches taps queued during it.
        UpdateWindow(m_ctx.Window());
        if (flush)
            FlushQueuedTaps(m_ctx.Window());
    }
    m_busy = false;
}

void CDisplayPage::DrawLanguageRow(bool invalidate) {
    SetText(m_ctx, RowLabel(kLanguageRow), m_ctx.Text(kLanguageLabel));
    // Text 0 comes from the loaded string library, so the value changes when ToggleLanguage swaps
    // libraries.
    SetText(m_ctx, ValueText(kLanguageRow), m_ctx.Text(0));
    if (invalidate)
        InvalidateRow(m_ctx, kLanguageRow);
}

}  // namespace setdesk
