// An output pin of the file source: one stream's compressed type, delivered as packet samples
// rather than through an allocator's buffers. The audio pin can move to another audio stream
// of the file; the first sample after the move carries the new stream's type to the decoder.
#pragma once

#include "stream_types.h"

#include <streams.h>

#include <atomic>
#include <mutex>

namespace nemar::dshow {

class SourcePin final : public CBaseOutputPin {
public:
    SourcePin(CBaseFilter* filter, CCritSec* lock, int streamIndex, const CMediaType& type,
              const WCHAR* name, HRESULT* result)
        : CBaseOutputPin(u"Source pin", filter, lock, result, name),
          m_streamIndex(streamIndex),
          m_audio(*type.Type() == MEDIATYPE_Audio) {
        HRESULT hr = m_type.Set(type);
        if (FAILED(hr))
            *result = hr;
    }

    int StreamIndex() const { return m_streamIndex.load(); }
    bool IsAudio() const { return m_audio; }
    bool Failed() const { return m_failed; }
    void SetFailed(bool failed) { m_failed = failed; }

    // Plays another stream from the next packet read; the streaming thread may be running.
    HRESULT SwitchStream(int streamIndex, const CMediaType& type) {
        std::lock_guard lock(m_typeMutex);
        HRESULT hr = m_type.Set(type);
        if (FAILED(hr))
            return hr;
        m_typeChanged = true;
        m_switched = true;
        m_streamIndex = streamIndex;
        return S_OK;
    }
    // After a flush: the sample that carried a switch's type may have been flushed before the
    // decoder looked at it, which would leave the decoder on the old stream's codec. Once the
    // pin has switched, the first sample of each new segment carries its type again.
    void RestateTypeAfterFlush() {
        std::lock_guard lock(m_typeMutex);
        if (m_switched)
            m_typeChanged = true;
    }
    // Gives the first sample after a switch the new type.
    HRESULT CarryTypeChange(IMediaSample* sample) {
        std::lock_guard lock(m_typeMutex);
        if (!m_typeChanged)
            return S_OK;
        HRESULT hr = sample->SetMediaType(&m_type);
        if (SUCCEEDED(hr))
            m_typeChanged = false;
        return hr;
    }

    HRESULT CheckMediaType(const CMediaType* type) override {
        std::lock_guard lock(m_typeMutex);
        return *type->Type() == *m_type.Type() && *type->Subtype() == *m_type.Subtype() &&
                       ParametersOf(*type) == ParametersOf(m_type)
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        std::lock_guard lock(m_typeMutex);
        return type->Set(m_type);
    }
    // The allocator is agreed for form's sake; packets travel as PacketSamples.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override {
        properties->cBuffers = 1;
        properties->cbBuffer = 1;
        ALLOCATOR_PROPERTIES actual{};
        return allocator->SetProperties(properties, &actual);
    }

private:
    std::atomic<int> m_streamIndex;
    const bool m_audio;
    std::mutex m_typeMutex;  // the type, between a switch and the streaming thread
    CMediaType m_type;
    bool m_typeChanged = false;
    bool m_switched = false;  // a switch happened: each new segment restates the type
    bool m_failed = false;  // downstream refused a sample: nothing more goes to this pin
};

}  // namespace nemar::dshow
