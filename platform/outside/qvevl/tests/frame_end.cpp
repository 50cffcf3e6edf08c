// Ending a test's frame: the window's destruction, then the thread's queue up to its quit.
#include "frame_end.h"

#include <windows.h>

namespace qvevl_test {

void EndFrame(AFK& app) {
    if (app.GetWindow())
        DestroyWindow(app.GetWindow());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
        DispatchMessageW(&msg);
}

}  // namespace qvevl_test
