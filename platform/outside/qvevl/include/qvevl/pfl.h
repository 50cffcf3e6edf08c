// QvEvl.dll's packed picture containers (folder: platform/outside/qvevl): the "PFL" resource
// of each tool, a directory of named entries (".adb" pictures and ".jpg" files) over one block
// of bytes. The format is written down in pfl_format.h of the library.
#pragma once

#include <windef.h>

class AImage;

struct PFL_ENTRY;

// What PFL_GetInfo learns of a container; the bytes stay the caller's and must outlive it.
struct PACKED_FILE_LIST_INFO {
    const BYTE* data;
    DWORD sizeBytes;
    DWORD count;
    PFL_ENTRY* entries;  // the library's; PFL_FreeInfo releases them
};

// Nonzero when the bytes begin a container whose directory lies inside them. The size is ours:
// a resource's bytes are bounded by SizeofResource, and nothing is read past them.
int PFL_CheckHeader(const void* bytes, DWORD sizeBytes);
// Reads the directory into info; nonzero on success, 0 (info emptied) on a damaged container.
int PFL_GetInfo(PACKED_FILE_LIST_INFO* info, const void* bytes, DWORD sizeBytes);
// A new picture of the entry of this name (compared without regard to case), owned by the
// caller, at the target depth when one is set; its picture alpha is `alpha` (0 to 255) or,
// with -1, the one stored with it. Null for a missing or damaged entry.
AImage* PFL_GetAImage(const PACKED_FILE_LIST_INFO* info, const WCHAR* name, int alpha);
void PFL_FreeInfo(PACKED_FILE_LIST_INFO* info);
