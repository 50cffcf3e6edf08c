// leafread's option menu: commands, steps and what each setting does (see option_menu.h).
#include "option_menu.h"

#include "colour_tables.h"
#include "shell_posts.h"
#include "viewer_messages.h"
#include "viewer_settings.h"
#include "viewer_strings.h"

#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "uikit/program_settings.h"

namespace leafread {
namespace {

void WriteSetting(const WCHAR* name, DWORD value) {
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kViewerSettingsKey, name, value);
}

// A colour as the 4-byte binary value the viewer stores.
void WriteColour(HKEY key, const WCHAR* name, COLORREF colour) {
    // The bytes go out in memory order, lowest first, so 0x2D1E04 is stored as 04 1E 2D 00.
    RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&colour), sizeof colour);
}

// The index is used unchecked to reach the table; SetColorTable brings it into range before
// calling.
void WriteColourTable(int index) {
    WriteSetting(kColourTableValue, static_cast<DWORD>(index));
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kViewerSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return;
    const leafread::ColourTable& table = kColourTables[index];
    WriteColour(key, kBackgroundColourValue, table.background);
    WriteColour(key, kTextColourValue, table.text);
    WriteColour(key, kUnderlineColourValue, table.underline);
    RegCloseKey(key);
}

}  // namespace

COptionMenu::COptionMenu(TextPane& pane, SkinBitmaps& bitmaps) : m_pane(pane) {
    // The table's rows point at images, buttons and hotspots that are members of this object, so a
    // copy's rows would still point into the original; copying is deleted.
    BuildTable(bitmaps);
}

// The order matters. The window must be set before anything is invalidated, and the items must
// exist before SetColorTable, whose PlaceSelection looks at the selected item to decide whether
// the value box shows.
void COptionMenu::Create(HWND window, DWORD productId) {
    m_window = window;
    m_productId = productId;
    StoredOptions stored = ReadStoredOptions();
    m_items = BuildOptionItems(stored, ViewerText, productId);
    m_lineMode = stored.scrollType != 0;
    // Applying a table also writes it back, so a stored index out of range is replaced by 0 in the
    // registry too.
    SetColorTable(static_cast<int>(ReadViewerSetting(kColourTableValue, 0)));
    Select(m_selected);
}

// The values come from the registry again, where Apply has already put the viewer's own changes,
// so only the texts differ. Select then repaints the whole panel.
void COptionMenu::Rebuild() {
    m_items = BuildOptionItems(ReadStoredOptions(), ViewerText, m_productId);
    Select(m_selected);
}

// The arrows and hotspots of the panel send their commands here. Codes 28 and 29 carry an index in
// lParam: a bad one becomes table 0 for the colours but is ignored for the selection.
void COptionMenu::OnCommand(WPARAM code, LPARAM lParam) {
    switch (code) {
        case kCodeDecreaseRelease:
            Decrease();
            break;
        case kCodeIncreaseRelease:
            Increase();
            break;
        case kCodeDownRelease:
            Next();
            break;
        case kCodeUpRelease:
            Previous();
            break;
        case 22:  // the last item
            Select(kOptionCount - 1);
            break;
        case 24:  // the first item
            Select(0);
            break;
        case 25:  // the selected item back to its default, shown but not applied
            if (m_selected < static_cast<int>(m_items.size())) {
                m_items[m_selected].current = m_items[m_selected].defaultIndex;
                InvalidateValue(m_selected);
            }
            break;
        case 28:
            SetColorTable(static_cast<int>(lParam));
            break;
        case 29:
            Select(static_cast<int>(lParam));
            break;
        default:
            break;
    }
}

// Only the index is set. Going through Apply would answer the shell's broadcast with another one.
void COptionMenu::OnBrightnessChanged(WPARAM level) {
    for (OptionItem& item : m_items)
        if (item.kind == OptionKind::kBrightness)
            item.current = BrightnessIndex(static_cast<DWORD>(level));
}

void COptionMenu::Previous() {
    // The selection wraps: from item 0 it goes to item 6.
    Select(m_selected == 0 ? kOptionCount - 1 : m_selected - 1);
}

void COptionMenu::Next() {
    Select(m_selected == kOptionCount - 1 ? 0 : m_selected + 1);
}

