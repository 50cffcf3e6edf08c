// Result codes of the zip reader: one DWORD, 0 for success. The updater logs them as they are.
#pragma once

#include <windows.h>

inline constexpr DWORD kZipOk = 0;                     // success; inflation: the item is complete
inline constexpr DWORD kZipCannotOpen = 0x200;         // file cannot be opened, or not a zip
inline constexpr DWORD kZipMore = 0x600;               // the buffer is full and more data follows
inline constexpr DWORD kZipBadLocalHeader = 0x700;     // an item's local header cannot be read
inline constexpr DWORD kZipBadExtraField = 0x800;      // an item's extra field cannot be read
inline constexpr DWORD kZipEncrypted = 0x1000;         // the item is encrypted
inline constexpr DWORD kZipBadArguments = 0x10000;     // null handle, index out of range, ...
inline constexpr DWORD kZipNotAZipReader = 0x80000;    // the handle is not a zip reader
inline constexpr DWORD kZipAlreadyOpen = 0x1000000;    // the reader is already open
inline constexpr DWORD kZipCannotTell = 0x2000000;     // the file handle cannot tell its position
inline constexpr DWORD kZipInflateFailed = 0x5000000;  // inflation failed
