/*
 * Keeps one set of hardware state that programs reach through driver handles and that test
 * controls change directly. Open ties a new handle to a process; Control looks the handle up, logs
 * the call and passes it to the function FindDriver gives for the device; Close or ProcessEnded
 * drops the handle. ApplyControl changes the same m_state from outside, so drivers see the change
 * at their next call. Read copies that state out together with the logged calls. Nothing here
 * takes a lock, so calls on one object must not overlap.
 */
#include "devicehost/simulated_device.h"

#include <nemar/driver_contract.h>
#include <nemar/trace.h>
#include <winerror.h>
#include <winreg.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

NEMAR_TRACE_CHANNEL(hardware);

namespace nemar::host {

namespace {

namespace fs = std::filesystem;

// Enough calls for a test to see what a program did, without growing without bound when
// nobody reads them (a watch thread reads the keys every 100 ms).
constexpr std::size_t kMaxLoggedCalls = 4096;
// An EDID comes in blocks of 128 bytes. ApplyControl takes whole blocks only, up to 4 * 128 = 512
// bytes.
constexpr std::size_t kEdidBlockBytes = 128;
constexpr std::size_t kMaxEdidBlocks = 4;
constexpr std::uint32_t kLastPercent = 100;

// The bits Plug may change. KEYSTATUS_HOLD is not among them: SetHold sets and clears it.
constexpr std::uint32_t kPluggableBits =
    KEYSTATUS_EARPHONE | KEYSTATUS_HDMI | KEYSTATUS_SDCARD | KEYSTATUS_AVCABLE | KEYSTATUS_USB;

// Subtracting 1 clears the lowest set bit and sets those below it, so the AND is zero when no
// other bit is set: 8 & 7 = 0, but 6 & 5 = 4. Zero needs its own test, as it would pass the AND.
bool IsSingleBit(std::uint32_t bits) { return bits && !(bits & (bits - 1)); }

// The K2, K3 and K4 power their HDMI cable detection separately (PMU1:'s HDMI detect power):
// their BTN1: HDMI bit means something only while that power is on. The model is known by the
// USB product id its registry gives the storage function.
bool HdmiDetectionHasOwnPower() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", 0,
                      0, &key) != ERROR_SUCCESS)
        return false;
    DWORD productId = 0, type = 0, size = sizeof productId;
    LONG result = RegQueryValueExW(key, u"idProduct", nullptr, &type,
                                   reinterpret_cast<BYTE*>(&productId), &size);
    RegCloseKey(key);
    // A missing value, or one of another type, gives the same answer as a missing key: no separate
    // power.
    if (result != ERROR_SUCCESS || type != REG_DWORD)
        return false;
    return productId == 8961 || productId == 9217 || productId == 9473;
}

}  // namespace

// Names are compared exactly, case and colon included: "BTN1:" is found, "btn1:" and "BTN1" are
// not. Open tests for null, which lets Control call the result for an open device without testing
// again.
DriverFunction FindDriver(std::u16string_view device) {
    struct Entry {
        std::u16string_view name;
        DriverFunction driver;
    };
    static constexpr Entry kDrivers[] = {
        {u"BTN1:", &ButtonsDriver},     {u"BKL1:", &BacklightDriver},
        {u"SPK1:", &SpeakerDriver},     {u"PMU1:", &PowerUnitDriver},
        {u"TVO1:", &TvOutDriver},       {u"HDM1:", &HdmiDriver},
        {u"I2C1:", &I2cDriver},         {u"UFN1:", &UsbFunctionDriver},
        {u"DSS1:", &DssDriver},         {u"HAL", &HalDriver},
        {u"PM", &PowerManagerDriver},
    };
    for (const Entry& entry : kDrivers) {
        if (entry.name == device)
            return entry.driver;
    }
    return nullptr;
}

SimulatedDevice::SimulatedDevice(std::string root) : m_root(std::move(root)) {}

DWORD SimulatedDevice::Open(std::uint32_t pid, std::u16string_view device,
                            std::uint32_t* handle) {
    // Tested before anything changes, so a refused open uses up no number and leaves *handle
    // alone. Numbers count up from 1 and Close does not give them back, which keeps a stale handle
    // from reaching the next open.
    if (!FindDriver(device))
        return ERROR_FILE_NOT_FOUND;
    *handle = m_nextHandle++;
    m_opens[*handle] = DriverOpen{std::u16string(device), pid, 0};
    // Asked again at each open of BTN1:, so the state follows the registry as it is at that
    // moment.
    if (device == u"BTN1:")
        m_state.hdmiDetectionHasOwnPower = HdmiDetectionHasOwnPower();
    return 0;
}

