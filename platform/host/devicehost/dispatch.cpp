// devicehost's dispatch table, derived from NEMAR_HOST_REQUESTS: the request's record is copied
// out of the body (so handlers never see unaligned data) and the rest passed on as trailing.
// A body shorter than its record is answered with ERROR_INVALID_PARAMETER (a one-way notice is
// dropped) and the connection goes on: the header still framed it, so the next message is whole.
#include "devicehost/handlers.h"

#include <winerror.h>

#include <cstring>
#include <type_traits>

namespace nemar::host {

namespace {

using Entry = void (*)(HostServer&, Session&, std::span<const std::byte>);

template <Request R,
          void (*Handler)(HostServer&, Session&, const typename RequestInfo<R>::RequestRecord&,
                          std::span<const std::byte>)>
void Run(HostServer& server, Session& session, std::span<const std::byte> body) {
    using Record = typename RequestInfo<R>::RequestRecord;
    if (body.size() < sizeof(Record)) {
        if constexpr (!std::is_same_v<typename RequestInfo<R>::ReplyRecord, NoReply>)
            Fail<R>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    Record record;
    std::memcpy(&record, body.data(), sizeof record);
    Handler(server, session, record, body.subspan(sizeof record));
}

constexpr Entry kTable[] = {
#define NEMAR_HOST_TABLE_ENTRY(name, request, reply) &Run<Request::name, &Handle##name>,
    NEMAR_HOST_REQUESTS(NEMAR_HOST_TABLE_ENTRY)
#undef NEMAR_HOST_TABLE_ENTRY
};
static_assert(std::size(kTable) == static_cast<std::size_t>(Request::Count));

}  // namespace

bool Dispatch(HostServer& server, Session& session, std::uint32_t code,
              std::span<const std::byte> body) {
    if (code >= std::size(kTable))
        return false;
    kTable[code](server, session, body);
    return true;
}

}  // namespace nemar::host
