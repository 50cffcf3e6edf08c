// The button-sound window's messages (see button_sound_window.h).
#include "button_sound_window.h"

#include "click_sound.h"

#include "device/frame_message_table.h"
#include "device/frame_window_class.h"

#include <mmsystem.h>
#include <nemar/button_sound.h>

namespace buttonsound {
namespace {

constexpr WCHAR kClassName[] = u"NEMAR_BTNSND";

frame::MessageResult OnPlay(HWND, WPARAM, LPARAM) {
    PlayClick();
    return 0;
}

// Posted by the shell as it quits, not sent by DestroyWindow: the window goes with the program.
frame::MessageResult OnDestroy(HWND, WPARAM, LPARAM) {
    PlaySoundW(nullptr, nullptr, 0);  // a click still playing ends with the program
    PostQuitMessage(0);
    return 0;
}

constexpr frame::MessageRoute kRoutes[] = {
    {WM_BUTTON_SOUND_PLAY, OnPlay},
    {WM_DESTROY, OnDestroy},
};

}  // namespace

bool OpenButtonSoundWindow(HINSTANCE instance) {
    if (!frame::RegisterWindowClass(instance, {kClassName, frame::TableProc<kRoutes>}))
        return false;
    return CreateWindowExW(0, kClassName, kButtonSoundWindowName, WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, instance, nullptr) != nullptr;
}

}  // namespace buttonsound
