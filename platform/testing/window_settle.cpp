// WaitForWindowToSettle: posts the settle message behind whatever the window has queued and waits
// for its event.
#include <nemar/testing/window_settle.h>

#include <handleapi.h>
#include <nemar/input_settle.h>
#include <synchapi.h>
#include <winuser.h>

#include <unistd.h>

#include <atomic>

namespace nemar::testing {

bool WaitForWindowToSettle(HWND window, DWORD timeoutMs) {
    static std::atomic<unsigned> counter{0};
    const LPARAM id = (static_cast<LPARAM>(getpid()) << 20) | (++counter & 0xFFFFF);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, InputSettleEventName(id).c_str());
    if (!event)
        return false;
    bool settled = PostMessageW(window, RegisterWindowMessageW(kInputSettleMessageName), 0, id) &&
                   WaitForSingleObject(event, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(event);
    return settled;
}

}  // namespace nemar::testing
