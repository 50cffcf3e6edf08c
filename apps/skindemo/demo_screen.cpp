// skindemo's screen: the window, its pages and what their controls do (see demo_screen.h).
#include "demo_screen.h"

#include "device/frame_window_class.h"

namespace skindemo {

namespace {

// Control ids of the script.
constexpr int kTabFirst = 1;  // tabs 1 to 3 show pages 1 to 3
constexpr int kTabLast = 3;
constexpr int kTitle = 110, kArtist = 111, kAlbum = 112;
constexpr int kBar = 185, kBarFill = 186, kThumb = 1862;
constexpr int kElapsed = 120, kLength = 121;
constexpr int kPrevious = 130, kPlay = 131, kNext = 132;
constexpr int kFirstRow = 201;
constexpr int kFirstSwitch = 310;

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 1000;

DemoScreen* g_screen = nullptr;

}  // namespace

DemoScreen::DemoScreen() { g_screen = this; }

DemoScreen::~DemoScreen() {
    if (m_window)
        DestroyWindow(m_window);
    g_screen = nullptr;
}

BOOL DemoScreen::Create(HINSTANCE instance) {
    frame::RegisterWindowClass(instance, {kWindowClass, WindowProc});
    m_window = CreateWindowExW(0, kWindowClass, u"skindemo", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                               nullptr, nullptr, instance, nullptr);
    if (!m_window)
        return FALSE;

    // Every page answers the same taps: the tab bar is on all of them.
    for (int page : {kPageNowPlaying, kPageLibrary, kPageSettings})
        m_dispatcher.RegisterHandler(this, WM_LBUTTONUP, OnTap, page);
    m_manager.SetWindow(m_window);
    m_manager.SetCurrentPage(kPageNowPlaying);
    m_manager.LoadSkin(kScriptId, instance, skin::kLoadFirstPage);
    m_dispatcher.ActivatePage();
    ApplyModel(false);
    SetTimer(m_window, kTickTimer, kTickMs, nullptr);
    UpdateWindow(m_window);
    return TRUE;
}

void DemoScreen::ShowPage(int page) {
    m_manager.SetCurrentPage(page);
    m_manager.ShowPage();
    m_dispatcher.ActivatePage();
    ApplyModel(false);
    InvalidateRect(m_window, nullptr, FALSE);
}

LRESULT CALLBACK DemoScreen::WindowProc(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept {
    // Only the screen's own window is handled here; the table's handlers reach it as g_screen.
    if (!g_screen || g_screen->m_window != window)
        return DefWindowProcW(window, message, wParam, lParam);
    static constexpr frame::MessageRoute kRoutes[] = {
        {skin::WM_SKIN_REDRAW,
         [](HWND, WPARAM, LPARAM) -> frame::MessageResult { return g_screen->OnRedraw(), 0; }},
        {WM_TIMER,
         [](HWND, WPARAM, LPARAM) -> frame::MessageResult { return g_screen->OnTimer(), 0; }},
        {WM_ERASEBKGND, frame::Answer<1>},  // the paint covers the whole window
        {WM_PAINT, ToSkinKit<WM_PAINT>},
        {WM_LBUTTONDOWN, ToSkinKit<WM_LBUTTONDOWN>},
        {WM_LBUTTONUP, OnRelease},
        {WM_DESTROY, OnDestroy},
    };
    return frame::DispatchByTable(kRoutes, window, message, wParam, lParam);
}

template <UINT Message>
frame::MessageResult DemoScreen::ToSkinKit(HWND window, WPARAM wParam, LPARAM lParam) {
    g_screen->m_dispatcher.Dispatch(window, Message, wParam, lParam, false, true);
    return 0;
}

// A tap goes to the skin kit; the corners in turn close the window.
frame::MessageResult DemoScreen::OnRelease(HWND window, WPARAM wParam, LPARAM lParam) {
    ToSkinKit<WM_LBUTTONUP>(window, wParam, lParam);
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (g_screen->m_cornerExit.Tap(point))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

// The window is gone: the program ends.
frame::MessageResult DemoScreen::OnDestroy(HWND window, WPARAM, LPARAM) {
    KillTimer(window, kTickTimer);
    g_screen->m_window = nullptr;
    PostQuitMessage(0);
    return 0;
}

void DemoScreen::OnTap(WPARAM, LPARAM, int controlId, void* self, void*, void*, void*) {
    static_cast<DemoScreen*>(self)->OnControl(controlId);
}

void DemoScreen::OnControl(int id) {
    if (id >= kTabFirst && id <= kTabLast) {
        // Also for the page shown: the release feedback has drawn the tab over the page's
        // accent line.
        ShowPage(id);
        return;
    }
    if (id >= kFirstRow && id < kFirstRow + DemoPlayer::kSongCount) {
        m_player.Select(id - kFirstRow);
        if (!m_player.Playing())
            m_player.TogglePlay();
        ShowPage(kPageNowPlaying);
        return;
    }
    if (id >= kFirstSwitch && id < kFirstSwitch + DemoPlayer::kSwitchCount) {
        m_player.ToggleSwitch(id - kFirstSwitch);
    } else if (id == kPlay) {
        m_player.TogglePlay();
    } else if (id == kNext) {
        m_player.Next();
    } else if (id == kPrevious) {
        m_player.Previous();
    } else {
        return;
    }
    ApplyModel(true);
}

// The rest of the script has been read after the first paint: touches may come in.
void DemoScreen::OnRedraw() {
    m_manager.Store().SetReloadPending(false);
    m_dispatcher.SetTouchLock(false);
    InvalidateRect(m_window, nullptr, FALSE);
}

void DemoScreen::OnTimer() {
    if (!m_player.Playing())
        return;
    const int song = m_player.SongIndex();
    m_player.Tick();
    if (Page() != kPageNowPlaying)
        return;
    if (song != m_player.SongIndex())
        ApplyModel(true);
    else
        ApplyProgress(true);
}

void DemoScreen::ApplyModel(bool invalidate) {
    switch (Page()) {
    case kPageNowPlaying: {
        const DemoSong& song = m_player.Song();
        m_manager.SetControlText(kTitle, song.title, invalidate);
        m_manager.SetControlText(kArtist, song.artist, invalidate);
        m_manager.SetControlText(kAlbum, song.album, invalidate);
        // The play button's sheet holds play and pause side by side.
        m_manager.SetSpriteCell(kPlay, m_player.Playing(), false);
        ApplyProgress(invalidate);
        if (invalidate) {
            RECT play;
            if (m_manager.GetControlRect(kPlay, &play)) {
                const RECT area{play.left, play.top, play.left + play.right,
                                play.top + play.bottom};
                InvalidateRect(m_window, &area, FALSE);
            }
        }
        break;
    }
    case kPageLibrary:
        for (int i = 0; i < DemoPlayer::kSongCount; ++i) {
            // Rows start with a few blanks: the kit draws a text from its rectangle's edge.
            std::u16string row = u"   ";
            row += DemoPlayer::SongAt(i).title;
            m_manager.SetControlText(kFirstRow + i, row, invalidate);
        }
        break;
    case kPageSettings:
        for (int i = 0; i < DemoPlayer::kSwitchCount; ++i) {
            m_manager.SetSpriteCell(kFirstSwitch + i, m_player.Switch(i), false);
            RECT r;
            if (invalidate && m_manager.GetControlRect(kFirstSwitch + i, &r)) {
                const RECT area{r.left, r.top, r.left + r.right, r.top + r.bottom};
                InvalidateRect(m_window, &area, FALSE);
            }
        }
        break;
    default:
        break;
    }
}

void DemoScreen::ApplyProgress(bool invalidate) {
    const int length = m_player.Song().lengthSeconds;
    m_manager.SetBarRatio(kBar, kBarFill, -1, -1, kThumb, m_player.PositionSeconds(), length, 0,
                          0, 0, invalidate);
    m_manager.SetControlText(kElapsed, FormatTime(m_player.PositionSeconds()), invalidate);
    m_manager.SetControlText(kLength, FormatTime(length), invalidate);
}

}  // namespace skindemo
