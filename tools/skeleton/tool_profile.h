// What sets the five framework tools apart on the shared skeleton: names, start flag, option
// word, resource ids, program id, box caption, file filter, picture depth and the messages the
// window hook takes. One row per tool in kToolProfiles; a tool (or a test) may bring its own.
#pragma once

#include <windef.h>

namespace toolkit {

// The picture depth a tool sets in OnCreate: none, or the screen's (scribble); else a depth.
inline constexpr int kKeepDepth = 0;
inline constexpr int kScreenDepth = -1;

// Messages the tool's hook takes (the others go to the framework).
enum HookMessages : unsigned {
    kHookCommand = 1,        // WM_COMMAND: OnCommand (id, notification, lParam)
    kHookTimer = 2,          // WM_TIMER: OnTimer (id)
    kRepaintAfterTimer = 4,  // after a timer, the main view is repainted at once
    kSwallowKeyDown = 8,     // WM_KEYDOWN ends in the hook (the widgets still get event 9)
};

struct ToolProfile {
    const WCHAR* appName;  // to InitApp: the window title the shell closes the tool by
    int startFlag;
    DWORD options;  // the option word to InitInstance
    int iconId;
    int pflId;  // the "PFL" resource of the skin container
    DWORD programId;
    const WCHAR* caption;     // of the tool's message boxes
    const WCHAR* fileFilter;  // set in OnCreate with index 1; null for none
    int targetDepth;          // kKeepDepth, kScreenDepth or 16/24
    unsigned hookMessages;
};

extern const ToolProfile kDeskpalProfile;
extern const ToolProfile kScribbleProfile;
extern const ToolProfile kCalculatorProfile;
extern const ToolProfile kGlobetimeProfile;
extern const ToolProfile kMeasurexProfile;

}  // namespace toolkit
