// The button-sound program's window and its one message (folder: startup/buttonsound, the
// program; NM_TASKBAR and common/device/program_messages.h take them from here, since the
// outside libraries of the platform cannot include common/). Any program asks for the click by
// posting WM_BUTTON_SOUND_PLAY to the window it finds by this name; the numbers are the
// device's.
#pragma once

#include <winuser.h>

// FindWindow with no class and this name.
inline constexpr WCHAR kButtonSoundWindowName[] = u"NEMAR_BTNSND";
// Play the click: posted, no parameters.
#define WM_BUTTON_SOUND_PLAY (WM_USER + 1)

// Posts WM_BUTTON_SOUND_PLAY to the button-sound window, found afresh; nothing when it is not
// running. The caller checks the "Button Sound" setting.
inline void PlayClickSound() {
    if (HWND sound = FindWindowW(nullptr, kButtonSoundWindowName))
        PostMessageW(sound, WM_BUTTON_SOUND_PLAY, 0, 0);
}
