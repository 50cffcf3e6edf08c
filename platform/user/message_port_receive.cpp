// Message ports, the receiving side: a listening SOCK_SEQPACKET socket per thread, read while the
// thread waits. Posts join the thread's queue, sends and notifications join its sent messages
// (a send's answer goes back on the same connection), pointer and key events are delivered.
#include "message_port.h"

#include "host/host_connection.h"
#include "host/protocol.h"
#include "input_state.h"
#include "message_port_marshal.h"
#include "message_port_packets.h"
#include "message_queue.h"
#include "window_table.h"

#include <nemar/trace.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

NEMAR_TRACE_CHANNEL(user);

namespace nemar::user {
namespace {

using host::PortKind;
using host::PortMessage;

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
                           (header.lParam & 0x100) != 0, (header.lParam & 0x200) != 0,
                           static_cast<char16_t>(header.lParam >> 16));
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
                // What handling it changed (a new name, a move) is known device-wide before
                // the sender goes on.
                host::SyncNotices();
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

}  // namespace nemar::user
