// The WB layer. The device's layer announced two write buffers it no longer allocates; the
// lines stay because they are what the recorder prints when a file is made.
#include "write_buffer_file.h"

namespace voxcap {

HANDLE WBCreateFile(const WCHAR* path) {
    NKDbgPrintfW(u"[VOXCAP] WB: Fail To Allocate Memory For Write Buffer1.\n");
    NKDbgPrintfW(u"[VOXCAP] WB: Fail To Allocate Memory For Write Buffer2.\n");
    return CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL WBWriteFile(HANDLE file, const void* data, DWORD bytes) {
    DWORD written = 0;
    return WriteFile(file, data, bytes, &written, nullptr) && written == bytes;
}

DWORD WBSetFilePointer(HANDLE file, LONG offset, DWORD method) {
    NKDbgPrintfW(u"[VOXCAP] WB: WBSetFilePointer.\n");
    return SetFilePointer(file, offset, nullptr, method);
}

BOOL WBCloseHandle(HANDLE file) {
    NKDbgPrintfW(u"[VOXCAP] WB: WBCloseHandle.\n");
    NKDbgPrintfW(u"[VOXCAP] WB: CloseHandle.\n");
    return CloseHandle(file);
}

}  // namespace voxcap
