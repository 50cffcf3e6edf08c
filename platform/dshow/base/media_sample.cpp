// CMediaSample: one buffer of an allocator with its length, times, flags and an optional type
// change.
#include <amfilter.h>

// Carries one allocator buffer through the stream and goes back to its allocator, rather than
// being destroyed, when the last reference is released. Times and markers are valid only while
// their bit in m_flags is set, so clearing the flags is enough to void old values. m_size is fixed
// by the constructor, while m_actual says how much of the buffer is in use. A type change is kept
// as a private copy in m_type. The buffer is borrowed and is not freed here.
CMediaSample::CMediaSample(CBaseAllocator* allocator, BYTE* buffer, long length)
    : ComObject(0), m_allocator(allocator), m_buffer(buffer), m_size(length), m_actual(length) {}

CMediaSample::~CMediaSample() {
    DeleteMediaType(m_type);
}

// The used length goes back to the full buffer size, not to 0. Old times stay in their fields but
// cannot be read once the flags are cleared.
void CMediaSample::ResetProperties() {
    m_flags = 0;
    m_actual = m_size;
    DeleteMediaType(m_type);
    m_type = nullptr;
}

void CMediaSample::LastReleased() noexcept {
    // The reset must come before ReleaseBuffer, because after that call the allocator may give the
    // sample to another user.
    ResetProperties();
    m_allocator->ReleaseBuffer(this);
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** buffer) noexcept {
    if (!buffer)
        return E_POINTER;
    *buffer = m_buffer;
    return S_OK;
}

STDMETHODIMP_(long) CMediaSample::GetSize() noexcept {
    return m_size;
}

STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept {
    if (!start || !end)
        return E_POINTER;
    if (!(m_flags & kTimeValid))
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = m_start;
    // With only a start time, the end is made up as one unit later: a start of 1000 gives 1001.
    // VFW_S_NO_STOP_TIME is a success code that tells the caller so.
    if (!(m_flags & kStopValid)) {
        *end = m_start + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *end = m_end;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept {
    // Both bits are cleared first, so a null start removes the times, and an end given without a
    // start is ignored. A valid stop time therefore implies a valid start.
    m_flags &= ~(kTimeValid | kStopValid);
    if (start) {
        m_start = *start;
        m_flags |= kTimeValid;
        if (end) {
            m_end = *end;
            m_flags |= kStopValid;
        }
    }
    return S_OK;
}

STDMETHODIMP CMediaSample::IsSyncPoint() noexcept {
    // Both answers are success codes, so callers must compare with S_OK; the other flag queries
    // work the same way.
    return (m_flags & kSyncPoint) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL sync) noexcept {
    m_flags = sync ? (m_flags | kSyncPoint) : (m_flags & ~kSyncPoint);
    return S_OK;
}

STDMETHODIMP CMediaSample::IsPreroll() noexcept {
    return (m_flags & kPreroll) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetPreroll(BOOL preroll) noexcept {
    m_flags = preroll ? (m_flags | kPreroll) : (m_flags & ~kPreroll);
    return S_OK;
}

STDMETHODIMP_(long) CMediaSample::GetActualDataLength() noexcept {
    return m_actual;
}

STDMETHODIMP CMediaSample::SetActualDataLength(long length) noexcept {
    // The full size is allowed: with a buffer of 4096 bytes, 4096 is accepted, while 4097 and -1
    // are refused and leave the old length in place.
    if (length < 0 || length > m_size)
        return VFW_E_BUFFER_OVERFLOW;
    m_actual = length;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** type) noexcept {
    if (!type)
        return E_POINTER;
    if (!m_type) {
        *type = nullptr;
        return S_FALSE;
    }
    *type = CreateMediaType(m_type);
    return *type ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* type) noexcept {
    // The old type goes first, so if the copy fails, the sample is left with no type change.
    DeleteMediaType(m_type);
    m_type = nullptr;
    if (!type)
        return S_OK;
    m_type = CreateMediaType(type);
    return m_type ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::IsDiscontinuity() noexcept {
    return (m_flags & kDiscontinuity) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL discontinuity) noexcept {
    m_flags = discontinuity ? (m_flags | kDiscontinuity) : (m_flags & ~kDiscontinuity);
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* end) noexcept {
    if (!start || !end)
        return E_POINTER;
    // One bit covers both values, so unlike GetTime there is no case with a start alone.
    if (!(m_flags & kMediaTimeValid))
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = m_mediaStart;
    *end = m_mediaEnd;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* end) noexcept {
    if (!start) {
        m_flags &= ~kMediaTimeValid;
        return S_OK;
    }
    // Checked before anything is stored, so a missing end leaves the earlier media times as they
    // were.
    if (!end)
        return E_POINTER;
    m_mediaStart = *start;
    m_mediaEnd = *end;
    m_flags |= kMediaTimeValid;
    return S_OK;
}
