// The USB function the device presents to a host, by the set's "USB mode" number:
// 0 "Mass_Storage_Class", 1 "MtpClient", 2 "Serial_Class". Read and switched through the USB
// function driver (UFN1:), opened for each operation and closed again.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::u16string NM_GetUSBClientName();  // empty when it cannot be read
int NM_GetUSBMode();
const WCHAR* USBModeName(int mode);    // any number but 1 and 2 gives "Mass_Storage_Class"
void NM_SetUSBMode(int mode);
int NM_ListUSBClients(std::vector<std::u16string>& names);
