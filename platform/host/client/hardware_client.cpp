// The hardware controls and state (see hardware_client.h) over the calling thread's
// connection.
#include "host/hardware_client.h"

#include "host/host_connection.h"

#include <winerror.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nemar::host {

// The record carries the size of `data`, and the bytes follow it as trailing data. The reply has
// no content, so the returned error code is the whole result.
DWORD ControlHardware(HardwareOp op, std::uint32_t value, std::uint32_t extra,
                      std::span<const std::byte> data) {
    HardwareControlRequest request{static_cast<std::uint32_t>(op), value, extra,
                                   static_cast<std::uint32_t>(data.size())};
    EmptyReply reply{};
    return Call<Request::HardwareControl>(request, &reply, data);
}

// Decoded calls are appended to `calls`, which is not cleared first; those decoded before a
// malformed record stay there.
DWORD ReadHardwareState(HardwareReply* state, std::vector<devices::DriverCall>* calls,
                        bool clearCalls) {
    std::vector<std::byte> log;
    // The log is declined only when the caller neither wants the calls nor clears them.
    std::uint32_t stateOnly = !calls && !clearCalls ? 1u : 0u;
    DWORD error = Call<Request::ReadHardware>(ReadHardwareRequest{clearCalls ? 1u : 0u, stateOnly},
                                              state, {}, &log);
    if (error || !calls)
        return error;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < state->callCount; ++i) {
        DriverCallRecord record;
        // `at` never passes the end of the log, so this subtraction cannot wrap. Each check
        // compares what is left: 10 bytes left for an input of 12 is an error.
        if (log.size() - at < sizeof record)
            return ERROR_INVALID_DATA;
        // Inputs vary in length, so a record may start at an unaligned offset and is copied out.
        std::memcpy(&record, log.data() + at, sizeof record);
        at += sizeof record;
        if (log.size() - at < record.inBytes)
            return ERROR_INVALID_DATA;
        devices::DriverCall call;
        // A name that fills the whole array has no terminator and ends at the array's end.
        const char16_t* end = std::find(std::begin(record.device), std::end(record.device), 0);
        call.device.assign(std::cbegin(record.device), end);
        call.code = record.code;
        const auto* input = reinterpret_cast<const BYTE*>(log.data() + at);
        call.input.assign(input, input + record.inBytes);
        at += record.inBytes;
        calls->push_back(std::move(call));
    }
    return 0;
}

}  // namespace nemar::host
