/*
 * Passes reads and writes to the bus driver, each as one transfer record built on the stack and
 * handed over with DeviceIoControl. Open has to succeed first: without a handle, Write and Read
 * return false and send nothing.
 */
#include "device/i2c_channel.h"

namespace {

constexpr DWORD kTransferTimeout = 100;

}  // namespace

bool I2cChannel::Open() {
    if (IsOpen()) return true;
    HANDLE handle = CreateFileW(u"I2C1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                0, nullptr);
    // Null is refused as well, because IsOpen tests only for INVALID_HANDLE_VALUE and would take a
    // null for an open handle.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
    m_handle = handle;
    return true;
}

void I2cChannel::Close() {
    if (!IsOpen()) return;
    CloseHandle(m_handle);
    // Lets Close run again, as the destructor does after an explicit Close, without closing the
    // handle twice.
    m_handle = INVALID_HANDLE_VALUE;
}

bool I2cChannel::Write(BYTE address, BYTE kind, const BYTE* data, DWORD count) {
    if (!IsOpen()) return false;
    I2C_TRANSFER_DESCRIPTOR transfer{address, m_channel, kind, 0, count, 0, data, nullptr,
                                     kTransferTimeout};
    DWORD returned = 0;
    return DeviceIoControl(m_handle, IOCTL_I2C_TRANSFER, &transfer, sizeof transfer, nullptr, 0,
                           &returned, nullptr) != FALSE;
}

bool I2cChannel::Read(BYTE address, BYTE* buffer, DWORD count) {
    if (!IsOpen()) return false;
    I2C_TRANSFER_DESCRIPTOR transfer{address, m_channel, I2C_KIND_READ, 0, 0, count, nullptr,
                                     buffer, kTransferTimeout};
    BYTE unused[8];
    DWORD returned = 0;
    return DeviceIoControl(m_handle, IOCTL_I2C_READ, &transfer, sizeof transfer, unused,
                           sizeof unused, &returned, nullptr) != FALSE;
}
