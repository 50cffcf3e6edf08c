// Where LoadLibraryW finds a DLL: a device path as given, or a bare name in the program's
// folder and then in \Windows, with ".dll" added to a name without an extension.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>

namespace nemar::kernel {

// The host path of the DLL, or ERROR_MOD_NOT_FOUND (also for a path that is not valid).
// programFolder is the program's device folder ("\Program Files\NemarApp"), or empty when the
// program does not run from the device root.
DWORD FindModule(std::u16string_view name, std::u16string_view programFolder,
                 std::string& hostPath);

// The program's device folder: the folder of /proc/self/exe mapped back into the root, or
// empty when the program lies outside it.
std::u16string ProgramFolder();

}  // namespace nemar::kernel
