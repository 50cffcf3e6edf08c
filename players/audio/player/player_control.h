// What the audio player's window does with the shell's and the keys' player-control codes
// (WM_PLAYER_CONTROL wParam) on each page, and the other small decisions of its window
// procedure that depend on nothing but numbers: the USB notices it passes by on some models
// and the path a WM_COPYDATA hands over.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tunora {

enum class ControlAction {
    None,
    PlayPause,         // toggle
    PlayPauseNoToggle, // 302 on pages 1 and 6
    ToggleAB,
    Stop,
    SeekBack,     // one step, only while playing
    SeekForward,  // one step, only while playing
    Previous,     // without skip
    Next,         // without skip
    ListPageUp,   // list provider slot 35
    ListPageDown, // slot 36
    ViewUp,
    ViewDown,
    ViewBack,
    ViewDecrease,
    ViewIncrease,
    StartChosen,
    NextTab,  // the tab of the next page, 6 wrapping to 1
    FolderTab,
    Pause,
};

// The action of code on page (1..6); None for codes the player does not take there.
ControlAction PlayerControlAction(WPARAM code, int page);

// The tab button the next-tab code presses on page: 1 -> 2 ... 6 -> 1.
int NextTabPage(int page);

// Models (by USB product id) whose player passes WM_USB_NOTIFY by.
bool IgnoresUsbNotice(DWORD productId);

// The path of a WM_COPYDATA open request (dwData 6634): the text within cbData, at most 260
// characters, cut at its terminator. Nothing for another dwData or no data.
std::optional<std::u16string> CopyDataOpenPath(const COPYDATASTRUCT& data);

}  // namespace tunora
