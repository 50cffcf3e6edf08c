// CMainCtl: the audio player's controller, one per process. It owns the skin kit's manager and
// tap dispatcher, the list provider of NM_LIST.dll and the main screen, builds them at
// WM_CREATE, answers the window procedure's messages that concern them (copy data, the first
// paint, a language change, a changed play scope, the player-control codes) and saves the
// lists and settings on the exit path.
#pragma once

#include "player_view.h"

#include "skin/skin_dispatcher.h"
#include "skin/skin_manager.h"

#include <windows.h>

#include <memory>

class NMListProvider;

namespace tunora {

class CMainCtl {
public:
    CMainCtl();
    virtual ~CMainCtl();
    CMainCtl(const CMainCtl&) = delete;
    CMainCtl& operator=(const CMainCtl&) = delete;

    // Keeps the window and instance, the theme and script names, the digit bitmaps.
    void Init(HWND window, HINSTANCE instance);
    // The main screen, the skin, the lists and the start file; the process ends when COM or
    // the list library cannot be had.
    void OnCreate();
    // The skin kit's dispatch of one window message (WM_PAINT only validated without a page).
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCopyData(const COPYDATASTRUCT* data);
    void OnFirstPaint();
    void OnLanguageChange();
    void OnPlayScopeChanged(WPARAM kind, LPARAM value);
    void OnPlayerControl(WPARAM code);
    void OnAudioOpenRequest();
    void OnGuideSound(WPARAM mute);
    // Saves the lists' folders, the play list and the display modes; frees the libraries.
    void SaveState();

    skin::CSkinManager& Skin() { return m_skin; }
    skin::CSkinEventDispatcher& Dispatcher() { return m_dispatcher; }
    NMListProvider* Lists() const { return m_lists; }
    PlayerView* View() const { return m_view.get(); }

private:
    bool CreateListProvider();
    void ReadStartSettings();
    void FillStartLists(const std::u16string& folder, const std::u16string& file);

    HWND m_window = nullptr;
    HINSTANCE m_instance = nullptr;
    skin::CSkinManager m_skin;
    skin::CSkinEventDispatcher m_dispatcher;
    NMListProvider* m_lists = nullptr;
    std::unique_ptr<PlayerView> m_view;
    HMODULE m_listLibrary = nullptr;
};

}  // namespace tunora
