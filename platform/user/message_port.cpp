// Message ports: the receiving side (a listening SOCK_SEQPACKET socket per thread, read while the
// thread waits) and the sending side (one connection per thread and target port, whose answers
// are read while the sender waits).
#include "user/message_port.h"

#include "host/protocol.h"
#include "user/host_windows.h"
#include "user/input_state.h"
#include "user/message_dispatch.h"
#include "user/message_queue.h"
#include "user/window_table.h"

#include <dbt.h>
#include <errhandlingapi.h>
#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <sysinfoapi.h>
#include <winerror.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

NEMAR_TRACE_CHANNEL(user);

namespace nemar::user {
namespace {

using host::PortKind;
using host::PortMessage;

// A writer gives up on a port that stays full this long: its owner takes no messages.
constexpr int kFullPortPatienceMs = 5000;
// Room for a burst of posts to a busy program before the writer has to wait.
constexpr int kPortBufferBytes = 1 << 20;

// ---------------------------------------------------------------------------------------------
// Packets

// One receive buffer per thread. A handler that leads to a nested wait (a pointer event that
// activates a window sends WM_ACTIVATE) may reuse it, so handlers copy what they need out of a
// packet before doing anything that could wait.
std::vector<std::byte>& PacketBuffer() {
    thread_local std::vector<std::byte> buffer(host::kMaxPortPacketBytes);
    return buffer;
}

std::vector<std::byte> Packet(const PortMessage& header, const void* data, std::size_t bytes) {
    std::vector<std::byte> packet(sizeof header + bytes);
    std::memcpy(packet.data(), &header, sizeof header);
    if (bytes)
        std::memcpy(packet.data() + sizeof header, data, bytes);
    return packet;
}

// Writes one packet; while the socket is full, keeps reading the calling thread's own sources
// (so two programs writing to each other never wait on each other), up to patienceMs.
DWORD WritePacket(int fd, const std::vector<std::byte>& packet, MessageQueue* queue) {
    int waitedMs = 0;
    while (true) {
        ssize_t sent = ::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(packet.size()))
            return 0;
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return ERROR_INVALID_WINDOW_HANDLE;  // the other side has gone
        if (waitedMs >= kFullPortPatienceMs)
            return ERROR_NOT_ENOUGH_QUOTA;
        pollfd fds[2] = {{fd, POLLOUT, 0}, {queue ? queue->PollFd() : -1, POLLIN, 0}};
        const std::uint64_t start = MonotonicMs();
        ::poll(fds, queue ? 2 : 1, kFullPortPatienceMs - waitedMs);
        if (queue && (fds[1].revents & POLLIN))
            queue->Wait(0);
        waitedMs += static_cast<int>(MonotonicMs() - start);
    }
}

// A received packet: the header and a view of its data; false when malformed.
bool ParsePacket(const std::byte* bytes, std::size_t size, PortMessage* header,
                 const std::byte** data) {
    if (size < sizeof(PortMessage))
        return false;
    std::memcpy(header, bytes, sizeof *header);
    if (header->dataBytes != size - sizeof(PortMessage))
        return false;
    *data = bytes + sizeof(PortMessage);
    return true;
}

int ConnectPort(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() > sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, name.data(), name.size());
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    int size = kPortBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    return fd;
}

// ---------------------------------------------------------------------------------------------
// Marshalling: what the lParam of WM_COPYDATA, WM_SETTEXT, WM_GETTEXT and WM_DEVICECHANGE points
// to travels as a copy; the receiver points lParam at its copy.

struct CopyData {
    COPYDATASTRUCT cds{};
    std::vector<BYTE> bytes;  // the payload and a NUL character: receivers read it as a string
};

struct TextCopy {
    std::u16string text;
};

struct TextBuffer {
    std::vector<WCHAR> chars;
};

// A device-change record: its size field says how long it is. Records beyond this are not
// device-change records anyone sends (a port record names a driver of a few characters).
constexpr std::size_t kMaxDeviceRecordBytes = 1024;

struct DeviceRecord {
    // DWORD-aligned, with two zero bytes after the record so a name in it always ends.
    std::vector<DWORD> words;
};

