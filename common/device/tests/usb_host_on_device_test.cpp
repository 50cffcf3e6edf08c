// NM_IsUsbHostConnected on a device whose USB cable and host are changed the way devicectl
// changes them (plug usb, usbhost), with the drivers played by devicehost.
#include "device/usb_host.h"

#include "host/hardware_client.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

namespace {

using nemar::host::ControlHardware;
using nemar::host::HardwareOp;
namespace KeyStatus = nemar::host::KeyStatus;
using nemar::host::UsbHostKind;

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
        {"nothing plugged", HardwareOp::Plug, KeyStatus::Earphone, 0, FALSE},
        {"cable only", HardwareOp::Plug, KeyStatus::Usb, 1, FALSE},
        {"mass storage host", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(UsbHostKind::MassStorage), 0, TRUE},
        {"MTP host", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(UsbHostKind::Mtp), 0, TRUE},
        {"serial host", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(UsbHostKind::Serial), 0, FALSE},
        {"storage host again", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(UsbHostKind::MassStorage), 0, TRUE},
        {"cable pulled", HardwareOp::Plug, KeyStatus::Usb, 0, FALSE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ControlHardware(c.op, c.value, c.extra), 0u);
        EXPECT_EQ(NM_IsUsbHostConnected(), c.connected);
    }
}

}  // namespace
