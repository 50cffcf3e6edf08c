// Per-thread connections to devicehost (see host_connection.h).
//
// The connection lives in plain thread_local values, valid for the whole life of the thread;
// a separate thread_local object closes it when the thread ends. Requests that come after that
// (handles closed by static destructors at exit) find no connection and fail quietly: the
// process is ending, and devicehost releases what it held.
#include "host/host_connection.h"

#include "host/wire.h"

#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

namespace {

thread_local int t_fd = -1;
thread_local std::uint64_t t_generation = 0;
thread_local bool t_threadEnded = false;
// One-way notices written since the last reply: a reply means devicehost handled them all.
thread_local bool t_unsyncedNotices = false;

struct ConnectionCloser {
    ~ConnectionCloser() {
        if (t_fd >= 0)
            ::close(t_fd);
        t_fd = -1;
        t_threadEnded = true;
    }
};
thread_local ConnectionCloser t_closer;

std::atomic<bool> g_isProgram{false};

// A child made by fork() must not talk over its parent's connection.
void ForgetConnectionInChild() {
    if (t_fd >= 0)
        ::close(t_fd);
    t_fd = -1;
}

// The program's path as the device names it when it lies in the root, else the host path.
std::u16string ProgramPath() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    std::string root = DeviceRoot();
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/') {
        path.erase(0, root.size());
        for (char& c : path)
            if (c == '/')
                c = '\\';
    }
    return Utf8ToUtf16(path);
}

int ConnectSocket(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SayHello(int fd) {
    std::u16string path = ProgramPath();
    HelloRequest hello{kHostProtocolVersion,
                       static_cast<std::uint32_t>(g_isProgram ? HelloFlags::Program
                                                              : HelloFlags::None),
                       static_cast<std::uint32_t>(path.size())};
    auto message = wire::Encode(static_cast<std::uint32_t>(Request::Hello), &hello, sizeof hello,
                                wire::Bytes(std::span<const char16_t>(path)));
    if (!wire::WriteAll(fd, message.data(), message.size()))
        return false;
    HelloReply reply{};
    DWORD error = ReadReply(fd, &reply, sizeof reply, nullptr);
    if (error != 0) {
        NEMAR_ERR("devicehost refused this process (error %u): protocol %u expected",
                  static_cast<unsigned>(error), kHostProtocolVersion);
        return false;
    }
    return true;
}

}  // namespace

int ThreadConnection(DWORD* error) {
    static const bool forkHandlerSet = [] {
        pthread_atfork(nullptr, nullptr, &ForgetConnectionInChild);
        return true;
    }();
    (void)forkHandlerSet;
    std::uint64_t generation = DeviceGeneration();
    if (t_fd >= 0 && t_generation != generation)
        DropThreadConnection();
    if (t_fd >= 0)
        return t_fd;
    *error = ERROR_SERVICE_NOT_ACTIVE;
    if (t_threadEnded)
        return -1;
    std::string socketPath = HostSocketPath();
    if (socketPath.empty())
        return -1;
    int fd = ConnectSocket(socketPath);
    if (fd < 0) {
        NEMAR_WARN("devicehost at %s cannot be reached", socketPath.c_str());
        return -1;
    }
    if (!SayHello(fd)) {
        ::close(fd);
        return -1;
    }
    (void)&t_closer;  // its destructor closes the connection when the thread ends
    t_fd = fd;
    t_generation = generation;
    return fd;
}

void DropThreadConnection() {
    if (t_fd >= 0)
        ::close(t_fd);
    t_fd = -1;
}

void MarkProcessAsProgram() {
    g_isProgram = true;
}

DWORD ReadReply(int fd, void* reply, std::size_t replyBytes,
                std::vector<std::byte>* replyTrailing) {
    if (replyBytes)
        std::memset(reply, 0, replyBytes);
    // Answered or broken: either way nothing sent before is still waiting to be handled.
    if (fd == t_fd)
        t_unsyncedNotices = false;
    MessageHeader header{};
    if (!wire::ReadAll(fd, &header, sizeof header) || header.bodyBytes > kMaxBodyBytes) {
        DropThreadConnection();
        return ERROR_SERVICE_NOT_ACTIVE;
    }
    std::vector<std::byte> body(header.bodyBytes);
    if (!wire::ReadAll(fd, body.data(), body.size())) {
        DropThreadConnection();
        return ERROR_SERVICE_NOT_ACTIVE;
    }
    if (header.code != 0)
        return header.code;
    std::size_t copied = std::min(replyBytes, body.size());
    if (copied)
        std::memcpy(reply, body.data(), copied);
    if (replyTrailing)
        replyTrailing->assign(body.begin() + static_cast<std::ptrdiff_t>(copied), body.end());
    return 0;
}

DWORD NotifyRaw(Request request, const void* record, std::size_t recordBytes,
                std::span<const std::byte> trailing) {
    DWORD error = 0;
    int fd = ThreadConnection(&error);
    if (fd < 0)
        return error;
    auto message =
        wire::Encode(static_cast<std::uint32_t>(request), record, recordBytes, trailing);
    if (!wire::WriteAll(fd, message.data(), message.size())) {
        DropThreadConnection();
        return ERROR_SERVICE_NOT_ACTIVE;
    }
    t_unsyncedNotices = true;
    return 0;
}

DWORD SyncNotices() {
    if (!t_unsyncedNotices)
        return 0;
    EmptyReply reply{};
    return Call<Request::Sync>(SyncRequest{}, &reply);
}

DWORD CallRaw(Request request, const void* record, std::size_t recordBytes,
              std::span<const std::byte> trailing, void* reply, std::size_t replyBytes,
              std::vector<std::byte>* replyTrailing) {
    DWORD error = NotifyRaw(request, record, recordBytes, trailing);
    if (error != 0) {
        if (replyBytes)
            std::memset(reply, 0, replyBytes);
        return error;
    }
    error = ReadReply(t_fd, reply, replyBytes, replyTrailing);
    NEMAR_TRACE("%s -> %u", RequestName(static_cast<std::uint32_t>(request)),
                static_cast<unsigned>(error));
    return error;
}

}  // namespace nemar::host
