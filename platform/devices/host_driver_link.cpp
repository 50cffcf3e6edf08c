// The drivers devicehost plays: an open there per CreateFile, each DeviceIoControl carried as
// (code, input bytes, output size) and answered with (error, output bytes), and a close when
// the handle goes. Without a devicehost the device has no such driver.
#include "stream_driver.h"

#include "host/host_connection.h"

#include <winerror.h>

#include <algorithm>
#include <cstring>

namespace nemar::devices {

namespace {

class HostDriverConnection : public DriverConnection {
public:
    explicit HostDriverConnection(std::uint32_t handle) : m_handle(handle) {}
    ~HostDriverConnection() override {
        host::EmptyReply reply{};
        host::Call<host::Request::DriverClose>(host::DriverCloseRequest{m_handle}, &reply);
    }

    DWORD IoControl(DWORD code, const BYTE* in, DWORD inSize, BYTE* out, DWORD outSize,
                    DWORD* returned) override {
        *returned = 0;
        if (!in) inSize = 0;
        if (!out) outSize = 0;
        host::DriverControlRequest request{m_handle, code, inSize, outSize};
        host::DriverControlReply reply{};
        std::vector<std::byte> output;
        DWORD error = host::Call<host::Request::DriverControl>(
            request, &reply, std::as_bytes(std::span(in, inSize)), &output);
        if (error) return error;
        // Never more than the caller's buffer, whatever the host says.
        DWORD copied = std::min<DWORD>(outSize, static_cast<DWORD>(output.size()));
        if (copied) std::memcpy(out, output.data(), copied);
        *returned = copied;
        return 0;
    }

private:
    std::uint32_t m_handle;
};

}  // namespace

std::unique_ptr<DriverConnection> OpenHostDriver(std::u16string_view name, DWORD access,
                                                 DWORD disposition, DWORD* error) {
    host::DriverOpenRequest request{access, disposition, static_cast<std::uint32_t>(name.size())};
    host::DriverOpenReply reply{};
    *error = host::Call<host::Request::DriverOpen>(request, &reply,
                                                   std::as_bytes(std::span(name)));
    if (*error == ERROR_SERVICE_NOT_ACTIVE) *error = ERROR_FILE_NOT_FOUND;
    if (*error) return nullptr;
    return std::make_unique<HostDriverConnection>(reply.handle);
}

}  // namespace nemar::devices
