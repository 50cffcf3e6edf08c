// Registering in-process COM servers in the device's registry (folder: platform/com): what a
// DLL's DllRegisterServer and DllUnregisterServer write and remove.
#pragma once

#include <guiddef.h>
#include <windef.h>

#include <string>

namespace nemar::com {

// "CLSID\{D55B523E-6720-4A92-804F-4F95AC658A52}": the class's key below HKEY_CLASSES_ROOT.
std::u16string ClassKeyPath(REFCLSID clsid);

// Writes HKCR\CLSID\{clsid} with the class name as its default value, and its InprocServer32
// key with the DLL's device path as default value and ThreadingModel (left out when null).
// S_OK, or E_INVALIDARG for a null name or path, or SELFREG_E_CLASS when a write fails.
HRESULT RegisterInprocServer(REFCLSID clsid, const WCHAR* name, const WCHAR* modulePath,
                             const WCHAR* threadingModel) noexcept;

// Removes HKCR\CLSID\{clsid} with everything below it. S_OK also when it was not there.
HRESULT UnregisterInprocServer(REFCLSID clsid) noexcept;

// The device path of the DLL that holds the given address ("\Windows\pacetone.dll"); empty
// when the DLL lies outside the device root, so it cannot be registered.
std::u16string ModuleDevicePath(const void* addressInModule);

}  // namespace nemar::com
