// Message ports, the sending side: one connection per thread and target port, whose answers are
// read while the sender waits, and the remote windows this process knows with their ports.
#include "message_port.h"

#include "host/protocol.h"
#include "host_windows.h"
#include "input_state.h"
#include "message_dispatch.h"
#include "message_port_marshal.h"
#include "message_port_packets.h"
#include "message_queue.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/device_env.h>
#include <sysinfoapi.h>
#include <winerror.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

namespace nemar::user {
namespace {

using host::PortKind;
using host::PortMessage;

// Carries messages to windows owned by other threads or programs as packets over Unix sockets, and
// matches the answers to the sends that wait for them. A target is first resolved to its port
// through a cache shared by the process, then a connection is found or opened in a map private to
// the thread. A send is filed under a sequence number before its packet is written. The queue's
// wait later runs the reader, which completes the filed entry. Posts and notifications file
// nothing, so nothing waits for them.
int ConnectPort(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() > sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, name.data(), name.size());
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The length counts the name's bytes and no terminator, so a name may fill sun_path
    // completely.
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    int size = kPortBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    return fd;
}

struct OutboundConnection {
    int fd = -1;
    // Taken by sends alone; it pairs an answer with its entry in pending.
    std::uint32_t nextSequence = 1;
    std::map<std::uint32_t, std::shared_ptr<SentMessage>> pending;
    ~OutboundConnection() {
        if (fd >= 0)
            ::close(fd);
    }
};

using OutboundMap = std::unordered_map<std::string, std::shared_ptr<OutboundConnection>>;

// The calling thread's connections, forgotten when the process moves to another device (port
// names belong to one device's run).
OutboundMap& Outbound() {
    thread_local OutboundMap connections;
    thread_local std::uint64_t generation = 0;
    if (generation != DeviceGeneration()) {
        generation = DeviceGeneration();
        connections.clear();
    }
    return connections;
}

void FailPending(OutboundConnection& connection) {
    // The entries leave the connection before the first one completes, so none can be found there
    // and completed twice. A moved-from map has unspecified contents, hence the clear.
    auto pending = std::move(connection.pending);
    connection.pending.clear();
    for (auto& [sequence, sent] : pending) {
        // Set before Complete, which publishes the finished state: a sender that sees its message
        // done must also see that no real answer came.
        sent->gone = true;
        MessageQueue::Complete(*sent, 0);
    }
}

void DropOutbound(const std::string& port) {
    OutboundMap& map = Outbound();
    auto it = map.find(port);
    if (it == map.end())
        return;
    // This reference keeps the descriptor open after the map lets go of it. The wait source has to
    // be removed while the number still belongs to this socket, and the pending sends are needed
    // after that.
    std::shared_ptr<OutboundConnection> connection = it->second;
    map.erase(it);
    if (auto queue = CurrentQueue())
        queue->RemoveWaitSource(connection->fd);
    FailPending(*connection);
}

// Runs from the queue's Wait on the thread that owns the connection. The callback holds a weak
// reference, so a source still registered does not keep a dropped connection open.
void ReadAnswers(const std::string& port, const std::weak_ptr<OutboundConnection>& weak) {
    auto connection = weak.lock();
    if (!connection)
        return;
    std::vector<std::byte>& buffer = PacketBuffer();
    while (true) {
        // The socket itself is blocking; MSG_DONTWAIT is what ends the loop once the last packet
        // has been read.
        ssize_t got = ::recv(connection->fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got <= 0) {
            // The target thread or program ended: every send still waiting gets 0.
            DropOutbound(port);
            return;
        }
        PortMessage header;
        const std::byte* data = nullptr;
        if (!ParsePacket(buffer.data(), static_cast<std::size_t>(got), &header, &data))
            continue;
        auto it = connection->pending.find(header.sequence);
        if (it == connection->pending.end())
            continue;  // the sender stopped waiting (a time-out)
        std::shared_ptr<SentMessage> sent = it->second;
        // Removed before completion, so a second packet with the same number finds nothing and is
        // skipped.
        connection->pending.erase(it);
        if (static_cast<PortKind>(header.kind) == PortKind::Gone) {
            sent->gone = true;
            MessageQueue::Complete(*sent, 0);
            continue;
        }
        // wParam is the buffer size in characters, terminator included, and a zero would make the
        // subtraction below wrap. With wParam 5 and 20 bytes of answer, min(10, 4) gives 4
        // characters: 8 bytes are copied and out[4] becomes 0.
        if (sent->message == WM_GETTEXT && sent->lParam && sent->wParam) {
            // Copy the answer's characters into the caller's buffer, terminated.
            auto* out = reinterpret_cast<WCHAR*>(sent->lParam);
            std::size_t chars = std::min<std::size_t>(header.dataBytes / 2, sent->wParam - 1);
            if (chars)
                std::memcpy(out, data, chars * 2);
            out[chars] = 0;
        }
        MessageQueue::Complete(*sent, static_cast<LRESULT>(header.result));
    }
}

std::shared_ptr<OutboundConnection> ConnectionTo(const std::string& port) {
    OutboundMap& map = Outbound();
    auto it = map.find(port);
    if (it != map.end())
        return it->second;
    // Answers are read only through the queue's wait, so a thread without a queue gets no
    // connection.
    auto queue = CurrentQueue();
    if (!queue)
        return nullptr;
    int fd = ConnectPort(port);
    if (fd < 0)
        return nullptr;
    auto connection = std::make_shared<OutboundConnection>();
    connection->fd = fd;
    std::weak_ptr<OutboundConnection> weak = connection;
    queue->AddWaitSource(fd, [port, weak] { ReadAnswers(port, weak); });
    map[port] = connection;
    return connection;
}

// Fills what all kinds of packet share. lParam is left to the callers, since for some messages it
// is a pointer that means nothing in another process.
PortMessage Header(PortKind kind, const RemoteWindow& target, UINT message, WPARAM wParam) {
    PortMessage header{};
    header.kind = static_cast<std::uint32_t>(kind);
    header.hwnd = HandleNumber(target.hwnd);
    header.message = message;
    header.wParam = wParam;
    header.time = GetTickCount();
    POINT cursor = CursorPosition();
    header.x = cursor.x;
    header.y = cursor.y;
    return header;
}

// ---------------------------------------------------------------------------------------------
// Remote windows known to this process

struct RemoteCache {
    // Guards both the map and the generation, because every thread of the process shares this
    // cache.
    std::mutex lock;
    std::unordered_map<std::uint32_t, RemoteWindow> windows;
    std::uint64_t generation = 0;  // window numbers belong to one device's run
};

RemoteCache& Remotes() {
    // Never freed, so threads still running while the process exits can go on using it.
    static RemoteCache* cache = new RemoteCache;
    return *cache;
}

}  // namespace

