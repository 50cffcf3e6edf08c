// Message queues and the power manager's requests: CreateMsgQueue and ReadMsgQueue,
// RequestPowerNotifications and StopPowerNotifications, GwesPowerOffSystem.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"

#include <winerror.h>

namespace nemar::host {

// Unpacks message-queue and power requests, calls the object table, power manager or power switch,
// and answers with Fail or Reply. The queue and notification handlers pass the session's process
// id along, so ids are looked up for the calling process. A program creates a queue, registers it
// for power notifications and then reads them from that queue. Only the suspend path returns
// without an answer.
void HandleQueueCreate(HostServer& server, Session& session, const QueueCreateRequest& record,
                       std::span<const std::byte>) {
    auto created = server.Objects().CreateQueue(session.pid, record.maxMessages,
                                                record.maxMessageBytes);
    if (created.error != 0)
        Fail<Request::QueueCreate>(session, created.error);
    else
        Reply<Request::QueueCreate>(session, ObjectReply{created.id, 0});
}

// The reply record carries the message's length and the message itself follows as its data. The
// caller's buffer size goes to ReadQueue, which decides whether the read succeeds.
void HandleQueueRead(HostServer& server, Session& session, const QueueReadRequest& record,
                     std::span<const std::byte>) {
    std::vector<std::byte> message;
    DWORD error = server.Objects().ReadQueue(session.pid, record.id, record.bufferBytes, &message);
    if (error != 0)
        Fail<Request::QueueRead>(session, error);
    else
        Reply<Request::QueueRead>(session,
                                  QueueReadReply{static_cast<std::uint32_t>(message.size())},
                                  message);
}

void HandlePowerNotify(HostServer& server, Session& session, const PowerNotifyRequest& record,
                       std::span<const std::byte>) {
    std::uint32_t registration = 0;
    DWORD error = server.Power().Register(session.pid, record.queue, record.flags, &registration);
    if (error != 0)
        Fail<Request::PowerNotify>(session, error);
    else
        Reply<Request::PowerNotify>(session, PowerNotifyReply{registration});
}

// The process id matters here: Unregister refuses a registration that another process made.
void HandlePowerNotifyStop(HostServer& server, Session& session,
                           const PowerNotifyStopRequest& record, std::span<const std::byte>) {
    DWORD error = server.Power().Unregister(session.pid, record.registration);
    if (error != 0)
        Fail<Request::PowerNotifyStop>(session, error);
    else
        Reply<Request::PowerNotifyStop>(session, EmptyReply{});
}

void HandlePowerOff(HostServer& server, Session& session, const PowerOffRequest& record,
                    std::span<const std::byte>) {
    // Suspend gets the session id because the caller stays blocked on its request until the answer
    // comes; a Reply here would let it run on too early.
    if (record.suspend != 0) {
        server.Switch().Suspend(session.id);  // answered at the wake
        return;
    }
    server.Switch().PowerOff();
    Reply<Request::PowerOff>(session, EmptyReply{});
}

}  // namespace nemar::host
