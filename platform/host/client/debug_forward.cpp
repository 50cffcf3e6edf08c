// A program's debug text forwarded to devicehost (see host/host_debug.h): a one-way notice, so
// a program that prints a lot never waits for devicehost.
#include "host/host_debug.h"

#include "host/host_connection.h"

#include <nemar/device_env.h>

#include <span>

namespace nemar::host {

void ForwardDebugOutput(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > kMaxBodyBytes / 2 || HostSocketPath().empty())
        return;
    Notify<Request::DebugOutput>({static_cast<std::uint32_t>(utf8.size())},
                                 std::as_bytes(std::span(utf8.data(), utf8.size())));
}

}  // namespace nemar::host
