// The memory stream of CreateStreamOnHGlobal: an IStream over one LocalAlloc/GlobalAlloc block
// that grows as it is written. The viewer reads a whole picture file into such a block and
// hands the stream to the imaging component.
#include <nemar/com_object.h>
#include <nemar/trace.h>
#include <errhandlingapi.h>
#include <memoryapi.h>
#include <objidl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

// Presents one movable memory block as an IStream. Read, Write and Seek share a single position,
// and a write or SetSize past the block's capacity goes through Grow, which may replace the block
// handle. CreateStreamOnHGlobal wraps the caller's block or a new empty one, and
// GetHGlobalFromStream gives back the current handle after recognising the stream by a private
// interface id. CopyTo is built on Read and the target's Write.
NEMAR_TRACE_CHANNEL(com);

namespace {

// A stream's id for GetHGlobalFromStream, which must tell our streams from any other.
DEFINE_GUID(IID_HGlobalStreamSelf, 0x4E454D41, 0x4753, 0x5452, 0x80, 0x00, 0x48, 0x47, 0x4C,
            0x4F, 0x42, 0x4C);

// The mutex guards the position, the size and the block handle while the stream's methods use
// them. The stream's size is kept apart from the block's capacity, which can be larger after Grow
// or a shrinking SetSize.
class HGlobalStream final
    : public nemar::ComObject<nemar::Implements<IStream, IID_IStream, IID_ISequentialStream>> {
public:
    HGlobalStream(HGLOBAL block, bool deleteOnRelease, ULONGLONG size)
        : m_block(block), m_deleteOnRelease(deleteOnRelease), m_size(size) {}
    ~HGlobalStream() override {
        // Without this flag the block outlives the stream. Its owner should then fetch the handle
        // through GetHGlobalFromStream before the last release, since growing may have changed it.
        if (m_deleteOnRelease)
            LocalFree(m_block);
    }

    HGLOBAL Block() const { return m_block; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (iid == IID_HGlobalStreamSelf && object) {
            *object = this;  // no reference: only GetHGlobalFromStream asks, and only to compare
            return S_OK;
        }
        return ComObject::QueryInterface(iid, object);
    }

    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) noexcept override {
        if (!buffer && size)
            return STG_E_INVALIDPOINTER;
        std::lock_guard lock(m_mutex);
        ULONG count = 0;
        // Seek and SetSize can leave the position beyond the end, where the unsigned subtraction
        // would wrap. With size 10 and position 8, a request for 5 bytes gets 2; at or past the
        // end the read succeeds with 0 bytes.
        if (m_position < m_size)
            count = ULONG(std::min<ULONGLONG>(size, m_size - m_position));
        if (count) {
            const BYTE* bytes = static_cast<const BYTE*>(LocalLock(m_block));
            if (!bytes)
                return E_UNEXPECTED;
            std::memcpy(buffer, bytes + m_position, count);
            LocalUnlock(m_block);
        }
        m_position += count;
        if (read)
            *read = count;
        return S_OK;
    }

    STDMETHODIMP Write(const void* buffer, ULONG size, ULONG* written) noexcept override {
        if (!buffer && size)
            return STG_E_INVALIDPOINTER;
        std::lock_guard lock(m_mutex);
        if (written)
            *written = 0;
        // Returns before the growth step, so an empty write beyond the end does not enlarge the
        // stream.
        if (!size)
            return S_OK;
        ULONGLONG end = m_position + size;
        if (end > m_size && !Grow(end))
            return STG_E_MEDIUMFULL;
        BYTE* bytes = static_cast<BYTE*>(LocalLock(m_block));
        if (!bytes)
            return E_UNEXPECTED;
        std::memcpy(bytes + m_position, buffer, size);
        LocalUnlock(m_block);
        m_position = end;
        // Overwriting in the middle must not shorten the stream: with size 100, writing 20 bytes
        // at 10 keeps 100, while writing them at 90 makes it 110.
        m_size = std::max(m_size, end);
        if (written)
            *written = size;
        return S_OK;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) noexcept
        override {
        std::lock_guard lock(m_mutex);
        LONGLONG base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = LONGLONG(m_position);
        else if (origin == STREAM_SEEK_END)
            base = LONGLONG(m_size);
        else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        // The move is signed: from the end of a 10-byte stream, -4 gives position 6. A target
        // beyond the end is accepted and allocates nothing; a negative one fails and leaves the
        // position alone.
        LONGLONG target = base + move.QuadPart;
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = ULONGLONG(target);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHODIMP SetSize(ULARGE_INTEGER newSize) noexcept override {
        std::lock_guard lock(m_mutex);
        if (newSize.QuadPart > m_size && !Grow(newSize.QuadPart))
            return STG_E_MEDIUMFULL;
        // Shrinking changes only this number. The block keeps its capacity and the position stays
        // where it was.
        m_size = newSize.QuadPart;
        return S_OK;
    }

    // Does not take the lock itself, because Read takes it and std::mutex is not recursive;
    // holding it here would deadlock.
    STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                        ULARGE_INTEGER* written) noexcept override {
        if (!target)
            return STG_E_INVALIDPOINTER;
        BYTE chunk[16384];
        ULONGLONG left = size.QuadPart, copiedIn = 0, copiedOut = 0;
        HRESULT result = S_OK;
        while (left) {
            ULONG got = 0;
            // A size of 40000 is copied as 16384, 16384 and 7232 bytes. A size larger than what
            // remains is fine, since the loop ends when a read returns nothing.
            result = Read(chunk, ULONG(std::min<ULONGLONG>(left, sizeof chunk)), &got);
            if (FAILED(result) || got == 0)
                break;
            copiedIn += got;
            ULONG put = 0;
            result = target->Write(chunk, got, &put);
            // Added before the failure test, so bytes the target reports for a failed write still
            // count.
            copiedOut += put;
            if (FAILED(result))
                break;
            left -= got;
        }
        if (read)
            read->QuadPart = copiedIn;
        if (written)
            written->QuadPart = copiedOut;
        return result;
    }

