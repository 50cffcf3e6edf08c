// Streams over a whole file, or a copy of bytes, read into LocalAlloc memory, which the imaging
// component decodes from. Results are HRESULT-style: 0 or positive on success, a failure's
// GetLastError() + 0x80000000 otherwise. *block, when given, receives the memory's handle
// (freed with the stream's last reference).
#pragma once

#include <objidl.h>
#include <windef.h>

namespace pictora {

HRESULT CreateStreamOnFile(const WCHAR* path, IStream** out, HLOCAL* block);
HRESULT CreateStreamOnMemory(const void* data, UINT size, IStream** out, HLOCAL* block);

}  // namespace pictora
