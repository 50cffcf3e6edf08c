// Window-class registration (see frame_window_class.h).
#include "frame_window_class.h"

namespace frame {

bool RegisterWindowClass(HINSTANCE instance, const WindowClassSpec& spec) {
    // Zeroed, so fields not set below, such as the cursor and the menu, stay null.
    WNDCLASSW windowClass{};
    windowClass.style = spec.style;
    windowClass.lpfnWndProc = spec.procedure;
    windowClass.hInstance = instance;
    if (spec.iconId)
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(spec.iconId));
    windowClass.hbrBackground = spec.background;
    windowClass.lpszClassName = spec.name;
    if (RegisterClassW(&windowClass))
        return true;
    // The earlier registration stays in force here, and the values in this spec are not applied to
    // it.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace frame
