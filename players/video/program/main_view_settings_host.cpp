// CMainView as the settings menu's host: what the menu needs of the window (texts, repaints,
// posts, its scroll-bar timer, the loaded bitmaps) and of the application (the list's resume
// switch, the last-exit position).
#include "main_view.h"

#include "app_state.h"

#include "device/key_repeat.h"
#include "device/language_strings.h"

#include <nemar/button_sound.h>

namespace cinora {

namespace {

// The menu's bitmaps among those the application loaded.
struct MenuBitmap {
    int resourceId;
    StateBitmap slot;
};
constexpr MenuBitmap kMenuBitmaps[] = {
    {kBitmapRowArrows, kBitmap185},
    {kBitmapSyncArrows, kBitmap186},
    {kBitmapReset, kBitmap187},
    {kBitmapScrollTrack, kBitmap176},
};

}  // namespace

const WCHAR* CMainView::String(int id) {
    return m_env.strings ? m_env.strings->GetString(id) : nullptr;
}

void CMainView::Invalidate(const RECT& rect) { InvalidateRect(m_env.window, &rect, FALSE); }

void CMainView::SetControlText(int id, const std::u16string& text, bool redraw) {
    SetText(id, text, redraw);
}

void CMainView::PostToView(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageW(m_env.window, message, wParam, lParam);
}

void CMainView::PlayClick() {
    if (m_env.state->buttonSound)
        PlayClickSound();
}

void CMainView::SetScrollBarTimer(bool on) {
    KillTimer(m_env.window, kScrollBarTimerId);
    if (on)
        SetTimer(m_env.window, kScrollBarTimerId, kScrollBarTimerMs, nullptr);
}

void CMainView::StopTouchRepeat() { ::StopTouchRepeat(m_env.window); }

bool CMainView::TvOutputActive() const { return m_env.state->tvOutActive; }

HBITMAP CMainView::Bitmap(int resourceId) {
    for (const MenuBitmap& bitmap : kMenuBitmaps) {
        if (bitmap.resourceId == resourceId)
            return m_env.state->bitmaps[bitmap.slot];
    }
    return nullptr;
}

void CMainView::SetListResume(bool on) { m_lists->SetFileResume(on); }

void CMainView::StoreLastExitPosition(DWORD startPos, DWORD totalTime) {
    m_env.state->lastPosition = startPos;
    m_env.state->lastDuration = totalTime;
}

void CMainView::GetLastExitPosition(DWORD* startPos, DWORD* totalTime) {
    *startPos = m_env.state->lastPosition;
    *totalTime = m_env.state->lastDuration;
}

}  // namespace cinora
