// The USB product id the start-up programs read to know the model: HKLM
// "Drivers\USB\FunctionDrivers\Mass_Storage_Class" "idProduct", opened for reading only.
#pragma once

#include <windows.h>

inline constexpr DWORD kDefaultUsbProductId = 8705;

// The product id, or kDefaultUsbProductId when the key does not open or the value is not a
// DWORD; failures are traced behind tag ("[LAUNCHER APP] ", "[USB APP] ").
DWORD ReadUsbProductId(LPCWSTR tag);
