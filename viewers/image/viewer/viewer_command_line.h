// What pictora takes from the outside at start and while it runs: the start path of its command
// line ("FN:" followed by a quoted path) and the path a WM_COPYDATA from the shell carries.
#pragma once

#include <windows.h>

#include <string>

namespace pictora {

// The command line is cut to 259 characters, as the device's 260-character work buffer did.
inline constexpr size_t kCommandLineChars = 259;
// A received path is cut to 259 characters and always terminated.
inline constexpr size_t kOpenPathChars = 259;

// The path of the last "FN:" token, without its quotes; empty when the command line has none.
// The first token ends at a blank, every further one at "/", so "/AUTOPLAY /FN:"\a b.jpg""
// keeps the blank inside the quoted path.
std::u16string ParseViewerCommandLine(const WCHAR* commandLine);

// Copies the UTF-16 path of a WM_COPYDATA record into `out` (kOpenPathChars + 1 characters):
// bounded by the sender's byte count and by the buffer, always terminated. False (out left
// empty) for a null record or null data.
bool CopyDataPath(const COPYDATASTRUCT* data, WCHAR* out);

}  // namespace pictora
