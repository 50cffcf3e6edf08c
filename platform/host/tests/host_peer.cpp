// A second process for the tests of device-wide objects: it does one thing with a named object
// on the device its environment names, reports on stdout, and then waits for its stdin to
// close before it exits (or is killed by the test), never releasing what it holds.
//   host_peer hold-mutex NAME   -> "created <last error>"
//   host_peer set-event NAME    -> "set <0|error>"
//   host_peer own-objects NAME  -> "objects <window> <event> <queue> <driver>": a window named
//                                  NAME, an event, a message queue and an open of "BTN1:" made
//                                  over its own connection, for tests of requests that name
//                                  another program's objects
#include "host/host_objects.h"
#include "host/protocol.h"
#include "host/wire.h"

#include <errhandlingapi.h>
#include <nemar/device_env.h>
#include <nemar/utf.h>
#include <synchapi.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <string>
#include <string_view>
#include <vector>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using namespace nemar::host;

// One request over a raw connection; the first word of the reply record, or 0 on an error.
template <class Record>
std::uint32_t Call(int fd, Request request, const Record& record, std::string_view trailing) {
    auto message = wire::Encode(static_cast<std::uint32_t>(request), &record, sizeof record,
                                std::as_bytes(std::span(trailing.data(), trailing.size())));
    MessageHeader header{};
    std::uint32_t first = 0;
    if (!wire::WriteAll(fd, message.data(), message.size()) ||
        !wire::ReadAll(fd, &header, sizeof header) || header.bodyBytes < sizeof first)
        return 0;
    std::vector<std::byte> body(header.bodyBytes);
    if (!wire::ReadAll(fd, body.data(), body.size()) || header.code != 0)
        return 0;
    std::memcpy(&first, body.data(), sizeof first);
    return first;
}

std::string Bytes(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Makes one object of each kind over a connection of its own, which stays open (the objects
// live while it does).
void OwnObjects(const std::u16string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, nemar::HostSocketPath().c_str(), sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::printf("objects 0 0 0 0\n");
        return;
    }
    Call(fd, Request::Hello, HelloRequest{kHostProtocolVersion, 0, 0}, "");
    std::u16string className = u"NemarPeer";
    std::string port = "nemar-peer-port";  // nobody listens: the window only has to exist
    std::uint32_t window = Call(fd, Request::WindowCreate,
                                WindowCreateRequest{0,
                                                    0,
                                                    1,
                                                    0x10000000u,
                                                    0,
                                                    {0, 0, 100, 100},
                                                    static_cast<std::uint32_t>(port.size()),
                                                    static_cast<std::uint32_t>(className.size()),
                                                    static_cast<std::uint32_t>(name.size())},
                                port + Bytes(className) + Bytes(name));
    std::uint32_t event =
        Call(fd, Request::CreateNamedObject,
             CreateNamedObjectRequest{static_cast<std::uint32_t>(NamedKind::Event), 0, 1, 0, 0, 0,
                                      static_cast<std::uint32_t>(name.size())},
             Bytes(name));
    std::uint32_t queue = Call(fd, Request::QueueCreate, QueueCreateRequest{4, 64}, "");
    std::u16string device = u"BTN1:";
    std::uint32_t driver =
        Call(fd, Request::DriverOpen,
             DriverOpenRequest{0xC0000000u, 3, static_cast<std::uint32_t>(device.size())},
             Bytes(device));
    std::printf("objects %u %u %u %u\n", window, event, queue, driver);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    std::u16string name = nemar::Utf8ToUtf16(argv[2]);
    if (std::strcmp(argv[1], "hold-mutex") == 0) {
        HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
        std::printf("created %u\n", static_cast<unsigned>(mutex ? GetLastError() : 0xFFFFFFFFu));
    } else if (std::strcmp(argv[1], "set-event") == 0) {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
        BOOL ok = event && SetEvent(event);
        std::printf("set %u\n", static_cast<unsigned>(ok ? 0 : GetLastError()));
    } else if (std::strcmp(argv[1], "own-objects") == 0) {
        OwnObjects(name);
    } else {
        return 2;
    }
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    _exit(0);  // without releasing: devicehost must abandon what this process held
}
