/*
 * Reads, switches and lists the clients of the USB function driver. Each operation opens the
 * driver and closes it again, so no state is kept between calls. Callers use mode numbers while
 * the driver uses names, and NM_GetUSBMode and USBModeName convert between them. Failures show
 * only as an empty name, mode 0 or a short list.
 */
#include "device/usb_function.h"

#include <nemar/driver_contract.h>

#include <cstring>
#include <iterator>

namespace {

HANDLE OpenUsbFunction() {
    return CreateFileW(u"UFN1:", kUsbFunctionAccess, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The driver's texts are outside input: keep each one terminated inside its field.
void TerminateClient(UFN_CLIENT_INFO& client) {
    client.szName[std::size(client.szName) - 1] = 0;
    client.szDescription[std::size(client.szDescription) - 1] = 0;
}

}  // namespace

std::u16string NM_GetUSBClientName() {
    HANDLE ufn = OpenUsbFunction();
    if (ufn == INVALID_HANDLE_VALUE) return {};
    UFN_CLIENT_INFO client = {};
    DWORD returned = 0;
    BOOL read = DeviceIoControl(ufn, IOCTL_UFN_GET_CURRENT_CLIENT, nullptr, 0, &client,
                                sizeof client, &returned, nullptr);
    CloseHandle(ufn);
    if (!read) return {};
    TerminateClient(client);
    return client.szName;
}

// The result 0 covers mass storage, an unknown client and a name that could not be read;
// NM_GetUSBClientName tells them apart.
int NM_GetUSBMode() {
    std::u16string name = NM_GetUSBClientName();
    if (name == kUfnMtpClient) return 1;
    if (name == kUfnSerialClient) return 2;
    return 0;
}

const WCHAR* USBModeName(int mode) {
    switch (mode) {
    case 1: return kUfnMtpClient;
    case 2: return kUfnSerialClient;
    default: return kUfnMassStorageClient;
    }
}

void NM_SetUSBMode(int mode) {
    const WCHAR* name = USBModeName(mode);
    // wcslen leaves out the terminator, so the zeroed record has to supply it. Only the fixed
    // names from USBModeName are copied here.
    UFN_CLIENT_NAME record = {};
    std::memcpy(record.szName, name, wcslen(name) * sizeof(WCHAR));
    HANDLE ufn = OpenUsbFunction();
    if (ufn == INVALID_HANDLE_VALUE) return;
    DWORD returned = 0;
    BOOL changed = DeviceIoControl(ufn, IOCTL_UFN_CHANGE_CURRENT_CLIENT, &record, sizeof record,
                                   nullptr, 0, &returned, nullptr);
    CloseHandle(ufn);
    if (changed) NKDbgPrintfW(u"USB Mode is Changed to: %s.\r\n", name);
}

int NM_ListUSBClients(std::vector<std::u16string>& names) {
    // Cleared before the driver is opened, so an early return does not leave names from a former
    // call.
    names.clear();
    HANDLE ufn = OpenUsbFunction();
    if (ufn == INVALID_HANDLE_VALUE) return 0;
    DWORD returned = 0;
    if (DeviceIoControl(ufn, IOCTL_UFN_GET_CLIENT_DATA_BUFFER_SIZE, nullptr, 0, nullptr, 0,
                        &returned, nullptr)) {
        // Each call yields one client, and the first failing call ends the list, so an error
        // midway looks like its end.
        for (;;) {
            UFN_CLIENT_INFO client = {};
            if (!DeviceIoControl(ufn, IOCTL_UFN_ENUMERATE_AVAILABLE_CLIENTS, nullptr, 0, &client,
                                 sizeof client, &returned, nullptr)) {
                break;
            }
            TerminateClient(client);
            int number = static_cast<int>(names.size()) + 1;
            NKDbgPrintfW(u"%d: USB Mode Name\t= %s\r\n", number, client.szName);
            NKDbgPrintfW(u"%d: USB Mode Description\t= %s\r\n", number, client.szDescription);
            NKDbgPrintfW(u"\r\n");
            names.emplace_back(client.szName);
        }
    }
    CloseHandle(ufn);
    return static_cast<int>(names.size());
}
