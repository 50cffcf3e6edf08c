// RunToolMain and ToolWindowHook.
#include "tool_main.h"

#include <windows.h>

namespace toolkit {

int RunToolMain(ToolApp& app, HINSTANCE instance, const WCHAR* commandLine) {
    const ToolProfile& profile = app.Profile();
    if (!app.InitApp(instance, commandLine, profile.appName, 0, profile.startFlag, 0))
        return 0;
    // 0x80000000 is the window system's default position and size (CW_USEDEFAULT).
    Rect place(int(0x80000000u), 0, int(0x80000000u), 0);
    if (!app.InitInstance(nullptr, WS_VISIBLE, profile.options, profile.iconId, ToolWindowHook,
                          0, place))
        return 0;
    return app.Run();
}

LONG ToolWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The cast is unchecked, so a program that installs this hook must have a ToolApp as its
    // application object. With no application object the message is left to the framework.
    auto* app = static_cast<ToolApp*>(AFK::GetApp());
    if (!app)
        return 1;
    unsigned takes = app->Profile().hookMessages;
    switch (message) {
    case WM_COMMAND:
        if (!(takes & kHookCommand))
            return 1;
        // The profile bit alone decides the answer: the hook returns 0 whether OnCommand gives
        // true or false.
        app->OnCommand(LOWORD(wParam), HIWORD(wParam), lParam);
        return 0;
    case WM_TIMER:
        if (!(takes & kHookTimer))
            return 1;
        app->OnTimer(wParam);
        // OnTimer runs first so that the repaint shows what it changed. The main view is looked up
        // afterwards, because it is null once OnDestroy has run. UpdateWindow paints now instead
        // of waiting for the queue to empty.
        if ((takes & kRepaintAfterTimer) && app->MainView()) {
            const Rect& view = app->MainView()->GetRect();
            RECT area = view.ToRECT();
            InvalidateRect(window, &area, FALSE);
            UpdateWindow(window);
        }
        return 0;
    case WM_KEYDOWN:
        return (takes & kSwallowKeyDown) ? 0 : 1;
    default:
        return 1;
    }
}

}  // namespace toolkit
