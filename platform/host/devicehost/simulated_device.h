// The simulated device's hardware and the drivers' opens: devicehost's side of CreateFile on
// "BTN1:" and the like, DeviceIoControl and CloseHandle; the changes devicectl makes (keys,
// cables, SD card, battery, USB host, display); and the log of every driver call, which tests
// read to assert what a program sent.
#pragma once

#include "devicehost/hardware_state.h"
#include "host/protocol.h"

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace nemar::host {

class SimulatedDevice {
public:
    explicit SimulatedDevice(std::string root);

    // An open of a driver by a process; ERROR_FILE_NOT_FOUND when devicehost plays none.
    DWORD Open(std::uint32_t pid, std::u16string_view device, std::uint32_t* handle);
    // One call on an open the process holds; `out` comes sized to the caller's buffer.
    DWORD Control(std::uint32_t pid, std::uint32_t handle, DWORD code, std::span<const BYTE> in,
                  std::vector<BYTE>& out);
    DWORD Close(std::uint32_t pid, std::uint32_t handle);
    // Forgets the opens of a process that ended.
    void ProcessEnded(std::uint32_t pid);

    // A change from devicectl or a test (HardwareOp); `data` as the operation needs.
    DWORD ApplyControl(const HardwareControlRequest& request, std::span<const std::byte> data);

    // The state devicectl shows; appends the call log to `calls` (DriverCallRecords, each
    // followed by its input) and empties it when `clearCalls`.
    HardwareReply Read(bool clearCalls, std::vector<std::byte>* calls);

    HardwareState& State() { return m_state; }

private:
    struct LoggedCall {
        std::u16string device;
        DWORD code;
        std::vector<BYTE> input;
    };

    DWORD Plug(std::uint32_t bit, bool plugged);
    DWORD MoveSdCard(bool inserted);
    void Log(const std::u16string& device, DWORD code, std::span<const BYTE> in);

    std::string m_root;
    HardwareState m_state;
    std::map<std::uint32_t, DriverOpen> m_opens;
    std::uint32_t m_nextHandle = 1;
    std::deque<LoggedCall> m_calls;
};

}  // namespace nemar::host
