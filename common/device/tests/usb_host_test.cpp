/*
 * Drives NM_IsUsbHostConnected with fakes of the button driver and the USB function driver. Each
 * case sets the cable bit and the current client, and TRUE is expected only when the cable is
 * present and the client is mass storage or MTP. An unterminated name, a failing call, a failing
 * open and absent drivers must all read as not connected.
 */
#include "device/usb_host.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using nemar::devices::ScopedDriverFake;

std::vector<BYTE> ClientRecord(const char16_t* name) {
    UFN_CLIENT_INFO info = {};
    std::memcpy(info.szName, name, std::char_traits<char16_t>::length(name) * 2);
    std::vector<BYTE> bytes(sizeof info);
    std::memcpy(bytes.data(), &info, sizeof info);
    return bytes;
}

// Only the byte at kKeyStatusBitsAt is set, so code reading another offset would see no cable.
std::vector<BYTE> Status(BYTE bits) {
    std::vector<BYTE> status(kKeyStatusSize, 0);
    status[kKeyStatusBitsAt] = bits;
    return status;
}

TEST(UsbHostTest, ConnectedOnlyForStorageClientsWithTheCable) {
    ScopedDriverFake btn(u"BTN1:");
    ScopedDriverFake ufn(u"UFN1:");
    struct Case {
        BYTE cable;
        const char16_t* client;
        BOOL expected;
    };
    // The lower-case "mtpclient" shows that case does not count in the comparison.
    const Case cases[] = {
        {KEYSTATUS_USB, u"Mass_Storage_Class", TRUE},
        {KEYSTATUS_USB, u"mtpclient", TRUE},
        {KEYSTATUS_USB, u"Serial_Class", FALSE},
        {0, u"Mass_Storage_Class", FALSE},
    };
    for (const Case& c : cases) {
        btn->SetOutput(IOCTL_BUTTON_READ, Status(c.cable));
        ufn->SetOutput(IOCTL_UFN_GET_CURRENT_CLIENT, ClientRecord(c.client));
        EXPECT_EQ(NM_IsUsbHostConnected(), c.expected) << static_cast<int>(c.cable);
    }
    // The button read passes its buffer in as well as out.
    EXPECT_EQ(btn->InputsOf(IOCTL_BUTTON_READ).back().size(), kKeyStatusSize);

    // A name without a terminator is cut, not read past.
    std::vector<BYTE> unterminated(sizeof(UFN_CLIENT_INFO), 'A');
    ufn->SetOutput(IOCTL_UFN_GET_CURRENT_CLIENT, unterminated);
    btn->SetOutput(IOCTL_BUTTON_READ, Status(KEYSTATUS_USB));
    EXPECT_FALSE(NM_IsUsbHostConnected(u"[LAUNCHER APP] ", false));

    // The cable is still reported here, so it is the client read that fails: first the call, then
    // the open.
    ufn->SetCallFails(IOCTL_UFN_GET_CURRENT_CLIENT, true);
    EXPECT_FALSE(NM_IsUsbHostConnected());
    ufn->SetOpenFails(true);
    EXPECT_FALSE(NM_IsUsbHostConnected());
}

TEST(UsbHostTest, NoDriversMeansNotConnected) {
    EXPECT_FALSE(NM_IsUsbHostConnected());
}

}  // namespace
