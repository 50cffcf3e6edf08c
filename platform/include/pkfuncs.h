// pkfuncs.h: the kernel's I/O control to the hardware abstraction layer (folder:
// platform/devices). devicehost answers the HAL codes the programs use.
#pragma once

#include <windef.h>

#define IOCTL_HAL_SET_DDI_CLOCK 0x01010FA0

// Maps emulated physical memory (the codec memory with the scaler's buffers and the HDMI
// overlay plane, the scaler's register blocks, a video renderer's frame planes) into address
// space reserved with VirtualAlloc(MEM_RESERVE, PAGE_NOACCESS), read and write. The physical
// address must be 4096-aligned and the range inside one region; anything else fails with
// ERROR_INVALID_PARAMETER and maps nothing. The mapping lasts until VirtualFree(MEM_RELEASE).
#define IOCTL_HAL_MAP_PHYSICAL 0x00222E68

// Its input. On the device three 32-bit words; the reserved address is a native pointer here.
typedef struct _MAP_PHYSICAL_REQUEST {
    DWORD physicalShifted;  // the physical address >> 8
    LPVOID virtualAddress;  // from VirtualAlloc(MEM_RESERVE, PAGE_NOACCESS)
    DWORD size;             // bytes
} MAP_PHYSICAL_REQUEST;

BOOL KernelIoControl(DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned);
