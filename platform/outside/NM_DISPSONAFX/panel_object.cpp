// PanelObject: creation, the two views, taps and keys, value changes of the user presets and
// the messages that tell the host.
#include "panel_object.h"

#include "panel_layout.h"

#include <windows.h>

#include <algorithm>

namespace sonafx_panel {

namespace {

using namespace nemar::sonafx;

// The edit rows past the bands: the preset field each one changes (restore, a byte of its
// own, has none here).
constexpr std::int32_t SonafxPreset::*kEffectFields[kEditRows - kBandRows] = {
    &SonafxPreset::bbe, &SonafxPreset::m3b, &SonafxPreset::threeDs, nullptr, &SonafxPreset::reverb};

std::int32_t* EffectField(SonafxPreset& preset, int row) {
    auto field = kEffectFields[row - kBandRows];
    return field ? &(preset.*field) : nullptr;
}

}  // namespace

int PanelObject::Create(HWND host, int x, int y, const WCHAR* parameterFile) {
    if (!host)
        return 0;
    m_host = host;
    m_origin = {x, y};
    m_file = parameterFile ? parameterFile : u"";
    m_store.Load(m_file.c_str());
    m_texts.Reload();
    m_view = View::List;
    m_row = m_store.Current();
    return 1;
}

void PanelObject::Show() {
    m_shown = true;
    Invalidate();
}

void PanelObject::Hide() {
    m_shown = false;
}

void PanelObject::SetView(int view, int) {
    ChangeView(view == 1 ? View::Edit : View::List);
}

int PanelObject::GetPreset(SonafxPreset* preset) {
    if (!preset)
        return 0;
    *preset = m_store.Preset(m_store.Current());
    preset->name[kPresetNameChars - 1] = 0;
    return 1;
}

void PanelObject::ChangeView(View view) {
    if (view == m_view)
        return;
    m_view = view;
    m_row = view == View::List ? m_store.Current() : 0;
    Post(kPanelView, WPARAM(view), 0);
    Invalidate();
}

// In the list the highlight moves and the preset under it becomes current; in the edit view
// the chosen row moves.
void PanelObject::MoveRow(int step) {
    int rows = m_view == View::List ? kPresetCount : kEditRows;
    int row = std::clamp(m_row + step, 0, rows - 1);
    if (m_view == View::List)
        Pick(row);
    m_row = row;
    Invalidate();
}

void PanelObject::Pick(int number) {
    if (number == m_store.Current())
        return;
    m_store.SetCurrent(number);
    m_row = number;
    Save();
    Post(kPanelPresetChosen, WPARAM(number), 0);
    Invalidate();
}

int PanelObject::EditValue(int row) const {
    SonafxPreset preset = m_store.Preset(m_store.Current());
    if (row < kBandRows)
        return preset.equaliser.words[kEqualiserGainWord + row];
    if (const std::int32_t* field = EffectField(preset, row))
        return *field;
    return preset.mpe;
}

void PanelObject::SetEditValue(int row, int value) {
    SonafxPreset& preset = m_store.Preset(m_store.Current());
    if (row < kBandRows)
        preset.equaliser.words[kEqualiserGainWord + row] = value;
    else if (std::int32_t* field = EffectField(preset, row))
        *field = value;
    else
        preset.mpe = BYTE(value);
}

void PanelObject::ChangeValue(int step) {
    int number = m_store.Current();
    if (m_view != View::Edit || !PresetStore::IsUser(number))
        return;
    int value = std::clamp(EditValue(m_row) + step, EditMin(m_row), EditMax(m_row));
    if (value == EditValue(m_row))
        return;
    SetEditValue(m_row, value);
    Save();
    Post(kPanelValuesChanged, 0, LPARAM(number));
    Invalidate();
}

// Resetting loses the user's values: the host asks first and passes kPanelAsks back.
void PanelObject::ResetPreset() {
    if (PresetStore::IsUser(m_store.Current()))
        Post(kPanelAsks, WPARAM(m_store.Current()), 0);
}

int PanelObject::RowAt(POINT point) const {
    int x = point.x - m_origin.x, y = point.y - m_origin.y - kRowsTop;
    int height = m_view == View::List ? kListRowHeight : kEditRowHeight;
    int rows = m_view == View::List ? kPresetCount : kEditRows;
    if (x < kRowLeft || x >= kRowRight || y < 0 || y >= rows * height)
        return -1;
    return y / height;
}

// A tap on a preset picks it; on the current one it opens the edit view. In the edit view a
// tap chooses the row.
void PanelObject::Tap(POINT point) {
    int row = RowAt(point);
    if (row < 0)
        return;
    if (m_view == View::List) {
        if (row == m_store.Current())
            ChangeView(View::Edit);
        else
            Pick(row);
        return;
    }
    m_row = row;
    Invalidate();
}

LRESULT PanelObject::WndProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        if (m_shown)
            Paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    if (message == WM_LBUTTONUP && m_shown) {
        Tap({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    }
    if (message == kPanelAsks && PresetStore::IsUser(int(wParam))) {
        int number = int(wParam);
        m_store.Preset(number) = PresetStore::BuiltIn(number);
        Save();
        Post(kPanelValuesChanged, 0, LPARAM(number));
        Invalidate();
        return 1;
    }
    return 0;
}

void PanelObject::Save() {
    m_store.Save(m_file.c_str());
}

void PanelObject::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_host)
        PostMessageW(m_host, message, wParam, lParam);
}

void PanelObject::Invalidate() {
    if (!m_host || !m_shown)
        return;
    RECT area = {m_origin.x, m_origin.y, m_origin.x + kPanelWidth, m_origin.y + kPanelHeight};
    InvalidateRect(m_host, &area, FALSE);
}

}  // namespace sonafx_panel
