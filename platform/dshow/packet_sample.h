// An IMediaSample over one demuxed packet: the source hands packets downstream without copying
// them into allocator buffers, whatever their size.
#pragma once

#include <mtype.h>
#include <nemar/com_object.h>
#include <strmif.h>
#include <vfwmsgs.h>

extern "C" {
#include <libavcodec/packet.h>
}

namespace nemar::dshow {

class PacketSample final : public ComObject<Implements<IMediaSample, IID_IMediaSample>> {
public:
    // Takes the packet; null without memory. The caller holds the first reference.
    static PacketSample* Create(AVPacket* packet);

    STDMETHODIMP GetPointer(BYTE** buffer) noexcept override;
    STDMETHODIMP_(long) GetSize() noexcept override;
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept override;
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept override;
    STDMETHODIMP IsSyncPoint() noexcept override;
    STDMETHODIMP SetSyncPoint(BOOL sync) noexcept override;
    STDMETHODIMP IsPreroll() noexcept override { return S_FALSE; }
    STDMETHODIMP SetPreroll(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP_(long) GetActualDataLength() noexcept override;
    STDMETHODIMP SetActualDataLength(long length) noexcept override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) noexcept override;
    // A sample that starts a new type (the source switched streams) carries it; the decoder
    // takes it before the packet.
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) noexcept override;
    STDMETHODIMP IsDiscontinuity() noexcept override;
    STDMETHODIMP SetDiscontinuity(BOOL discontinuity) noexcept override;
    STDMETHODIMP GetMediaTime(LONGLONG*, LONGLONG*) noexcept override {
        return VFW_E_MEDIA_TIME_NOT_SET;
    }
    STDMETHODIMP SetMediaTime(LONGLONG*, LONGLONG*) noexcept override { return E_NOTIMPL; }

    const AVPacket* Packet() const { return m_packet; }

private:
    explicit PacketSample(AVPacket* packet) : m_packet(packet) {}
    ~PacketSample() override;

    AVPacket* m_packet;
    AM_MEDIA_TYPE* m_type = nullptr;  // owned; null when the type is unchanged
    bool m_timeValid = false;
    bool m_syncPoint = false;
    bool m_discontinuity = false;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_end = 0;
};

}  // namespace nemar::dshow
