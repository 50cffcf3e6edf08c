// The thread's last-error value, as GetLastError/SetLastError keep it on the device.
#include <errhandlingapi.h>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD error) {
    t_lastError = error;
}
