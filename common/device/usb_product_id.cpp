/*
 * Reads the product id from the registry and falls back to a default, so the caller gets a number
 * in every case and only the trace shows that a read failed.
 */
#include "device/usb_product_id.h"

namespace {
constexpr WCHAR kUsbKey[] = u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class";
}  // namespace

DWORD ReadUsbProductId(LPCWSTR tag) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUsbKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        NKDbgPrintfW(u"%sFail RegOpenKeyEx('%s')\n", tag, kUsbKey);
        return kDefaultUsbProductId;
    }
    DWORD value = 0;
    DWORD type = 0;
    // Goes in as the room in value; a longer entry makes the query fail instead of overrunning it.
    DWORD size = sizeof value;
    LONG result = RegQueryValueExW(key, u"idProduct", nullptr, &type,
                                   reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size is no product id.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) {
        NKDbgPrintfW(u"%sFail RegQueryValueEx('%s')\n", tag, u"idProduct");
        return kDefaultUsbProductId;
    }
    return value;
}
