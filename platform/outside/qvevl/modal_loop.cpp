// The modal loop: GetMessage and DispatchMessage, checking the caller's condition between
// messages. The tool's PreTranslateMessage is not asked here: its keys belong to its own
// screen, which waits under the modal widget.
#include "modal_loop.h"

#include <windows.h>

namespace qvevl {

bool RunModalLoop(HWND window, const std::function<bool()>& done) {
    while (!done()) {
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
