// winioctl.h: device I/O control on stream drivers (folder: platform/devices).
// A stream driver is opened with CreateFileW by its device name ("BKL1:", "I2C1:", ...);
// devicehost plays the hardware behind it.
#pragma once

#include <windef.h>

#define METHOD_BUFFERED 0
#define METHOD_IN_DIRECT 1
#define METHOD_OUT_DIRECT 2
#define METHOD_NEITHER 3

#define FILE_ANY_ACCESS 0
#define FILE_READ_ACCESS 0x0001
#define FILE_WRITE_ACCESS 0x0002

#define FILE_DEVICE_HAL 0x00000101
#define FILE_DEVICE_CONTROLLER 0x00000004
#define FILE_DEVICE_DISK 0x00000007
#define FILE_DEVICE_UNKNOWN 0x00000022

#define CTL_CODE(deviceType, function, method, access) \
    (((DWORD)(deviceType) << 16) | ((DWORD)(access) << 14) | ((DWORD)(function) << 2) | (DWORD)(method))

// Sends one control code to an open stream driver. FALSE with ERROR_INVALID_PARAMETER for a
// code the driver does not know or a buffer too short for it; *bytesReturned (when given)
// receives the size of the output. Overlapped I/O is not supported (pass null).
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                     void* overlapped);
