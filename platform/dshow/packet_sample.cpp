// PacketSample: a demuxed packet as a media sample.
#include "packet_sample.h"

#include <new>

namespace nemar::dshow {

// Wraps a demuxed packet as a media sample whose buffer is the packet's own data, so nothing is
// copied. The sample owns the packet from Create on, even when Create fails, and frees it with the
// attached type in the destructor. Time, sync point and discontinuity are plain fields that the
// setters fill and the getters report.
PacketSample* PacketSample::Create(AVPacket* packet) {
    auto* sample = new (std::nothrow) PacketSample(packet);
    if (!sample)
        av_packet_free(&packet);
    return sample;
}

PacketSample::~PacketSample() {
    av_packet_free(&m_packet);
    if (m_type)
        DeleteMediaType(m_type);
}

STDMETHODIMP PacketSample::GetPointer(BYTE** buffer) noexcept {
    if (!buffer)
        return E_POINTER;
    *buffer = m_packet->data;
    return S_OK;
}

STDMETHODIMP_(long) PacketSample::GetSize() noexcept {
    return m_packet->size;
}

STDMETHODIMP PacketSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept {
    if (!start || !end)
        return E_POINTER;
    if (!m_timeValid)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = m_start;
    *end = m_end;
    return S_OK;
}

STDMETHODIMP PacketSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept {
    // Either pointer being null marks the time as not set, and GetTime then fails without touching
    // its outputs.
    m_timeValid = start && end;
    if (m_timeValid) {
        m_start = *start;
        m_end = *end;
    }
    return S_OK;
}

STDMETHODIMP PacketSample::IsSyncPoint() noexcept {
    return m_syncPoint ? S_OK : S_FALSE;
}

STDMETHODIMP PacketSample::SetSyncPoint(BOOL sync) noexcept {
    m_syncPoint = sync;
    return S_OK;
}

STDMETHODIMP_(long) PacketSample::GetActualDataLength() noexcept {
    return m_packet->size;
}

STDMETHODIMP PacketSample::SetActualDataLength(long length) noexcept {
    // The length is fixed by the packet, so only setting the size it already has succeeds.
    return length == m_packet->size ? S_OK : E_NOTIMPL;
}

STDMETHODIMP PacketSample::GetMediaType(AM_MEDIA_TYPE** type) noexcept {
    if (!type)
        return E_POINTER;
    *type = nullptr;
    if (!m_type)
        return S_FALSE;
    *type = CreateMediaType(m_type);
    return *type ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP PacketSample::SetMediaType(AM_MEDIA_TYPE* type) noexcept {
    // The copy is made before the old type is freed, so running out of memory leaves the sample's
    // type as it was. A null type clears it.
    AM_MEDIA_TYPE* copy = type ? CreateMediaType(type) : nullptr;
    if (type && !copy)
        return E_OUTOFMEMORY;
    if (m_type)
        DeleteMediaType(m_type);
    m_type = copy;
    return S_OK;
}

STDMETHODIMP PacketSample::IsDiscontinuity() noexcept {
    return m_discontinuity ? S_OK : S_FALSE;
}

STDMETHODIMP PacketSample::SetDiscontinuity(BOOL discontinuity) noexcept {
    m_discontinuity = discontinuity;
    return S_OK;
}

}  // namespace nemar::dshow
