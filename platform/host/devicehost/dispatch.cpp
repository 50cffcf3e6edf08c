// devicehost's dispatch table, derived from NEMAR_HOST_REQUESTS: the request's record is copied
// out of the body (so handlers never see unaligned data) and the rest passed on as trailing.
#include "devicehost/handlers.h"

#include <cstring>

namespace nemar::host {

namespace {

using Entry = bool (*)(HostServer&, Session&, std::span<const std::byte>);

template <class Record, void (*Handler)(HostServer&, Session&, const Record&,
                                        std::span<const std::byte>)>
bool Run(HostServer& server, Session& session, std::span<const std::byte> body) {
    if (body.size() < sizeof(Record))
        return false;
    Record record;
    std::memcpy(&record, body.data(), sizeof record);
    Handler(server, session, record, body.subspan(sizeof record));
    return true;
}

constexpr Entry kTable[] = {
#define NEMAR_HOST_TABLE_ENTRY(name, request, reply) &Run<request, &Handle##name>,
    NEMAR_HOST_REQUESTS(NEMAR_HOST_TABLE_ENTRY)
#undef NEMAR_HOST_TABLE_ENTRY
};
static_assert(std::size(kTable) == static_cast<std::size_t>(Request::Count));

}  // namespace

bool Dispatch(HostServer& server, Session& session, std::uint32_t code,
              std::span<const std::byte> body) {
    if (code >= std::size(kTable))
        return false;
    return kTable[code](server, session, body);
}

}  // namespace nemar::host
