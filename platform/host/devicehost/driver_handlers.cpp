// The stream drivers' requests (open, DeviceIoControl, close) and the hardware controls of
// devicectl and tests, served by the server's SimulatedDevice.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"
#include "host/wire.h"

#include <dbt.h>
#include <nemar/driver_contract.h>
#include <winerror.h>
#include <winuser.h>

#include <cstring>
#include <vector>

namespace nemar::host {

namespace {
// Larger outputs than any driver answers are refused before a buffer is made for them.
constexpr std::uint32_t kMaxDriverOutput = 64 * 1024;

bool SdCardIn(HostServer& server) {
    return (server.Device().State().keyStatus & KEYSTATUS_SDCARD) != 0;
}

// Tells every top-level window that the card's driver "DSK2:" came or went, as the device's
// storage manager does once the card's folder is there or gone.
void BroadcastCardChange(HostServer& server, bool inserted) {
    static constexpr char16_t kCardDriver[] = u"DSK2:";
    std::vector<std::byte> record(offsetof(DEV_BROADCAST_PORT, dbcp_name) + sizeof kCardDriver);
    DEV_BROADCAST_HDR header{static_cast<DWORD>(record.size()), DBT_DEVTYP_PORT, 0};
    std::memcpy(record.data(), &header, sizeof header);
    std::memcpy(record.data() + offsetof(DEV_BROADCAST_PORT, dbcp_name), kCardDriver,
                sizeof kCardDriver);
    server.ThePanel().NotifyTopLevelWindows(
        WM_DEVICECHANGE, inserted ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, record);
}
}  // namespace

void HandleDriverOpen(HostServer& server, Session& session, const DriverOpenRequest& record,
                      std::span<const std::byte> trailing) {
    auto name = wire::TrailingItems<std::u16string>(trailing, record.nameChars);
    if (!name) {
        Fail<Request::DriverOpen>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    std::uint32_t handle = 0;
    DWORD error = server.Device().Open(session.pid, *name, &handle);
    if (error)
        Fail<Request::DriverOpen>(session, error);
    else
        Reply<Request::DriverOpen>(session, DriverOpenReply{handle});
}

void HandleDriverControl(HostServer& server, Session& session, const DriverControlRequest& record,
                         std::span<const std::byte> trailing) {
    if (trailing.size() != record.inBytes || record.outBytes > kMaxDriverOutput) {
        Fail<Request::DriverControl>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    std::span<const BYTE> in(reinterpret_cast<const BYTE*>(trailing.data()), trailing.size());
    std::vector<BYTE> out(record.outBytes);
    DWORD error = server.Device().Control(session.pid, record.handle, record.code, in, out);
    server.OutputsChanged();  // a TV or HDMI start or stop moves the picture
    if (error) {
        Fail<Request::DriverControl>(session, error);
        return;
    }
    Reply<Request::DriverControl>(session,
                                  DriverControlReply{static_cast<std::uint32_t>(out.size())},
                                  std::as_bytes(std::span(out)));
}

void HandleDriverClose(HostServer& server, Session& session, const DriverCloseRequest& record,
                       std::span<const std::byte>) {
    DWORD error = server.Device().Close(session.pid, record.handle);
    if (error)
        Fail<Request::DriverClose>(session, error);
    else
        Reply<Request::DriverClose>(session, EmptyReply{});
}

void HandleHardwareControl(HostServer& server, Session& session,
                           const HardwareControlRequest& record,
                           std::span<const std::byte> trailing) {
    if (trailing.size() != record.dataBytes) {
        Fail<Request::HardwareControl>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    const bool cardWasIn = SdCardIn(server);
    DWORD error = server.Device().ApplyControl(record, trailing);
    if (error) {
        Fail<Request::HardwareControl>(session, error);
        return;
    }
    if (SdCardIn(server) != cardWasIn)
        BroadcastCardChange(server, !cardWasIn);
    server.OutputsChanged();
    // A key is input: the activity timer starts again. The power source picks the time-out.
    auto now = PowerManager::Clock::now();
    switch (static_cast<HardwareOp>(record.op)) {
    case HardwareOp::PressKey:
        // The power key wakes a sleeping device; other keys do nothing while it sleeps.
        if (server.Switch().IsAsleep()) {
            if (record.value == KEYCODE_POWER)
                server.Switch().Wake(WakeReason::Key);
        } else {
            server.KeyInput();
        }
        break;
    case HardwareOp::PowerOn:
        server.Switch().Wake(WakeReason::Key);
        break;
    case HardwareOp::SetBattery:
        server.Power().ReloadTimeouts(now);
        server.Backlight().Activity(now);
        break;
    default:
        break;
    }
    Reply<Request::HardwareControl>(session, EmptyReply{});
}

void HandleReadHardware(HostServer& server, Session& session, const ReadHardwareRequest& record,
                        std::span<const std::byte>) {
    std::vector<std::byte> calls;
    HardwareReply reply = server.Device().Read(record.clearCalls != 0, &calls);
    if (record.stateOnly)
        calls.clear();
    reply.powerState = static_cast<std::uint32_t>(server.Power().State());
    reply.backlightTimeoutS = server.Backlight().TimeoutS();
    const OutputLayout& outputs = server.ThePanel().Layout();
    reply.liveOutput = static_cast<std::uint32_t>(outputs.live);
    reply.outputWidth = static_cast<std::uint32_t>(outputs.Size(outputs.live).width);
    reply.outputHeight = static_cast<std::uint32_t>(outputs.Size(outputs.live).height);
    reply.displayMode = server.ThePanel().DisplayMode();
    reply.stereoPanel = server.Device().State().stereoPanel ? 1 : 0;
    Reply<Request::ReadHardware>(session, reply, calls);
}

}  // namespace nemar::host
