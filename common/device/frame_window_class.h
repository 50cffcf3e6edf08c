// A program's window class, the third part of its frame: the few fields the programs set, as a
// record, and one call that registers it.
#pragma once

#include <windows.h>

namespace frame {

struct WindowClassSpec {
    const WCHAR* name;
    WNDPROC procedure;
    UINT style = 0;
    // Paints the background on WM_ERASEBKGND; null when the window paints all of it.
    HBRUSH background = nullptr;
    // An icon of the module's resources (LoadIconW), 0 for none.
    WORD iconId = 0;
};

// Registers the class for the module. True when it is registered, also when this process had
// registered it already: a second window set up in the same process shares the first one's
// class and procedure.
bool RegisterWindowClass(HINSTANCE instance, const WindowClassSpec& spec);

}  // namespace frame
