// handleapi.h: closing and duplicating kernel handles (folder: platform/kernel).
#pragma once

#include <windef.h>

// Closes any kernel handle: file, find (FindClose also does), device, thread, process, event,
// mutex, semaphore, snapshot, message queue. FALSE with ERROR_INVALID_HANDLE when not open.
BOOL CloseHandle(HANDLE handle);

#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002
