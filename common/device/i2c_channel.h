// One open handle of the I2C bus driver (I2C1:) for one bus channel: the display's DDC or the
// HDMI PHY. Writes and reads go as I2C transfer records.
#pragma once

#include "device/edid_reader.h"

#include <nemar/driver_contract.h>
#include <windows.h>

class I2cChannel {
public:
    explicit I2cChannel(BYTE channel) : m_channel(channel) {}
    ~I2cChannel() { Close(); }
    I2cChannel(const I2cChannel&) = delete;
    I2cChannel& operator=(const I2cChannel&) = delete;

    bool Open();
    void Close();
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

    bool Write(BYTE address, BYTE kind, const BYTE* data, DWORD count);
    bool Read(BYTE address, BYTE* buffer, DWORD count);

private:
    BYTE m_channel;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// The display's DDC, as the EDID reader's bus.
class DdcI2cBus : public DdcBus {
public:
    bool Open() override { return m_channel.Open(); }
    void Close() override { m_channel.Close(); }
    bool WriteByte(BYTE address, BYTE value) override {
        return m_channel.Write(address, I2C_KIND_WRITE, &value, 1);
    }
    bool Read(BYTE address, BYTE* buffer, size_t count) override {
        return m_channel.Read(address, buffer, static_cast<DWORD>(count));
    }

private:
    I2cChannel m_channel{I2C_CHANNEL_DDC};
};
