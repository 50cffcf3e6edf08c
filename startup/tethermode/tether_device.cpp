// The USB screen's driver calls (see tether_device.h).
#include "tether_device.h"

#include "device/usb_host.h"

#include <nemar/driver_contract.h>
#include <nemar/unique_handle.h>

#include <iterator>
#include <utility>

namespace tethermode {

namespace {

// Talks to the stream drivers by opening one, sending a single control code and closing it again,
// so no handle outlives a call. The small helpers take the opened handle by value and thereby
// close it on return; TestHost keeps its second handle itself because it also needs the error
// code. The readers turn a failure into an answer their caller can handle, an empty value, Unknown
// or "on", while the setters only trace it. The drivers are opened with share mode 0, so a second
// open is refused where the driver enforces sharing.
nemar::FileHandle OpenDevice(const WCHAR* name, DWORD access = 0) {
    return nemar::FileHandle(
        CreateFileW(name, access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Sends one code to an opened device and closes it; false when the call failed.
bool CallAndClose(nemar::FileHandle device, DWORD code, const void* in, DWORD inSize, void* out,
                  DWORD outSize) {
    // The call is synchronous, without an OVERLAPPED, and then needs a place for the byte count
    // even though nobody reads it.
    DWORD returned = 0;
    BOOL ok = DeviceIoControl(device.get(), code, const_cast<void*>(in), inSize, out, outSize,
                              &returned, nullptr);
    return ok != FALSE;
}

// The backlight calls share their open and its trace.
bool CallBacklight(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize) {
    nemar::FileHandle backlight = OpenDevice(u"BKL1:");
    if (!backlight) {
        NKDbgPrintfW(u"[USB APP] Failed to CreateFile('BKL1:').\r\n");
        return false;
    }
    return CallAndClose(std::move(backlight), code, in, inSize, out, outSize);
}

// The value goes by the address of the parameter, which works because the call has finished before
// this returns. Both speaker codes carry it.
bool CallSpeaker(DWORD code, DWORD value) {
    nemar::FileHandle speaker = OpenDevice(u"SPK1:");
    if (!speaker) {
        NKDbgPrintfW(u"[USB APP] Failed to open SPK device\r\n");
        return false;
    }
    return CallAndClose(std::move(speaker), code, &value, sizeof value, nullptr, 0);
}

}  // namespace

std::optional<BYTE> ReadKeyCode() {
    nemar::FileHandle buttons = OpenDevice(u"BTN1:");
    if (!buttons) {
        NKDbgPrintfW(u"[USB APP] Failed to 'BTN1:' device.\n");
        return std::nullopt;
    }
    // A shorter read than the one in TestHost, since only the key byte is wanted from the status.
    BYTE key[kKeyStatusShortestRead] = {};
    if (!CallAndClose(std::move(buttons), IOCTL_BUTTON_READ, nullptr, 0, key, sizeof key)) {
        NKDbgPrintfW(u"[USB APP] Fail DeviceIoControl(IOCTL_BUTTON_READ).\n");
        return std::nullopt;
    }
    return key[kKeyStatusKeyAt];
}

// Only a successful read can give Detached from the cable bit, and it does so before the function
// driver is opened. Every failure to open a driver gives Unknown, which HostWatch treats as a host
// still there.
HostTest TestHost() {
    nemar::FileHandle buttons = OpenDevice(u"BTN1:");
    if (!buttons) {
        NKDbgPrintfW(u"[USB APP] Fail CreateFile('BTN1:').\n");
        return HostTest::Unknown;
    }
    BYTE status[kKeyStatusSize] = {};
    if (!CallAndClose(std::move(buttons), IOCTL_BUTTON_READ, nullptr, 0, status, sizeof status)) {
        NKDbgPrintfW(u"[USB APP] Fail DeviceIoControl(IOCTL_BUTTON_READ).\n");
        return HostTest::Unknown;
    }
    if (!(status[kKeyStatusBitsAt] & KEYSTATUS_USB))
        return HostTest::Detached;
    // Each poll with the cable in waits here on the caller's thread, so half of a 100 ms tick goes
    // to this pause.
    Sleep(50);
    nemar::FileHandle ufn = OpenDevice(u"UFN1:", kUsbFunctionAccess);
    if (!ufn) {
        NKDbgPrintfW(u"[USB APP] Fail CreateFile('UFN1:').\n");
        return HostTest::Unknown;
    }
    UFN_CLIENT_INFO client = {};
    DWORD returned = 0;
    BOOL read = DeviceIoControl(ufn.get(), IOCTL_UFN_GET_CURRENT_CLIENT, nullptr, 0, &client,
                                sizeof client, &returned, nullptr);
    // Taken before the handle is closed, because closing may overwrite the thread's last error and
    // lose the "not ready" that means no host.
    DWORD error = read ? 0 : GetLastError();
    ufn.reset();
    // The driver has no current client while no host has enumerated the device: the host has
    // gone although the cable is still in (a charger, a computer shut down). Any other failure
    // may be passing, and the host may still be writing.
    if (!read)
        return error == ERROR_NOT_READY ? HostTest::Detached : HostTest::Unknown;
    // Without a terminator in the last place, a name that fills the array would send _wcsicmp past
    // its end.
    client.szName[std::size(client.szName) - 1] = 0;  // the driver's text is outside input
    // Compared without regard to case, so "mtpclient" counts as MTP; a client such as
    // "Serial_Class" matches neither name and ends as Detached.
    if (_wcsicmp(client.szName, kUfnMassStorageClient) == 0 ||
        _wcsicmp(client.szName, kUfnMtpClient) == 0)
        return HostTest::Attached;
    return HostTest::Detached;
}

void SetBacklightLevel(DWORD driverValue) {
    if (!CallBacklight(IOCTL_BKL_SET, &driverValue, sizeof driverValue, nullptr, 0))
        NKDbgPrintfW(
            u"[USB APP] Failed to DeviceIoControl(IOCTL_BKL_SET, brightness level = %d).\n",
            driverValue);
}

void SwitchBacklight(bool on) {
    if (!CallBacklight(on ? IOCTL_BKL_ON : IOCTL_BKL_OFF, nullptr, 0, nullptr, 0))
        NKDbgPrintfW(u"[USB APP] Failed to DeviceIoControl(%s).\r\n",
                     on ? u"IOCTL_BKL_ON" : u"IOCTL_BKL_OFF");
}

bool BacklightIsOn() {
    DWORD status = 1;
    // With "on" as the answer to a failed query, the backlight key switches the light off, and the
    // end sequence does not try to switch it on.
    if (!CallBacklight(IOCTL_BKL_STATUS, nullptr, 0, &status, sizeof status))
        return true;
    return status != 0;
}

void SetSpeakerRoute0() {
    if (!CallSpeaker(IOCTL_SPK_WRITEDATA, 0))
        NKDbgPrintfW(u"[USB APP] Failed to DeviceIoControl(IOCTL_SPK_WRITEDATA)\n");
}

void PowerSpeakerOff() {
    if (!CallSpeaker(IOCTL_SPK_POWEROFF, 0))
        NKDbgPrintfW(u"[USB APP] Failed to DeviceIoControl(IOCTL_SPK_POWEROFF)\r\n");
}

void WritePowerOffType() {
    constexpr WCHAR kPioKey[] = u"Drivers\\Builtin\\Pio";
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Opens the key when it exists and creates it otherwise, so the first run needs no
    // preparation; the disposition is not used. A failure is only traced, and the power-off goes
    // ahead without the value.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPioKey, 0, nullptr, 0, 0, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
        NKDbgPrintfW(u"[USB APP] Failed RegCreateKeyEx('%s').\n", kPioKey);
        return;
    }
    // A named variable, because the registry call takes the address of the data. The end sequence
    // has to write it before it powers off.
    const DWORD offType = 1;
    RegSetValueExW(key, u"OffType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&offType),
                   sizeof offType);
    RegCloseKey(key);
    NKDbgPrintfW(u"[USB APP] Set '%s' registry value to %d.\n", u"OffType", offType);
}

}  // namespace tethermode
