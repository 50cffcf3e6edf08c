// The one place where a host errno becomes a Windows error code (ERROR_*).
#pragma once

#include <windef.h>

namespace nemar::kernel {

// The device's error for a failed host call; unknown errnos become ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int error);

// SetLastError(ErrorFromErrno(errno)); returns FALSE for the caller's `return`.
BOOL FailWithErrno();

// SetLastError(error); returns FALSE for the caller's `return`.
BOOL FailWith(DWORD error);

}  // namespace nemar::kernel
