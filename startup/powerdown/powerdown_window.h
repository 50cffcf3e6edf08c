// The power-off pop-up's window and process: a single instance (the mutex "powerdown_BY_TVK"),
// a topmost tool window that closes as soon as it loses activation, three buttons whose
// release carries out the choice.
#pragma once

#include <windows.h>

namespace powerdown {

inline constexpr WCHAR kPopupClass[] = u"powerdown";
inline constexpr WCHAR kPopupTitle[] = u"System Off";
inline constexpr WCHAR kPopupMutex[] = u"powerdown_BY_TVK";

inline constexpr UINT WM_REQUEST_EXIT = 6044;
inline constexpr UINT WM_ACTIVATE_INSTANCE = 0x9001;

// The whole program; its exit code.
int PowerdownWinMain(HINSTANCE instance, int showCommand);

}  // namespace powerdown
