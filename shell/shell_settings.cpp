// Reading the shell's DWORD settings.
#include "shell_settings.h"

#include "device/registry_helpers.h"

// Reads one DWORD under HKLM, starting from the default so the result is always defined.
DWORD ReadSetting(const WCHAR* key, const WCHAR* name, DWORD defaultValue) {
    DWORD value = defaultValue;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, key, name, &value, defaultValue);
    return value;
}
