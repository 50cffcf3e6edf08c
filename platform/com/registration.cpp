// Writing and removing the registry entries of in-process COM servers.
#include <nemar/com_registration.h>

#include "kernel/device_path.h"

#include <nemar/trace.h>
#include <objbase.h>
#include <winreg.h>

#include <dlfcn.h>

#include <new>

// Keeps the registry side of in-process servers: a class id becomes a key path under
// HKEY_CLASSES_ROOT, and registering or unregistering works on that path. Registering writes the
// class name first, then the DLL's path and threading model in the InprocServer32 subkey. Registry
// failures come back as SELFREG_E_CLASS and exhausted memory as E_OUTOFMEMORY, so no allocation
// failure leaves these noexcept entry points as an exception.
NEMAR_TRACE_CHANNEL(com);

namespace nemar::com {

namespace {

LONG SetStringValue(HKEY key, const WCHAR* name, const WCHAR* text) {
    // The size is in bytes and includes the terminator, as REG_SZ data requires: "Both" gives (4 +
    // 1) * 2 = 10.
    DWORD bytes = DWORD((std::char_traits<WCHAR>::length(text) + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

// A null name addresses the key's default value. The second pair is written only when both its
// name and its value are non-null, so a null threading model is skipped without an error.
LONG WriteKey(const std::u16string& path, const WCHAR* name, const WCHAR* value,
              const WCHAR* secondName, const WCHAR* secondValue) {
    HKEY key = nullptr;
    LONG result =
        RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    result = SetStringValue(key, name, value);
    if (result == ERROR_SUCCESS && secondName && secondValue)
        result = SetStringValue(key, secondName, secondValue);
    RegCloseKey(key);
    return result;
}

}  // namespace

std::u16string ClassKeyPath(REFCLSID clsid) {
    // A GUID in braces takes 38 characters plus the terminator, so 40 is enough.
    WCHAR text[40];
    StringFromGUID2(clsid, text, 40);
    return std::u16string(u"CLSID\\") + text;
}

HRESULT RegisterInprocServer(REFCLSID clsid, const WCHAR* name, const WCHAR* modulePath,
                             const WCHAR* threadingModel) noexcept try {
    if (!name || !modulePath || !modulePath[0])
        return E_INVALIDARG;
    std::u16string classKey = ClassKeyPath(clsid);
    LONG result = WriteKey(classKey, nullptr, name, nullptr, nullptr);
    if (result == ERROR_SUCCESS)
        result = WriteKey(classKey + u"\\InprocServer32", nullptr, modulePath, u"ThreadingModel",
                          threadingModel);
    if (result != ERROR_SUCCESS) {
        NEMAR_ERR("registering %s failed (%ld)", trace::DebugStr(classKey.c_str()).c_str(),
                  long(result));
        return SELFREG_E_CLASS;
    }
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT UnregisterInprocServer(REFCLSID clsid) noexcept try {
    LONG result = RegDeleteKeyW(HKEY_CLASSES_ROOT, ClassKeyPath(clsid).c_str());
    // A key that is already absent counts as success, so unregistering twice returns S_OK both
    // times.
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        return SELFREG_E_CLASS;
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

std::u16string ModuleDevicePath(const void* addressInModule) {
    Dl_info info{};
    // An address outside every loaded module gives an empty path, which RegisterInprocServer
    // refuses with E_INVALIDARG.
    if (!dladdr(addressInModule, &info) || !info.dli_fname)
        return {};
    return HostPathToDevicePath(info.dli_fname).value_or(std::u16string());
}

}  // namespace nemar::com