// The data to send for a message, or false when it cannot travel (too large).
bool MarshalOut(UINT message, WPARAM wParam, LPARAM lParam, PortMessage* header,
                std::vector<std::byte>* data) {
    data->clear();
    header->lParam = lParam;
    if (message == WM_COPYDATA) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        header->lParam = cds ? 1 : 0;
        if (!cds)
            return true;
        std::uint64_t dwData = cds->dwData;
        std::size_t payload = cds->lpData ? cds->cbData : 0;
        if (payload + sizeof dwData + sizeof(PortMessage) > host::kMaxPortPacketBytes)
            return false;
        data->resize(sizeof dwData + payload);
        std::memcpy(data->data(), &dwData, sizeof dwData);
        if (payload)
            std::memcpy(data->data() + sizeof dwData, cds->lpData, payload);
    } else if (message == WM_SETTEXT) {
        const auto* text = reinterpret_cast<const WCHAR*>(lParam);
        header->lParam = text ? 1 : 0;
        if (!text)
            return true;
        std::size_t chars = std::char_traits<char16_t>::length(text);
        if (chars * 2 + sizeof(PortMessage) > host::kMaxPortPacketBytes)
            return false;
        data->resize(chars * 2);
        std::memcpy(data->data(), text, chars * 2);
    } else if (message == WM_GETTEXT) {
        header->lParam = lParam ? 1 : 0;  // the receiver fills its own buffer of wParam chars
    } else if (message == WM_DEVICECHANGE) {
        const auto* record = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        header->lParam = 0;
        if (!record || record->dbch_size < sizeof(DEV_BROADCAST_HDR) ||
            record->dbch_size > kMaxDeviceRecordBytes)
            return true;  // no record the receiver could read
        header->lParam = 1;
        data->resize(record->dbch_size);
        std::memcpy(data->data(), record, record->dbch_size);
    }
    return true;
}

