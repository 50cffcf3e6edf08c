// Writes a value under HKLM for the tests that read device settings from the registry.
#pragma once

#include <winerror.h>
#include <winreg.h>

#include <gtest/gtest.h>

#include <string>

namespace nemar::kernel::testing {

// Creates or opens the key, writes one value and closes the key; the string helper only works out
// the size and forwards. A failed open returns early, while a failed write still reaches the
// close.
inline void SetMachineValue(const char16_t* key, const char16_t* name, DWORD type,
                            const void* data, DWORD size) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

inline void SetMachineString(const char16_t* key, const char16_t* name, const std::u16string& text) {
    // The size is in bytes and includes the terminator: two characters give (2 + 1) * 2 = 6.
    SetMachineValue(key, name, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

}  // namespace nemar::kernel::testing
