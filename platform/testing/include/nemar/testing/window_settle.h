// Waiting until a window of the device has handled the input given to it (folder:
// platform/testing). A test that taps twice in a row waits between the taps, as a user waits for
// the screen: programs that forget touches queued while they handle one would otherwise lose
// the second tap on a busy machine (see nemar/input_settle.h).
#pragma once

#include <nemar/testing/eventually.h>

#include <windef.h>

namespace nemar::testing {

// True once the thread of `window` has dispatched every message queued for it before this call;
// false when it has not after timeoutMs or the window is gone.
bool WaitForWindowToSettle(HWND window, DWORD timeoutMs = kLongWaitMs);

}  // namespace nemar::testing
