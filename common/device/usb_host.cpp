/*
 * Answers from two driver reads in a fixed order: the cable bit first, then the current client. A
 * driver that does not open or answer gives FALSE just like a missing cable, and only the trace
 * tells them apart.
 */
#include "device/usb_host.h"

#include <nemar/driver_contract.h>

#include <iterator>

namespace {

bool ReadUsbCable(LPCWSTR tag) {
    HANDLE buttons = CreateFileW(u"BTN1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (buttons == INVALID_HANDLE_VALUE) {
        NKDbgPrintfW(u"%sFailed to CreateFile('BTN1:')\n", tag);
        return false;
    }
    // The same buffer goes in and out, as the driver's callers have always passed it.
    BYTE status[kKeyStatusSize] = {};
    DWORD returned = 0;
    BOOL read = DeviceIoControl(buttons, IOCTL_BUTTON_READ, status, sizeof status, status,
                                sizeof status, &returned, nullptr);
    CloseHandle(buttons);
    if (!read) {
        NKDbgPrintfW(u"%sFailed to DeviceIoControl(IOCTL_BUTTON_READ)\n", tag);
        return false;
    }
    return (status[kKeyStatusBitsAt] & KEYSTATUS_USB) != 0;
}

// client is ready for use only when this returns true.
bool ReadCurrentClient(LPCWSTR tag, UFN_CLIENT_INFO* client) {
    HANDLE ufn = CreateFileW(u"UFN1:", kUsbFunctionAccess, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ufn == INVALID_HANDLE_VALUE) {
        NKDbgPrintfW(u"%sFailed CreateFile('UFN1:').\n", tag);
        return false;
    }
    DWORD returned = 0;
    BOOL read = DeviceIoControl(ufn, IOCTL_UFN_GET_CURRENT_CLIENT, nullptr, 0, client,
                                sizeof *client, &returned, nullptr);
    CloseHandle(ufn);
    if (!read) {
        NKDbgPrintfW(u"%sFailed DeviceIoControl(IOCTL_UFN_GET_CURRENT_CLIENT)\n", tag);
        return false;
    }
    // The driver's text is outside input: keep it terminated.
    client->szName[std::size(client->szName) - 1] = 0;
    return true;
}

}  // namespace

BOOL NM_IsUsbHostConnected(LPCWSTR tag, bool activeSyncFullStop) {
    if (!ReadUsbCable(tag)) return FALSE;
    // With the cable in, each call blocks for at least 50 ms before the client is read; without it
    // the function has already returned.
    Sleep(50);
    UFN_CLIENT_INFO client = {};
    if (!ReadCurrentClient(tag, &client)) return FALSE;
    // Case is ignored here, unlike in NM_GetUSBMode, so "mtpclient" counts as MTP.
    if (_wcsicmp(client.szName, kUfnMassStorageClient) == 0 ||
        _wcsicmp(client.szName, kUfnMtpClient) == 0) {
        return TRUE;
    }
    // Any other client, even one with an empty name, is traced as connected, yet the result is
    // FALSE because only the two storage modes count.
    NKDbgPrintfW(activeSyncFullStop ? u"%sConnected by ActiveSync.\n" : u"%sConnected by ActiveSync\n",
                 tag);
    return FALSE;
}