DWORD SimulatedDevice::Control(std::uint32_t pid, std::uint32_t handle, DWORD code,
                               std::span<const BYTE> in, std::vector<BYTE>& out) {
    auto it = m_opens.find(handle);
    // Another process's handle gets the same error as an unknown one, and neither call reaches the
    // log.
    if (it == m_opens.end() || it->second.ownerPid != pid)
        return ERROR_INVALID_HANDLE;
    DriverOpen& open = it->second;
    // Logged before the driver runs, so calls the driver refuses are in the log too.
    Log(open.device, code, in);
    DWORD error = FindDriver(open.device)(m_state, open, code, in, out);
    // A failed call hands back no bytes: the buffer came in at the caller's size and may be partly
    // written.
    if (error)
        out.clear();
    return error;
}

DWORD SimulatedDevice::Close(std::uint32_t pid, std::uint32_t handle) {
    auto it = m_opens.find(handle);
    if (it == m_opens.end() || it->second.ownerPid != pid)
        return ERROR_INVALID_HANDLE;
    m_opens.erase(it);
    return 0;
}

// Drops by owner what the process left behind: its driver opens and also its power requirements,
// which would otherwise stay in the state after the process that asked for them is gone.
void SimulatedDevice::ProcessEnded(std::uint32_t pid) {
    std::erase_if(m_opens, [pid](const auto& entry) { return entry.second.ownerPid == pid; });
    std::erase_if(m_state.powerRequirements,
                  [pid](const auto& entry) { return entry.second.pid == pid; });
}

void SimulatedDevice::Log(const std::u16string& device, DWORD code, std::span<const BYTE> in) {
    // At 4096 entries the oldest call makes room, so the log holds the latest calls in order.
    if (m_calls.size() == kMaxLoggedCalls)
        m_calls.pop_front();
    m_calls.push_back(LoggedCall{device, code, std::vector<BYTE>(in.begin(), in.end())});
}

DWORD SimulatedDevice::ApplyControl(const HardwareControlRequest& request,
                                    std::span<const std::byte> data) {
    switch (static_cast<HardwareOp>(request.op)) {
    case HardwareOp::PressKey: {
        std::uint32_t key = request.value;
        if (key != KEYCODE_POWER && key != KEYCODE_VOLUP && key != KEYCODE_VOLDOWN)
            return ERROR_INVALID_PARAMETER;
        // A duration of 0 means the default. One key and one release time are kept, so a second
        // press replaces the first and starts the time again.
        std::uint32_t ms = request.extra ? request.extra : kDefaultKeyPressMs;
        m_state.key = key;
        m_state.keyPressUnread = true;
        m_state.keyReleasedAt = HardwareState::Clock::now() + std::chrono::milliseconds(ms);
        return 0;
    }
    case HardwareOp::SetHold:
        if (request.value)
            m_state.keyStatus |= KEYSTATUS_HOLD;
        else
            m_state.keyStatus &= ~std::uint32_t{KEYSTATUS_HOLD};
        return 0;
    case HardwareOp::Plug:
        return Plug(request.value, request.extra != 0);
    case HardwareOp::SetUsbHost: {
        auto host = static_cast<UsbHostKind>(request.value);
        if (request.value > static_cast<std::uint32_t>(UsbHostKind::Serial))
            return ERROR_INVALID_PARAMETER;
        // A host needs the cable; the client that serves it takes over, as the shell would
        // switch to it on the device.
        m_state.usbHost = host;
        // None ends only the host; the cable bit and the client stay as they are. In the other
        // direction, Plug clears the host when the USB cable comes out.
        if (host != UsbHostKind::None) {
            m_state.keyStatus |= KEYSTATUS_USB;
            m_state.usbClient = UsbClientFor(host);
        }
        return 0;
    }
    case HardwareOp::SetBattery:
        if (request.value > kLastPercent)
            return ERROR_INVALID_PARAMETER;
        m_state.batteryPercent = request.value;
        m_state.acLine = request.extra != 0;
        return 0;
    case HardwareOp::AttachDisplay: {
        // 0, 128, 256, 384 and 512 bytes pass; 100 fails the first test and 640 the second. No
        // bytes means the display is detached: the EDID becomes empty and the HDMI bit is cleared
        // below.
        if (data.size() % kEdidBlockBytes != 0 || data.size() > kMaxEdidBlocks * kEdidBlockBytes)
            return ERROR_INVALID_PARAMETER;
        m_state.edid.resize(data.size());
        if (!data.empty())
            std::memcpy(m_state.edid.data(), data.data(), data.size());
        // The read position belonged to the former EDID, so it goes back to the start.
        m_state.ddcSegment = 0;
        m_state.ddcOffset = 0;
        return Plug(KEYSTATUS_HDMI, !data.empty());
    }
    case HardwareOp::PowerOn:
        return 0;  // no hardware changes: the power manager boots or wakes the device
    }
    return ERROR_INVALID_PARAMETER;
}

