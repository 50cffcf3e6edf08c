// errhandlingapi.h: the thread's last error (folder: platform/kernel).
#pragma once

#include <windef.h>

DWORD GetLastError();
void SetLastError(DWORD error);
