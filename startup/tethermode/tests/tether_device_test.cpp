// The USB screen's host test against recording drivers: the cable bit first, then the USB
// function's current client; a driver that does not answer leaves the host in doubt (the
// screen keeps it attached), except the function's "not ready", which says no host has
// enumerated the device.
#include "tether_device.h"

#include "device/usb_host.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tethermode {
namespace {

using nemar::devices::ScopedDriverFake;

std::vector<BYTE> Client(const std::u16string& name) {
    std::vector<BYTE> record(sizeof(UFN_CLIENT_INFO), 0);
    std::memcpy(record.data(), name.data(), name.size() * 2);
    return record;
}

TEST(TestHost, ByTheCableAndTheCurrentClient) {
    struct Case {
        const char* what;
        bool keysFail;
        BYTE bits;
        DWORD clientError;  // 0: the client below is answered
        const char16_t* client;
        HostTest expected;
    };
    const Case kCases[] = {
        {"cable out", false, 0x00, 0, u"Mass_Storage_Class", HostTest::Detached},
        {"storage host", false, 0x20, 0, u"Mass_Storage_Class", HostTest::Attached},
        {"MTP host, any case", false, 0x20, 0, u"mtpclient", HostTest::Attached},
        {"serial host", false, 0x20, 0, u"Serial_Class", HostTest::Detached},
        {"no host behind the cable", false, 0x20, ERROR_NOT_READY, u"", HostTest::Detached},
        {"function driver fails", false, 0x20, ERROR_GEN_FAILURE, u"", HostTest::Unknown},
        {"key driver fails", true, 0x20, 0, u"Mass_Storage_Class", HostTest::Unknown},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ScopedDriverFake keys(u"BTN1:");
        ScopedDriverFake ufn(u"UFN1:");
        std::vector<BYTE> status(kKeyStatusSize, 0);
        status[2] = c.bits;
        keys->SetOutput(IOCTL_BUTTON_READ, status);
        keys->SetCallFails(IOCTL_BUTTON_READ, c.keysFail);
        std::vector<BYTE> client = Client(c.client);
        DWORD error = c.clientError;
        ufn->SetHandler(IOCTL_UFN_GET_CURRENT_CLIENT,
                        [client, error](const std::vector<BYTE>&, std::vector<BYTE>& out) {
                            if (error)
                                return error;
                            out.assign(client.begin(), client.end());
                            return DWORD{0};
                        });
        EXPECT_EQ(TestHost(), c.expected);
    }
}

}  // namespace
}  // namespace tethermode
