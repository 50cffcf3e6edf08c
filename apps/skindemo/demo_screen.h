// skindemo's window: a full-screen skinned window of three pages (now playing, library,
// settings) whose taps go through the skin kit's dispatcher to the page handlers below. The
// frame's corner exit (bottom-left, then bottom-right) closes it and ends the program.
#pragma once

#include "demo_player.h"

#include "device/frame_corner_exit.h"
#include "device/frame_message_table.h"
#include "skin/skin_dispatcher.h"
#include "skin/skin_manager.h"

#include <windows.h>

namespace skindemo {

inline constexpr const char16_t* kWindowClass = u"NemarSkinDemo";
inline constexpr int kScriptId = 140;

// Pages of the script.
inline constexpr int kPageNowPlaying = 1;
inline constexpr int kPageLibrary = 2;
inline constexpr int kPageSettings = 3;

class DemoScreen {
public:
    DemoScreen();
    ~DemoScreen();
    DemoScreen(const DemoScreen&) = delete;
    DemoScreen& operator=(const DemoScreen&) = delete;

    // Creates the window, loads the first page and shows it. FALSE when the window could not
    // be made.
    BOOL Create(HINSTANCE instance);
    HWND Window() const { return m_window; }
    int Page() const { return m_manager.CurrentPage(); }
    const DemoPlayer& Player() const { return m_player; }

    // Shows a page: the visible list, its handlers, the model's values, and a repaint.
    void ShowPage(int page);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    // The skin kit paints the page and takes its taps.
    template <UINT Message>
    static frame::MessageResult ToSkinKit(HWND window, WPARAM wParam, LPARAM lParam);
    static void OnTap(WPARAM, LPARAM, int controlId, void* self, void*, void*, void*);
    static frame::MessageResult OnRelease(HWND window, WPARAM wParam, LPARAM lParam);
    static frame::MessageResult OnDestroy(HWND window, WPARAM wParam, LPARAM lParam);
    void OnControl(int controlId);
    void OnRedraw();
    void OnTimer();
    // Puts the model's values into the visible controls of the current page.
    void ApplyModel(bool invalidate);
    void ApplyProgress(bool invalidate);

    skin::CSkinEventDispatcher m_dispatcher;
    skin::CSkinManager m_manager;
    DemoPlayer m_player;
    HWND m_window = nullptr;
    frame::CornerExit m_cornerExit;
};

}  // namespace skindemo
