// The recorder's window: its class, creation at the stored position, the message table and the
// exit. The handlers hand commands to RecorderControl and painting and the pointer to the
// toolkit; dragging the window by its top band is handled here.
#pragma once

#include <windows.h>

namespace voxcap {

class RecorderControl;
class RecorderScreen;

inline constexpr WCHAR kRecorderClass[] = u"8FF10B41-DA67-4e8f-8AF8-34D76DC29EFE";
inline constexpr WCHAR kRecorderWindowName[] = u"voxcap";

struct RecorderStart {
    HINSTANCE instance;
    bool autoRecord;
    const LOGFONTW* defaultFont;
};

// Sets up the window as the recorder starts (the class, the window, the skin, the fonts, the
// settings, the folders) and starts a recording when asked. The window, or null when the
// program must end (no window, or the user declined to go on without the skin).
HWND SetUpRecorderWindow(const RecorderStart& start);

// The recorder's parts, for tests that drive the window they set up.
RecorderControl& Control();
RecorderScreen& Screen();

// Where the window may stand: x 0..416, y 0..187.
POINT ClampWindowPosition(POINT position);

}  // namespace voxcap