// Does nothing until Create has built the items. After that m_selected is a valid index, since
// Select refuses others.
void COptionMenu::Increase() {
    if (m_items.empty())
        return;
    OptionItem& item = m_items[m_selected];
    if (item.kind == OptionKind::kColours) {
        // Table 11 is followed by table 0. SetColorTable stores and repaints by itself, so Apply
        // is not needed.
        SetColorTable(m_colourTable == kColourTableCount - 1 ? 0 : m_colourTable + 1);
        return;
    }
    // The index must move before Apply, which reads the new number from the item.
    item.current = StepOption(item, true);
    InvalidateValue(m_selected);
    Apply(item);
}

void COptionMenu::Decrease() {
    if (m_items.empty())
        return;
    OptionItem& item = m_items[m_selected];
    if (item.kind == OptionKind::kColours) {
        // Stepping back from table 0 gives table 11.
        SetColorTable(m_colourTable == 0 ? kColourTableCount - 1 : m_colourTable - 1);
        return;
    }
    item.current = StepOption(item, false);
    InvalidateValue(m_selected);
    Apply(item);
}

// With no items every index is refused, so m_selected keeps its earlier value.
void COptionMenu::Select(int index) {
    if (index < 0 || index >= kOptionCount || index >= static_cast<int>(m_items.size()))
        return;
    m_selected = index;
    PlaceSelection();
}

// Stores the setting and hands it to the text pane. Scroll, brightness and font settings use the
// value's number; the two-value items below use the index, which is the same as their number.
void COptionMenu::Apply(OptionItem& item) {
    int number = item.Number();
    switch (item.kind) {
        case OptionKind::kScrollType:
            WriteSetting(kScrollTypeValue, static_cast<DWORD>(number));
            m_lineMode = number != 0;
            m_pane.SetAutoscrollType(number);
            break;
        case OptionKind::kScrollSeconds:
            WriteSetting(kScrollSecondsValue, static_cast<DWORD>(number));
            // The registry keeps seconds, the pane takes milliseconds: 5 becomes 5000.
            m_pane.SetAutoscrollMsec(number * 1000);
            break;
        case OptionKind::kBrightness:
            // Registering the same name gives the same message id in every program, so the shell
            // recognises the broadcast. The level is not written to the registry here.
            PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(kChangeBrightnessMessage),
                         static_cast<WPARAM>(number), 0);
            break;
        case OptionKind::kFontSize: {
            WriteSetting(kFontSizeValue, static_cast<DWORD>(number));
            // The default font supplies only the face name; the size comes from the item.
            LOGFONTW font{};
            LoadDefaultFont(&font);
            m_pane.SetTextFont(font.lfFaceName, number, false);
            Relayout();
            break;
        }
        case OptionKind::kUnderline:
            WriteSetting(kUnderlineValue, static_cast<DWORD>(item.current));
            m_pane.SetUnderLine(item.current != 0);
            Relayout();
            break;
        case OptionKind::kLineBreaks:
            // Laying the whole text out again takes long: a held Increase or Decrease stops
            // here rather than flipping the setting on every tick.
            KillTimer(m_window, kTimerOptionIncrease);
            KillTimer(m_window, kTimerOptionDecrease);
            // The wait sign is put up before the long layout and taken down after it, so a new
            // exit between the two calls would leave it showing.
            ShowShellWait(true);
            WriteSetting(kNewLineValue, static_cast<DWORD>(item.current));
            m_pane.SetCR(item.current != 0);
            Relayout();
            ShowShellWait(false);
            break;
        // Increase and Decrease hand the colours to SetColorTable and return before reaching
        // Apply.
        case OptionKind::kColours:
            break;
    }
}

// InvalidateRect only marks the area, so the line buffer is rebuilt before the next WM_PAINT draws
// from it.
void COptionMenu::Relayout() {
    RECT view{};
    m_pane.GetViewRect(&view);
    InvalidateRect(m_window, &view, FALSE);
    m_pane.LineBufferInitailize();
}

void COptionMenu::SetColorTable(int index) {
    if (index < 0 || index >= kColourTableCount)
        index = 0;
    // Set before PlaceSelection, which positions the frame of the chosen sample from it.
    m_colourTable = index;
    PlaceSelection();
    // The qualified name is needed because the member function ColourTable() hides the type inside
    // this class.
    const leafread::ColourTable& table = kColourTables[index];
    m_pane.SetColor(table.background, table.text, table.underline);
    Relayout();
    WriteColourTable(index);
}

}  // namespace leafread
