// NM_IsUsbHostConnected on a device whose USB cable and host are changed the way devicectl
// changes them (plug usb, usbhost), with the drivers played by devicehost.
#include "device/usb_function.h"
#include "device/usb_host.h"

#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>

#include <gtest/gtest.h>

namespace {

using nemar::host::HardwareOp;
using nemar::host::UsbHostKind;
using nemar::testing::ControlHardware;

using UsbHostOnDevice = nemar::testing::DeviceTest;

TEST_F(UsbHostOnDevice, ConnectedWhileAStorageHostIsOnTheCable) {
    struct Case {
        const char* what;
        HardwareOp op;
        std::uint32_t value;
        std::uint32_t extra;
        BOOL connected;
    };
    const Case kCases[] = {
        {"nothing plugged", HardwareOp::Plug, KEYSTATUS_EARPHONE, 0, FALSE},
        {"cable only", HardwareOp::Plug, KEYSTATUS_USB, 1, FALSE},
        {"mass storage host", HardwareOp::SetUsbHost,
         static_cast<std::uint32_t>(UsbHostKind::MassStorage), 0, TRUE},
        {"MTP host", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(UsbHostKind::Mtp), 0, TRUE},
        {"serial host", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(UsbHostKind::Serial), 0,
         FALSE},
        {"storage host again", HardwareOp::SetUsbHost,
         static_cast<std::uint32_t>(UsbHostKind::MassStorage), 0, TRUE},
        {"cable pulled", HardwareOp::Plug, KEYSTATUS_USB, 0, FALSE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ControlHardware(c.op, c.value, c.extra), 0u);
        EXPECT_EQ(NM_IsUsbHostConnected(), c.connected);
    }
}

// The shell makes the storage client the current one at boot; a cable with no host behind it
// (a charger) must still read as no host, or the device would leave for the USB screen.
TEST_F(UsbHostOnDevice, ACableWithoutAHostIsNoHostWhicheverClientWasChosen) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        NM_SetUSBMode(mode);
        ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                                  static_cast<std::uint32_t>(UsbHostKind::None)),
                  0u);
        ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
        EXPECT_FALSE(NM_IsUsbHostConnected());
        EXPECT_EQ(NM_GetUSBClientName(), u"");
        ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 0), 0u);
    }
}

}  // namespace
