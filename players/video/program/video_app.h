// VideoApp: the video player's application object. It owns the player, the skin manager, the
// event dispatcher, the main view and the list proxy, starts them in order (Start, InitLists),
// answers the shell's and the other programs' requests (copy data, player control, the pending
// path after the first paint) and releases them at exit (SaveAndRelease).
#pragma once

#include "engine/media_player.h"
#include "list_ctrl_proxy.h"
#include "main_view.h"

#include "skin/skin_dispatcher.h"
#include "skin/skin_manager.h"

#include <windows.h>

#include <memory>

class StringDll;

namespace cinora {

class VideoAppState;

class VideoApp {
public:
    VideoApp(HWND window, VideoAppState* state, const StringDll* strings,
             MediaServices& services = DeviceServices());
    virtual ~VideoApp();
    VideoApp(const VideoApp&) = delete;
    VideoApp& operator=(const VideoApp&) = delete;

    void LoadBitmaps(HINSTANCE instance);
    void FreeBitmaps();
    // False when COM, the view, the lists or the list library cannot start.
    bool Start(HINSTANCE instance);
    void SaveAndRelease();
    void LoadButtonSound();

    void DispatchToPage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCopyData(const COPYDATASTRUCT& data);
    void OnSkinReady();
    void OnPlayPendingFile();
    void OnPlayerControl(WPARAM code);
    void OnListSelectionChanged();
    void OnLanguageChanged();

    MediaPlayer& Player() { return m_player; }
    CMainView* View() { return m_view.get(); }
    ListCtrlProxy* Lists() { return m_lists.get(); }
    skin::CSkinManager& Skin() { return m_skin; }

private:
    bool InitLists();
    void SeekOneStep(bool forward);

    HWND m_window;
    HINSTANCE m_instance = nullptr;
    VideoAppState* m_state;
    const StringDll* m_strings;
    MediaPlayer m_player;
    skin::CSkinManager m_skin;
    skin::CSkinEventDispatcher m_dispatcher;
    std::unique_ptr<CMainView> m_view;
    std::unique_ptr<ListCtrlProxy> m_lists;
    bool m_comStarted = false;
};

}  // namespace cinora
