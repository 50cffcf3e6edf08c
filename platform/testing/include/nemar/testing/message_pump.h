// Running the test thread's window messages (folder: platform/testing): a program's window made
// in the test process gets its posted messages only when the test dispatches them.
#pragma once

#include <windows.h>

namespace nemar::testing {

// Dispatches every message queued for this thread, WM_QUIT too (a window's end posts it);
// returns how many WM_QUIT messages it met.
inline int PumpMessages() {
    int quits = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            ++quits;
        DispatchMessageW(&msg);
    }
    return quits;
}

}  // namespace nemar::testing
