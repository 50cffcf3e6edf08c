// MapPhysical: asks devicehost for the region, opens its memfd through /proc and maps it.
#include "physical_map.h"

#include "host/host_connection.h"
#include "kernel/virtual_memory.h"

#include <nemar/trace.h>
#include <pkfuncs.h>
#include <winerror.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

NEMAR_TRACE_CHANNEL(devices);

namespace nemar::devices {

DWORD MapPhysical(const void* in, DWORD inSize) {
    if (!in || inSize < sizeof(MAP_PHYSICAL_REQUEST))
        return ERROR_INVALID_PARAMETER;
    MAP_PHYSICAL_REQUEST request;
    // Copied out because the caller's buffer need not be aligned for the structure.
    std::memcpy(&request, in, sizeof request);
    // Widened before the shift so the top bits survive for the range check. 0x480000 becomes
    // 0x48000000 and passes; 0x1000000 becomes 0x100000000 and is refused, where a 32-bit shift
    // would have wrapped it to 0.
    const std::uint64_t physical = std::uint64_t{request.physicalShifted} << 8;
    if (physical > 0xFFFFFFFFu || !request.virtualAddress || request.size == 0)
        return ERROR_INVALID_PARAMETER;
    host::MapPhysicalReply reply{};
    if (DWORD error = host::Call<host::Request::MapPhysical>(
            {static_cast<std::uint32_t>(physical), request.size}, &reply))
        return error;
    // The descriptor must be the region devicehost named, not a file that took its number.
    const std::string link =
        "/proc/" + std::to_string(reply.hostPid) + "/fd/" + std::to_string(reply.fd);
    // The link text of a memfd is its name followed by " (deleted)". The trailing space ends the
    // serial number, so serial 1 does not match a region with serial 12.
    const std::string expected = std::string(reply.kind == 1 ? "/memfd:nemar-layer-"
                                                             : "/memfd:nemar-region-") +
                                 std::to_string(reply.serial) + " ";
    char target[256] = {};
    // readlink writes no terminator; the zeroed array and the byte held back supply it.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0 || std::strncmp(target, expected.c_str(), expected.size()) != 0)
        return ERROR_INVALID_HANDLE;
    // Opening the link gives this process its own descriptor for the same memory. It can be closed
    // straight after the mapping, which keeps the memory referenced by itself.
    const int fd = ::open(link.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return ERROR_INVALID_HANDLE;
    DWORD error =
        kernel::MapIntoReservation(request.virtualAddress, request.size, fd, reply.offsetBytes);
    ::close(fd);
    if (error)
        NEMAR_WARN("map-physical %#llx: nothing mapped into the reservation (%u)",
                   static_cast<unsigned long long>(physical), unsigned(error));
    return error;
}

}  // namespace nemar::devices
