// The I2C bus driver's transfer record (I2C1:). Programs fill the native form, whose two
// buffers are addresses in the caller's process; the devices area carries the transfer to the
// driver in a flat form of its own (the addresses cannot cross a process), and copies the bytes
// read back into the caller's buffer.
#pragma once

#include <windef.h>

#define IOCTL_I2C_READ 0x00222FDC
#define IOCTL_I2C_TRANSFER 0x00222FE0

#define I2C_KIND_PHY 0    // a write on the HDMI PHY's bus
#define I2C_KIND_READ 2
#define I2C_KIND_WRITE 4

struct I2C_TRANSFER_DESCRIPTOR {
    BYTE address;       // 8-bit device address (0x60, 0xA0, 0xA1, 0x70)
    BYTE channel;       // bus channel: 3 DDC, 5 HDMI PHY
    BYTE kind;          // I2C_KIND_*
    BYTE reserved;      // 0
    DWORD writeLength;
    DWORD readLength;
    const BYTE* writeData;
    BYTE* readBuffer;
    DWORD timeout;      // milliseconds (100)
};

// The flat form a driver receives as input: these 24 bytes, little-endian, then the
// writeLength bytes to write. A read answers with readLength bytes as output.
inline constexpr DWORD kI2cFlatHeaderBytes = 24;
struct I2C_FLAT_HEADER {
    BYTE address;
    BYTE channel;
    BYTE kind;
    BYTE reserved;
    DWORD writeLength;
    DWORD readLength;
    DWORD unused[2];  // where the device's own record holds the two addresses; 0
    DWORD timeout;
};
static_assert(sizeof(I2C_FLAT_HEADER) == kI2cFlatHeaderBytes);
