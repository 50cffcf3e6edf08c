// objidl.h: byte streams (folder: platform/com): ISequentialStream, IStream and the stream over
// a block of GlobalAlloc memory that pictures are decoded from.
#pragma once

#include <objbase.h>
#include <unknwn.h>
#include <windef.h>

DEFINE_GUID(IID_ISequentialStream, 0x0C733A30, 0x2A1C, 0x11CE, 0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44,
            0x77, 0x3D);
DEFINE_GUID(IID_IStream, 0x0000000C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define STGTY_STREAM 2

#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001L)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009L)

struct STATSTG {
    LPOLESTR pwcsName;  // null: the HGLOBAL stream has no name
    DWORD type;         // STGTY_STREAM
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

// Read gives S_OK with *read below size at the end (S_FALSE only when nothing was asked);
// Write grows the stream.
struct ISequentialStream : IUnknown {
    STDMETHOD(Read)(void* buffer, ULONG size, ULONG* read) PURE;
    STDMETHOD(Write)(const void* buffer, ULONG size, ULONG* written) PURE;
};

// Seek past the end is allowed (a later Write grows the stream); before the start is
// STG_E_INVALIDFUNCTION. Commit, Revert and the region locks do nothing on a memory stream.
struct IStream : ISequentialStream {
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER newSize) PURE;
    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                      ULARGE_INTEGER* written) PURE;
    STDMETHOD(Commit)(DWORD flags) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) PURE;
    STDMETHOD(Stat)(STATSTG* stat, DWORD flags) PURE;
    STDMETHOD(Clone)(IStream** clone) PURE;
};
typedef IStream* LPSTREAM;

// A stream over a block of LocalAlloc/GlobalAlloc memory (LMEM_MOVEABLE or fixed), positioned
// at 0, whose size is the block's size. A null block gets a new empty one. With deleteOnRelease
// the stream frees the block when its last reference goes; otherwise the caller keeps it (and
// must keep it alive while the stream lives). E_INVALIDARG for a null out pointer,
// E_OUTOFMEMORY when no block or object can be made.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for any other stream.
HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block);