DWORD SimulatedDevice::Plug(std::uint32_t bit, bool plugged) {
    if (!IsSingleBit(bit) || !(bit & kPluggableBits))
        return ERROR_INVALID_PARAMETER;
    // Files move only when the card's state changes, so inserting a card that is already in skips
    // this. The move comes before the bit: if it fails, the reported state stays as it was.
    if (bit == KEYSTATUS_SDCARD && ((m_state.keyStatus & bit) != 0) != plugged) {
        if (DWORD error = MoveSdCard(plugged))
            return error;
    }
    if (plugged) {
        m_state.keyStatus |= bit;
    } else {
        m_state.keyStatus &= ~bit;
        if (bit == KEYSTATUS_USB)
            m_state.usbHost = UsbHostKind::None;
    }
    return 0;
}

// The card's folder appears in the root when it goes in. When it comes out its contents are
// kept aside, not deleted, so the same card can go back in with its files.
DWORD SimulatedDevice::MoveSdCard(bool inserted) {
    fs::path folder = fs::path(m_root) / kSdCardFolder;
    fs::path store = fs::path(m_root) / kSdCardStore;
    std::error_code ec;
    if (inserted) {
        // With no kept card, the folder is created; one that is already there is not an error.
        if (fs::exists(store, ec))
            fs::rename(store, folder, ec);
        else
            fs::create_directories(folder, ec);
    } else if (fs::exists(folder, ec)) {
        if (fs::exists(store, ec))
            return ERROR_ALREADY_EXISTS;  // never overwrite a kept card
        // The rename needs the store's parent folder. Its result overwrites ec, so a parent that
        // could not be made shows up as a failed rename.
        fs::create_directories(store.parent_path(), ec);
        fs::rename(folder, store, ec);
    }
    if (ec) {
        NEMAR_WARN("SD card folder: %s", ec.message().c_str());
        return ERROR_CANNOT_MAKE;
    }
    return 0;
}

HardwareReply SimulatedDevice::Read(bool clearCalls, std::vector<std::byte>* calls) {
    HardwareReply reply{};
    reply.keyStatus = m_state.keyStatus;
    reply.pressedKey = m_state.PressedKey();
    reply.batteryPercent = m_state.batteryPercent;
    reply.acLine = m_state.acLine;
    reply.backlightLevel = m_state.backlightLevel;
    reply.backlightOn = m_state.backlightOn;
    reply.speakerRoute = m_state.speakerRoute;
    reply.amplifierLevel = m_state.amplifierLevel;
    reply.spdif = m_state.spdif;
    reply.micInputOn = m_state.micOn ? 1 : 0;
    reply.micGain = m_state.micGain;
    reply.wifiOn = m_state.wifiOn;
    reply.tvMode = m_state.tvMode;
    reply.tvStarted = m_state.tvStarted;
    reply.hdmiPowered = m_state.hdmiPowered;
    reply.hdmiStarted = m_state.hdmiStarted;
    auto link = m_state.hdmiParameters.find(IOCTL_HDMI_LINK_MODE);
    // The first four bytes kept under this code are the link mode; with fewer, the reply keeps its
    // zero.
    if (link != m_state.hdmiParameters.end() && link->second.size() >= 4)
        std::memcpy(&reply.hdmiLinkMode, link->second.data(), 4);
    reply.usbHost = static_cast<std::uint32_t>(m_state.usbHost);
    reply.edidBytes = static_cast<std::uint32_t>(m_state.edid.size());
    reply.callCount = static_cast<std::uint32_t>(m_calls.size());
    for (const LoggedCall& call : m_calls) {
        DriverCallRecord record{};
        std::copy_n(call.device.begin(), std::min<std::size_t>(call.device.size(), 7),
                    record.device);
        record.code = call.code;
        // The input follows its record without padding, so a reader needs this length to find the
        // next one: after 4 bytes of input it starts at sizeof(DriverCallRecord) + 4.
        record.inBytes = static_cast<std::uint32_t>(call.input.size());
        auto recordBytes = std::as_bytes(std::span(&record, 1));
        calls->insert(calls->end(), recordBytes.begin(), recordBytes.end());
        auto input = std::as_bytes(std::span(call.input));
        calls->insert(calls->end(), input.begin(), input.end());
    }
    // Cleared only after the copy, so the calls dropped are exactly the ones just returned.
    if (clearCalls)
        m_calls.clear();
    return reply;
}

}  // namespace nemar::host
