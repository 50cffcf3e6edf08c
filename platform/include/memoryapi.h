// memoryapi.h: heap, local and virtual memory (folder: platform/kernel).
#pragma once

#include <windef.h>

// ---- The process heap (heap_memory.cpp) ------------------------------------------------------
// One heap, the process's own: GetProcessHeap() names it, and the Heap* calls refuse any other
// handle (ERROR_INVALID_HANDLE). HeapFree of a block that is not live fails with
// ERROR_INVALID_PARAMETER instead of corrupting the heap.

#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010

HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);  // NULL, ERROR_NOT_ENOUGH_MEMORY
// Resizes, keeping the contents; HEAP_ZERO_MEMORY zeroes what grows. HEAP_REALLOC_IN_PLACE_ONLY
// succeeds only when the block need not move (shrinking, or within its allocation).
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);  // a null block succeeds
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);  // the size asked for; -1 on error
// Nothing to compact on the host: succeeds with a nominal largest free block of 1 MiB.
SIZE_T HeapCompact(HANDLE heap, DWORD flags);
void CompactAllHeaps();

// ---- Local and global memory (local_memory.cpp) -------------------------------------------
// A fixed block's handle is its address. A moveable block never moves on the host, but its
// handle is not its address: LocalLock gives the address and counts a lock, LocalUnlock
// releases one. Handles are checked: a stale or foreign one fails with ERROR_INVALID_HANDLE.

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define GMEM_FIXED LMEM_FIXED
#define GMEM_MOVEABLE LMEM_MOVEABLE
#define GMEM_ZEROINIT LMEM_ZEROINIT
#define GPTR LPTR
#define GHND LHND

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);  // NULL, ERROR_NOT_ENOUGH_MEMORY
LPVOID LocalLock(HLOCAL memory);
BOOL LocalUnlock(HLOCAL memory);  // FALSE once no lock is left (last error NO_ERROR then)
HLOCAL LocalFree(HLOCAL memory);  // NULL on success; the handle itself on failure
SIZE_T LocalSize(HLOCAL memory);  // 0 with ERROR_INVALID_HANDLE
// Resizes a block (LMEM_MOVEABLE lets a fixed block move; LMEM_ZEROINIT zeroes what grows).
HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags);

inline HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    return LocalAlloc(flags, bytes);
}
inline LPVOID GlobalLock(HGLOBAL memory) {
    return LocalLock(memory);
}
inline BOOL GlobalUnlock(HGLOBAL memory) {
    return LocalUnlock(memory);
}
inline HGLOBAL GlobalFree(HGLOBAL memory) {
    return LocalFree(memory);
}
inline SIZE_T GlobalSize(HGLOBAL memory) {
    return LocalSize(memory);
}
inline HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
    return LocalReAlloc(memory, bytes, flags);
}

// ---- Virtual memory (virtual_memory.cpp) --------------------------------------------------
// Regions are reserved in 64 KiB units and committed page by page. Reserved pages cannot be
// touched whatever protection was asked; committed pages start zeroed.

#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000
#define MEM_TOP_DOWN 0x00100000

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40
#define PAGE_GUARD 0x100
#define PAGE_NOCACHE 0x200

// MEM_RESERVE (at address, rounded down to 64 KiB, or anywhere when null), MEM_COMMIT of pages
// inside a reserved region, or both at once. Returns the region's base (reserve) or the first
// committed page (commit). Failures: ERROR_INVALID_PARAMETER for unknown flags or protection,
// ERROR_INVALID_ADDRESS for a commit outside any reserved region or a reservation where the
// address space is taken, ERROR_NOT_ENOUGH_MEMORY.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// MEM_RELEASE (size 0, address the region's base) returns the whole region; MEM_DECOMMIT
// returns the pages' contents and makes them inaccessible again.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

// ---- File mappings (file_mapping.cpp) -------------------------------------------------------
// Read-only views of files, as a program maps a database it only reads. CreateFileMappingW
// takes a file opened with GENERIC_READ, PAGE_READONLY, no name, and a maximum size of 0 (the
// file's size) or at most the file's size; MapViewOfFile gives FILE_MAP_READ views at offsets
// that are multiples of the 64 KiB allocation unit. A view stays valid after the mapping and
// file handles are closed, until UnmapViewOfFile.
//
// Failures: ERROR_INVALID_HANDLE (not a file or mapping handle), ERROR_ACCESS_DENIED (a file
// not opened for reading, a view asked for other access than FILE_MAP_READ), ERROR_FILE_INVALID
// (an empty file mapped at its own size), ERROR_INVALID_PARAMETER (a maximum size past the end
// of the file, a view past the end of the mapping), ERROR_MAPPED_ALIGNMENT. Writable, named and
// page-file mappings are not provided: a FIXME and ERROR_NOT_SUPPORTED.

#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004

// The mapping's handle, closed with CloseHandle; NULL on failure (never INVALID_HANDLE_VALUE).
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);
#define CreateFileMapping CreateFileMappingW
// The view's first byte; bytes 0 maps from the offset to the end of the mapping. NULL on
// failure.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes);
// Ends a view given its first byte; FALSE with ERROR_INVALID_ADDRESS for any other address.
BOOL UnmapViewOfFile(LPCVOID baseAddress);
