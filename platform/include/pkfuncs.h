// pkfuncs.h: the kernel's I/O control to the hardware abstraction layer (folder:
// platform/devices). devicehost answers the HAL codes the programs use.
#pragma once

#include <windef.h>

#define IOCTL_HAL_SET_DDI_CLOCK 0x01010FA0

BOOL KernelIoControl(DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned);
