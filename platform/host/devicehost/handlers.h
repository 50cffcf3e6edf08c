// The handlers of devicehost's requests, one per entry of NEMAR_HOST_REQUESTS. Each lives in
// the file of its area (named_object_handlers.cpp, process_handlers.cpp, ...); the dispatch
// table in dispatch.cpp names every one, so a missing handler fails the link.
//
// A handler answers with Reply<Request::Name> or Fail<Request::Name> on the session, or keeps
// the answer for later (a pending wait). Requests with a NoReply record are never answered.
#pragma once

#include "devicehost/session.h"
#include "host/protocol.h"

#include <cstddef>
#include <span>

namespace nemar::host {

class HostServer;

#define NEMAR_HOST_HANDLER_DECL(name, request, reply)                             \
    void Handle##name(HostServer& server, Session& session, const request& record, \
                      std::span<const std::byte> trailing);
NEMAR_HOST_REQUESTS(NEMAR_HOST_HANDLER_DECL)
#undef NEMAR_HOST_HANDLER_DECL

struct UserNotification;
// Starts the program of a due notification, waking the device first.
void FireNotification(HostServer& server, const UserNotification& entry);

// Runs the handler of one request; false when the code names no request. A body shorter than
// the request's record is answered with ERROR_INVALID_PARAMETER (one-way notices: dropped).
bool Dispatch(HostServer& server, Session& session, std::uint32_t code,
              std::span<const std::byte> body);

}  // namespace nemar::host
