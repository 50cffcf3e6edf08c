// The test source, sink and event recorder of dshow_test_filters.h.
#include <nemar/testing/dshow_test_filters.h>

#include <cstring>

namespace nemar::testing {

// {7C3E1B90-5A2D-4F61-8E4C-1D2B3A4F5E60}, {7C3E1B91-...}: class ids of the test filters.
DEFINE_GUID(CLSID_TestSource, 0x7C3E1B90, 0x5A2D, 0x4F61, 0x8E, 0x4C, 0x1D, 0x2B, 0x3A, 0x4F, 0x5E,
            0x60);
DEFINE_GUID(CLSID_TestSink, 0x7C3E1B91, 0x5A2D, 0x4F61, 0x8E, 0x4C, 0x1D, 0x2B, 0x3A, 0x4F, 0x5E,
            0x60);

// The recorder has two interface bases, so each cast picks its own part of the object. IUnknown is
// answered with the IFilterGraph pointer every time, since COM compares that pointer to tell
// objects apart.
STDMETHODIMP EventRecorder::QueryInterface(REFIID iid, void** object) noexcept {
    if (iid == IID_IUnknown || iid == IID_IFilterGraph) {
        *object = static_cast<IFilterGraph*>(this);
        return S_OK;
    }
    if (iid == IID_IMediaEventSink) {
        *object = static_cast<IMediaEventSink*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Events may be reported from streaming threads while a test reads them, so both sides take
// m_mutex.
STDMETHODIMP EventRecorder::Notify(long code, LONG_PTR param1, LONG_PTR param2) noexcept {
    std::lock_guard lock(m_mutex);
    m_events.push_back({code, param1, param2});
    return S_OK;
}

std::vector<RecordedEvent> EventRecorder::Events() {
    std::lock_guard lock(m_mutex);
    return m_events;
}

// The source's only pin. It offers the given types in order and asks for the given buffers, but
// produces nothing by itself: samples leave only through Push.
class TestSource::OutputPin : public CBaseOutputPin {
public:
    OutputPin(TestSource* filter, std::vector<CMediaType> types, long bufferBytes, long count)
        : CBaseOutputPin(u"Test source pin", filter, &filter->m_lock, &m_result, u"Out"),
          m_source(filter),
          m_types(std::move(types)),
          m_bufferBytes(bufferBytes),
          m_bufferCount(count) {}

    // An offered type may leave fields open, and MatchesPartial accepts anything in those. The
    // major type must be equal all the same.
    HRESULT CheckMediaType(const CMediaType* type) override {
        for (const CMediaType& offered : m_types)
            if (type->MatchesPartial(&offered) && *type->Type() == *offered.Type())
                return S_OK;
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0)
            return E_INVALIDARG;
        // Running past the last type is a success code that ends the enumeration, whereas a
        // negative position is an error.
        if (position >= int(m_types.size()))
            return VFW_S_NO_MORE_ITEMS;
        return type->Set(m_types[std::size_t(position)]);
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override {
        properties->cbBuffer = m_bufferBytes;
        properties->cBuffers = m_bufferCount;
        // The allocator may settle on other values than those asked for; what it really chose is
        // kept in m_agreed.
        return allocator->SetProperties(properties, &m_source->m_agreed);
    }

private:
    HRESULT m_result = S_OK;
    TestSource* m_source;
    std::vector<CMediaType> m_types;
    long m_bufferBytes;
    long m_bufferCount;
};

TestSource::TestSource(std::vector<CMediaType> types, long bufferBytes, long bufferCount)
    : CBaseFilter(u"Test source", nullptr, &m_lock, CLSID_TestSource) {
    // The pin refers to the filter's lock, so the filter creates it in its own constructor and
    // deletes it in its destructor.
    m_pin = new OutputPin(this, std::move(types), bufferBytes, bufferCount);
}

TestSource::~TestSource() {
    delete m_pin;
}

CBasePin* TestSource::GetPin(int index) {
    return index == 0 ? m_pin : nullptr;
}

IPin* TestSource::Pin() {
    return m_pin;
}

// Sends one sample downstream on the caller's thread. The pin must be connected and its allocator
// committed, or no buffer is delivered and that error is returned. The bytes must fit the agreed
// buffer size, because all of them are copied.
HRESULT TestSource::Push(const PushedSample& pushed) {
    IMediaSample* sample = nullptr;
    HRESULT hr = m_pin->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    std::memcpy(buffer, pushed.bytes.data(), pushed.bytes.size());
    // Buffers have a fixed size, so the receiver learns the real length only from here.
    sample->SetActualDataLength(long(pushed.bytes.size()));
    // Times are set only when given, so a test can also send samples without a time stamp.
    if (pushed.time) {
        REFERENCE_TIME start = pushed.time->first, stop = pushed.time->second;
        sample->SetTime(&start, &stop);
    }
    if (pushed.mediaTime) {
        LONGLONG start = pushed.mediaTime->first, stop = pushed.mediaTime->second;
        sample->SetMediaTime(&start, &stop);
    }
    sample->SetSyncPoint(pushed.syncPoint);
    sample->SetPreroll(pushed.preroll);
    sample->SetDiscontinuity(pushed.discontinuity);
    if (pushed.typeChange)
        sample->SetMediaType(const_cast<AM_MEDIA_TYPE*>(pushed.typeChange));
    hr = m_pin->Deliver(sample);
    // Drops this side's reference, whatever Deliver returned, so that the buffer can go back to
    // the allocator.
    sample->Release();
    return hr;
}

HRESULT TestSource::PushEndOfStream() {
    return m_pin->DeliverEndOfStream();
}

// The sink's only pin. It records what arrives, and its type check looks at the major type alone.
class TestSink::InputPin : public CBaseInputPin {
public:
    InputPin(TestSink* filter, const GUID& majorType, std::optional<CMediaType> preferred)
        : CBaseInputPin(u"Test sink pin", filter, &filter->m_lock, &m_result, u"In"),
          m_sink(filter),
          m_majorType(majorType),
          m_preferred(std::move(preferred)) {}

    HRESULT CheckMediaType(const CMediaType* type) override {
        // GUID_NULL as the wanted major type accepts everything.
        return m_majorType == GUID_NULL || *type->Type() == m_majorType ? S_OK
                                                                        : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Offers at most one type, at position 0, and none when no preference was given.
    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0 || !m_preferred)
            return VFW_S_NO_MORE_ITEMS;
        return type->Set(*m_preferred);
    }
    STDMETHODIMP Receive(IMediaSample* sample) noexcept override {
        // The base class checks the pin's state and the sample first. Its S_FALSE, as during a
        // flush, isn't a failure but still means that the sample must not be recorded.
        HRESULT hr = CBaseInputPin::Receive(sample);
        if (hr != S_OK)
            return hr;
        ReceivedSample got;
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        // Copied, since the buffer returns to the allocator for reuse after the sample is
        // released.
        got.bytes.assign(buffer, buffer + sample->GetActualDataLength());
        // The result is stored beside the times, so a test can tell a sample without times from
        // one that starts at 0.
        got.timeResult = sample->GetTime(&got.start, &got.stop);
        got.mediaTimeResult = sample->GetMediaTime(&got.mediaStart, &got.mediaStop);
        got.syncPoint = sample->IsSyncPoint() == S_OK;
        got.preroll = sample->IsPreroll() == S_OK;
        got.discontinuity = sample->IsDiscontinuity() == S_OK;
        AM_MEDIA_TYPE* change = nullptr;
        // GetMediaType gives S_FALSE when the type doesn't change. Otherwise it hands over an
        // allocated copy, which is freed once typeChange holds its own.
        if (sample->GetMediaType(&change) == S_OK && change) {
            got.typeChange.emplace(*change);
            DeleteMediaType(change);
        }
        // Taken only after the sample has been read, so a test asking for results waits just for
        // the append.
        std::lock_guard lock(m_sink->m_mutex);
        m_sink->m_received.push_back(std::move(got));
        return S_OK;
    }
    STDMETHODIMP EndOfStream() noexcept override {
        std::lock_guard lock(m_sink->m_mutex);
        // Counted rather than flagged, so a test can notice a second end of stream.
        ++m_sink->m_endOfStreams;
        return S_OK;
    }

private:
    HRESULT m_result = S_OK;
    TestSink* m_sink;
    GUID m_majorType;
    std::optional<CMediaType> m_preferred;
};

TestSink::TestSink(const GUID& majorType, std::optional<CMediaType> preferred)
    : CBaseFilter(u"Test sink", nullptr, &m_lock, CLSID_TestSink) {
    m_pin = new InputPin(this, majorType, std::move(preferred));
}

TestSink::~TestSink() {
    delete m_pin;
}

CBasePin* TestSink::GetPin(int index) {
    return index == 0 ? m_pin : nullptr;
}

IPin* TestSink::Pin() {
    return m_pin;
}

// Returns a snapshot; samples that arrive later don't change it.
std::vector<ReceivedSample> TestSink::Received() {
    std::lock_guard lock(m_mutex);
    return {m_received.begin(), m_received.end()};
}

int TestSink::EndOfStreams() {
    std::lock_guard lock(m_mutex);
    return m_endOfStreams;
}

std::size_t TestSink::ReceivedBytes() {
    std::lock_guard lock(m_mutex);
    std::size_t total = 0;
    for (const ReceivedSample& sample : m_received)
        total += sample.bytes.size();
    return total;
}

// Describes uncompressed audio completely enough to connect with.
CMediaType PcmType(WORD channels, DWORD sampleRate, WORD bitsPerSample) {
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = bitsPerSample;
    // One block is a sample for every channel: 2 channels of 16 bits make 2 * 16 / 8 = 4 bytes,
    // and at 44100 Hz that is 176400 bytes a second.
    format.nBlockAlign = WORD(channels * bitsPerSample / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * sampleRate;
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));
    type.SetSampleSize(format.nBlockAlign);
    return type;
}

// A missing or too short format block gives an all-zero structure. A longer one is cut to the
// common header, and the copy avoids any demand on the block's alignment.
WAVEFORMATEX WaveFormatOf(const AM_MEDIA_TYPE& type) {
    WAVEFORMATEX format{};
    if (type.pbFormat && type.cbFormat >= sizeof(format))
        std::memcpy(&format, type.pbFormat, sizeof(format));
    return format;
}

}  // namespace nemar::testing
