// Feeds devicehost's request dispatch arbitrary records, as a program that trusts nothing of the
// protocol could send them: any request code (inside the list and past it), any body size, any
// handle, window, layer or queue number, strings without terminators and surfaces that are not
// there. Two connections take turns: one of this process and one of a stranger process, so that
// requests naming the other connection's objects are exercised too. Every input gets a fresh
// devicehost on a fresh device root; each reply it queues must be a whole message.
//
// Input: a list of messages, each [connection:1][code:2][bodyBytes:2][body], little-endian; a
// short tail is read as far as it goes.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"

#include <nemar/device_env.h>
#include <nemar/testing/temp_device_root.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <unistd.h>

namespace {

using nemar::host::Request;

// A process id above the kernel's pid_max: the stranger's connection belongs to no process of
// the host, so nothing devicehost does in its name (a pidfd, a kill) reaches a real one.
constexpr std::uint32_t kStrangerPid = 0x7FFFFF00u;

// Requests a program may send that touch the host outside the device root: a screenshot is
// written to the host path the caller names (devicectl's own request).
bool LeavesTheRoot(std::uint32_t code) {
    return code == static_cast<std::uint32_t>(Request::Screenshot);
}

// Every reply queued on a session must be a whole message: header, then its body.
void CheckReplies(const nemar::host::Session& session) {
    std::size_t offset = 0;
    const auto& out = session.output;
    while (offset < out.size()) {
        nemar::host::MessageHeader header;
        if (out.size() - offset < sizeof header)
            std::abort();
        std::memcpy(&header, out.data() + offset, sizeof header);
        if (out.size() - offset - sizeof header < header.bodyBytes)
            std::abort();
        offset += sizeof header + header.bodyBytes;
    }
}

// The device root every input starts from: made once, emptied between inputs.
const std::string& Root() {
    static nemar::testing::TempDeviceRoot root("nemar-fuzz-host");
    return root.Path();
}

// Everything but the registry, which devicehost only reads: laying a new database at every
// input would cost more than the input itself.
void EmptyRoot(const std::string& root) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        if (entry.path().filename().string().rfind("registry.db", 0) != 0)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = Root();
    EmptyRoot(root);
    nemar::host::HostServer server(root);
    if (server.Listen() != 0)
        return 0;
    nemar::SetDeviceEnvironment(root, server.SocketPath());

    nemar::host::Session sessions[2];
    sessions[0].id = 1;
    sessions[0].pid = static_cast<std::uint32_t>(::getpid());
    sessions[1].id = 2;
    sessions[1].pid = kStrangerPid;

    std::span<const std::uint8_t> input(data, size);
    while (input.size() >= 5) {
        nemar::host::Session& session = sessions[input[0] & 1];
        std::uint32_t code = input[1] | (input[2] << 8);
        std::size_t bodyBytes = input[3] | (input[4] << 8);
        input = input.subspan(5);
        bodyBytes = std::min(bodyBytes, input.size());
        auto body = std::as_bytes(input.first(bodyBytes));
        input = input.subspan(bodyBytes);
        if (LeavesTheRoot(code))
            continue;
        // A body shorter than its record is refused before any handler runs.
        nemar::host::Dispatch(server, session, code, body);
        CheckReplies(session);
        session.output.clear();
    }
    return 0;
}