    // Writes go straight into the block, so there is nothing left to commit.
    STDMETHODIMP Commit(DWORD) noexcept override { return S_OK; }
    STDMETHODIMP Revert() noexcept override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept override {
        return STG_E_INVALIDFUNCTION;
    }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept override {
        return STG_E_INVALIDFUNCTION;
    }

    STDMETHODIMP Stat(STATSTG* stat, DWORD) noexcept override {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        std::lock_guard lock(m_mutex);
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_size;
        return S_OK;
    }

    STDMETHODIMP Clone(IStream** clone) noexcept override {
        NEMAR_FIXME("Clone of a memory stream not provided");
        if (clone)
            *clone = nullptr;
        return E_NOTIMPL;
    }

private:
    // Grows the block to at least `size` bytes, doubling so that writes in small pieces stay
    // linear. Caller holds the lock.
    bool Grow(ULONGLONG size) {
        // The limit of 2 GB less one byte also makes the casts to SIZE_T below lossless.
        if (size > 0x7FFFFFFF)
            return false;
        SIZE_T capacity = LocalSize(m_block);
        if (size <= capacity)
            return true;
        // A capacity of 100 that must hold 110 becomes 200; if it must hold 500 it becomes 500 at
        // once.
        SIZE_T wanted = std::max<SIZE_T>(SIZE_T(size), capacity * 2);
        HLOCAL grown = LocalReAlloc(m_block, wanted, LMEM_MOVEABLE);
        // The doubled size may be refused where the exact one still fits. A failed LocalReAlloc
        // leaves the old block valid, so the stream keeps its contents even when both attempts
        // fail.
        if (!grown)
            grown = LocalReAlloc(m_block, SIZE_T(size), LMEM_MOVEABLE);
        if (!grown)
            return false;
        m_block = grown;
        return true;
    }

    std::mutex m_mutex;
    HGLOBAL m_block;
    const bool m_deleteOnRelease;
    ULONGLONG m_size;
    ULONGLONG m_position = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream) {
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    ULONGLONG size = 0;
    if (block) {
        SetLastError(NO_ERROR);  // an empty block also has size 0
        // LocalSize reports a bad handle only through the last error, so an old
        // ERROR_INVALID_HANDLE left uncleared could get a valid empty block rejected.
        size = LocalSize(block);
        if (!size && GetLastError() == ERROR_INVALID_HANDLE)
            return E_INVALIDARG;
    } else {
        // A zero-byte block gives Grow a handle to reallocate on the first write.
        block = LocalAlloc(LMEM_MOVEABLE, 0);
        if (!block)
            return E_OUTOFMEMORY;
    }
    auto* object = new (std::nothrow) HGlobalStream(block, deleteOnRelease, size);
    if (!object)
        return E_OUTOFMEMORY;
    *stream = object;
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block) {
    if (!stream || !block)
        return E_INVALIDARG;
    void* self = nullptr;
    // A foreign stream does not know this id and fails the query. Ours stores its HGlobalStream
    // pointer, which makes the cast below correct, and adds no reference, so there is nothing to
    // release.
    if (FAILED(stream->QueryInterface(IID_HGlobalStreamSelf, &self)) || !self)
        return E_INVALIDARG;
    *block = static_cast<HGlobalStream*>(self)->Block();
    return S_OK;
}
