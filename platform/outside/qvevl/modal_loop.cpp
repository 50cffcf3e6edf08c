// The modal loop: GetMessage and DispatchMessage, checking the caller's condition between
// messages. The tool's PreTranslateMessage is not asked here: its keys belong to its own
// screen, which waits under the modal widget.
#include "modal_loop.h"

#include <windows.h>

namespace qvevl {

namespace {

int g_depth = 0;  // the GUI thread's alone: no lock
bool g_endRequested = false;

}  // namespace

int ModalDepth() {
    return g_depth;
}

void EndModalLoops() {
    g_endRequested = g_depth > 0;
}

bool RunModalLoop(HWND window, const std::function<bool()>& done) {
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth() {
            if (--g_depth == 0)
                g_endRequested = false;
        }
    } depth;
    while (!done()) {
        if (g_endRequested)
            return false;
        if (!window || !IsWindow(window))
            return false;
        MSG msg{};
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace qvevl