// Points the message's lParam at receiver-side copies; false for malformed data.
bool MarshalIn(const PortMessage& header, const std::byte* data, SentMessage* sent) {
    sent->lParam = header.lParam;
    if (header.message == WM_COPYDATA) {
        if (!header.lParam) {
            sent->lParam = 0;
            return true;
        }
        if (header.dataBytes < sizeof(std::uint64_t))
            return false;
        auto copy = std::make_shared<CopyData>();
        std::uint64_t dwData;
        std::memcpy(&dwData, data, sizeof dwData);
        std::size_t payload = header.dataBytes - sizeof dwData;
        copy->bytes.assign(payload + 2, 0);
        if (payload)
            std::memcpy(copy->bytes.data(), data + sizeof dwData, payload);
        copy->cds = {static_cast<ULONG_PTR>(dwData), static_cast<DWORD>(payload),
                     copy->bytes.data()};
        sent->lParam = reinterpret_cast<LPARAM>(&copy->cds);
        sent->marshalled = copy;
    } else if (header.message == WM_SETTEXT) {
        if (!header.lParam) {
            sent->lParam = 0;
            return true;
        }
        if (header.dataBytes % 2)
            return false;
        auto copy = std::make_shared<TextCopy>();
        copy->text.resize(header.dataBytes / 2);
        if (header.dataBytes)
            std::memcpy(copy->text.data(), data, header.dataBytes);
        sent->lParam = reinterpret_cast<LPARAM>(copy->text.c_str());
        sent->marshalled = copy;
    } else if (header.message == WM_GETTEXT) {
        if (!header.lParam || header.wParam == 0) {
            sent->lParam = 0;
            sent->wParam = 0;
            return true;
        }
        // The answer travels in one packet: the buffer never grows past what fits.
        std::size_t capacity = std::min<std::uint64_t>(
            header.wParam, (host::kMaxPortPacketBytes - sizeof(PortMessage)) / 2);
        auto buffer = std::make_shared<TextBuffer>();
        buffer->chars.assign(capacity, 0);
        sent->wParam = capacity;
        sent->lParam = reinterpret_cast<LPARAM>(buffer->chars.data());
        sent->marshalled = buffer;
    } else if (header.message == WM_DEVICECHANGE) {
        if (!header.lParam) {
            sent->lParam = 0;
            return true;
        }
        if (header.dataBytes < sizeof(DEV_BROADCAST_HDR) ||
            header.dataBytes > kMaxDeviceRecordBytes)
            return false;
        auto copy = std::make_shared<DeviceRecord>();
        copy->words.assign(header.dataBytes / sizeof(DWORD) + 2, 0);
        std::memcpy(copy->words.data(), data, header.dataBytes);
        // The size the receiver reads is the size that arrived.
        copy->words[0] = header.dataBytes;
        sent->lParam = reinterpret_cast<LPARAM>(copy->words.data());
        sent->marshalled = copy;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The receiving side

struct InboundConnection {
    int fd = -1;
    ~InboundConnection() {
        if (fd >= 0)
            ::close(fd);
    }
};

class ThreadPort {
public:
    explicit ThreadPort(MessageQueue& queue) : m_queue(queue) {}
    ~ThreadPort() {
        if (m_listenFd >= 0)
            ::close(m_listenFd);
    }

    bool Listen() {
        m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listenFd < 0)
            return false;
        // Bound to a fresh name the kernel picks in the abstract namespace: nothing to clean up,
        // and no clash between devices or threads.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(sa_family_t)) != 0 ||
            ::listen(m_listenFd, 64) != 0)
            return false;
        socklen_t length = sizeof address;
        if (::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_name.assign(address.sun_path, length - offsetof(sockaddr_un, sun_path));
        return m_queue.AddWaitSource(m_listenFd, [this] { Accept(); });
    }

    const std::string& Name() const { return m_name; }

private:
    void Accept() {
        while (true) {
            int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            // Answers to WM_GETTEXT may be as large as a packet may be.
            int size = kPortBufferBytes;
            ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
            auto connection = std::make_shared<InboundConnection>();
            connection->fd = fd;
            m_connections[fd] = connection;
            m_queue.AddWaitSource(fd, [this, fd] { Read(fd); });
        }
    }

    void Read(int fd) {
        auto it = m_connections.find(fd);
        if (it == m_connections.end())
            return;
        std::shared_ptr<InboundConnection> connection = it->second;
        std::vector<std::byte>& buffer = PacketBuffer();
        while (true) {
            ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (got <= 0) {
                // The sender went away; answers still owed to it go nowhere.
                m_queue.RemoveWaitSource(fd);
                m_connections.erase(fd);
                return;
            }
            PortMessage header;
            const std::byte* data = nullptr;
            if (!ParsePacket(buffer.data(), static_cast<std::size_t>(got), &header, &data)) {
                NEMAR_WARN("malformed packet of %zd bytes on the message port", got);
                continue;
            }
            Handle(connection, header, data);
        }
    }

    // True when the window exists and belongs to this port's thread.
    bool Owns(HWND hwnd) const {
        auto window = ReferenceWindow(hwnd);
        return window && window->threadId == m_queue.ThreadId();
    }

    void Handle(const std::shared_ptr<InboundConnection>& connection, const PortMessage& header,
                const std::byte* data) {
        HWND hwnd = HandleFromNumber(header.hwnd);
        switch (static_cast<PortKind>(header.kind)) {
            case PortKind::Post:
                // A post to a window that has gone since the sender looked is lost, as it
                // would be had the window gone a moment later.
                if (Owns(hwnd))
                    m_queue.Post(MSG{hwnd, header.message, header.wParam,
                                     static_cast<LPARAM>(header.lParam), header.time,
                                     {header.x, header.y}});
                return;
            case PortKind::Send:
            case PortKind::Notify:
                Queue(connection, header, data);
                return;
            case PortKind::Pointer:
                if (Owns(hwnd) && header.message <= 2)
                    DeliverPointer(hwnd, static_cast<TouchPhase>(header.message),
                                   {header.x, header.y});
                return;
            case PortKind::Key:
                DeliverKey(static_cast<BYTE>(header.wParam), static_cast<BYTE>(header.lParam),
                           (header.lParam & 0x100) != 0, (header.lParam & 0x200) != 0);
                return;
            default:
                return;
        }
    }

    void Queue(const std::shared_ptr<InboundConnection>& connection, const PortMessage& header,
               const std::byte* data) {
        const bool wantsAnswer = static_cast<PortKind>(header.kind) == PortKind::Send;
        HWND hwnd = HandleFromNumber(header.hwnd);
        auto sent = std::make_shared<SentMessage>();
        sent->hwnd = hwnd;
        sent->message = header.message;
        sent->wParam = header.wParam;
        if (!Owns(hwnd) || !MarshalIn(header, data, sent.get())) {
            if (wantsAnswer)
                Answer(*connection, header, PortKind::Gone, 0, nullptr, 0);
            return;
        }
        if (wantsAnswer) {
            std::weak_ptr<InboundConnection> weak = connection;
            PortMessage request = header;
            SentMessage* self = sent.get();
            sent->remoteReply = [weak, request, self](LRESULT result) {
                auto connection = weak.lock();
                if (!connection)
                    return;
                const void* text = nullptr;
                std::size_t bytes = 0;
                if (request.message == WM_GETTEXT && self->lParam) {
                    // The characters the window copied (never past the buffer).
                    std::size_t chars = std::min<std::size_t>(
                        result > 0 ? static_cast<std::size_t>(result) : 0,
                        self->wParam ? self->wParam - 1 : 0);
                    text = reinterpret_cast<const void*>(self->lParam);
                    bytes = chars * 2;
                }
                Answer(*connection, request, PortKind::Reply, result, text, bytes);
            };
        }
        m_queue.PushSent(sent);
    }

    static void Answer(InboundConnection& connection, const PortMessage& request, PortKind kind,
                       LRESULT result, const void* data, std::size_t bytes) {
        PortMessage reply{};
        reply.kind = static_cast<std::uint32_t>(kind);
        reply.hwnd = request.hwnd;
        reply.message = request.message;
        reply.sequence = request.sequence;
        reply.result = result;
        reply.dataBytes = static_cast<std::uint32_t>(bytes);
        // Answers are never held back by this thread's own messages: only the socket is polled.
        WritePacket(connection.fd, Packet(reply, data, bytes), nullptr);
    }

    MessageQueue& m_queue;
    int m_listenFd = -1;
    std::string m_name;
    std::map<int, std::shared_ptr<InboundConnection>> m_connections;
};

// ---------------------------------------------------------------------------------------------
// The sending side

struct OutboundConnection {
    int fd = -1;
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
    auto pending = std::move(connection.pending);
    connection.pending.clear();
    for (auto& [sequence, sent] : pending) {
        sent->gone = true;
        MessageQueue::Complete(*sent, 0);
    }
}

void DropOutbound(const std::string& port) {
    OutboundMap& map = Outbound();
    auto it = map.find(port);
    if (it == map.end())
        return;
    std::shared_ptr<OutboundConnection> connection = it->second;
    map.erase(it);
    if (auto queue = CurrentQueue())
        queue->RemoveWaitSource(connection->fd);
    FailPending(*connection);
}

void ReadAnswers(const std::string& port, const std::weak_ptr<OutboundConnection>& weak) {
    auto connection = weak.lock();
    if (!connection)
        return;
    std::vector<std::byte>& buffer = PacketBuffer();
    while (true) {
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
        connection->pending.erase(it);
        if (static_cast<PortKind>(header.kind) == PortKind::Gone) {
            sent->gone = true;
            MessageQueue::Complete(*sent, 0);
            continue;
        }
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
    std::mutex lock;
    std::unordered_map<std::uint32_t, RemoteWindow> windows;
    std::uint64_t generation = 0;  // window numbers belong to one device's run
};

RemoteCache& Remotes() {
    static RemoteCache* cache = new RemoteCache;
    return *cache;
}

}  // namespace

std::string ThreadPortName() {
    auto queue = CurrentQueue();
    if (!queue)
        return {};
    if (auto port = std::static_pointer_cast<ThreadPort>(queue->Port()))
        return port->Name();
    auto port = std::make_shared<ThreadPort>(*queue);
    if (!port->Listen()) {
        NEMAR_ERR("no message port for thread %u: %s", static_cast<unsigned>(queue->ThreadId()),
                  std::strerror(errno));
        return {};
    }
    queue->AttachPort(port);
    return port->Name();
}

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
    header.time = msg.time;
    header.x = msg.pt.x;
    header.y = msg.pt.y;
    auto queue = CurrentQueue();
    DWORD error = WritePacket(connection->fd, Packet(header, nullptr, 0), queue.get());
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