std::optional<RemoteWindow> FindRemoteWindow(HWND hwnd) {
    RemoteCache& cache = Remotes();
    {
        std::lock_guard lock(cache.lock);
        if (cache.generation != DeviceGeneration()) {
            cache.generation = DeviceGeneration();
            cache.windows.clear();
        }
        auto it = cache.windows.find(HandleNumber(hwnd));
        if (it != cache.windows.end())
            return it->second;
    }
    if (!UseHost()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    // Asked without the lock, so a slow host does not hold up other threads' lookups. Two threads
    // may both ask about one window; the later answer replaces the earlier. Failures are not
    // stored, so the next lookup asks again.
    auto info = HostGetWindowInfo(hwnd);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    RemoteWindow remote{hwnd, info->port, info->processId, info->threadId};
    std::lock_guard lock(cache.lock);
    cache.windows[HandleNumber(hwnd)] = remote;
    return remote;
}

void ForgetRemoteWindow(HWND hwnd) {
    RemoteCache& cache = Remotes();
    std::lock_guard lock(cache.lock);
    cache.windows.erase(HandleNumber(hwnd));
}

BOOL PostToRemote(const RemoteWindow& target, const MSG& msg) {
    auto connection = ConnectionTo(target.port);
    if (!connection) {
        ForgetRemoteWindow(target.hwnd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PortMessage header = Header(PortKind::Post, target, msg.message, msg.wParam);
    header.lParam = msg.lParam;
    // Replaces the stamp from Header with the time and cursor position recorded when the message
    // was posted.
    header.time = msg.time;
    header.x = msg.pt.x;
    header.y = msg.pt.y;
    auto queue = CurrentQueue();
    DWORD error = WritePacket(connection->fd, Packet(header, nullptr, 0), queue.get());
    // Only this error drops the connection, which also ends the thread's other sends pending on
    // that port with 0. After other errors the connection stays in use.
    if (error == ERROR_INVALID_WINDOW_HANDLE) {
        DropOutbound(target.port);
        ForgetRemoteWindow(target.hwnd);
    }
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

bool SendToRemote(const RemoteWindow& target, UINT message, WPARAM wParam, LPARAM lParam,
                  UINT flags, DWORD timeoutMs, LRESULT* result) {
    PortMessage header = Header(PortKind::Send, target, message, wParam);
    std::vector<std::byte> data;
    // Marshalled first, so a failure here opens no connection and uses up no sequence number.
    if (!MarshalOut(message, wParam, lParam, &header, &data)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    auto connection = ConnectionTo(target.port);
    if (!connection) {
        ForgetRemoteWindow(target.hwnd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = target.hwnd;
    sent->message = message;
    sent->wParam = wParam;  // WM_GETTEXT: the caller's buffer, filled from the answer
    sent->lParam = lParam;
    sent->replyTo = CurrentQueue();
    header.sequence = connection->nextSequence++;
    header.dataBytes = static_cast<std::uint32_t>(data.size());
    // Filed before the write, so the answer finds its entry however early it is read.
    connection->pending[header.sequence] = sent;
    DWORD error = WritePacket(connection->fd, Packet(header, data.data(), data.size()),
                              sent->replyTo.get());
    if (error) {
        connection->pending.erase(header.sequence);
        if (error == ERROR_INVALID_WINDOW_HANDLE) {
            DropOutbound(target.port);
            ForgetRemoteWindow(target.hwnd);
        }
        SetLastError(error);
        return false;
    }
    bool answered = WaitForAnswer(*sent, flags, timeoutMs, result);
    if (!answered) {
        // The caller's buffer may be gone once this returns. Without the entry, a late WM_GETTEXT
        // answer is discarded instead of being written through the old lParam.
        connection->pending.erase(header.sequence);
        return false;
    }
    if (sent->gone) {
        // The window (or its program) went away before answering: 0, as on the device.
        ForgetRemoteWindow(target.hwnd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        *result = 0;
        return false;
    }
    return true;
}

// Returns once the packet is written; TRUE says nothing about whether the target handled it.
// lParam travels as a plain number, so data it points to is not carried along.
BOOL NotifyRemote(const RemoteWindow& target, UINT message, WPARAM wParam, LPARAM lParam) {
    auto connection = ConnectionTo(target.port);
    if (!connection) {
        ForgetRemoteWindow(target.hwnd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PortMessage header = Header(PortKind::Notify, target, message, wParam);
    header.lParam = lParam;
    DWORD error = WritePacket(connection->fd, Packet(header, nullptr, 0), CurrentQueue().get());
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace nemar::user
