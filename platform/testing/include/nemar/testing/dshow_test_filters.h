// Filters for tests of DirectShow filters (folder: platform/testing): a source that
// pushes samples the test makes, and a sink that records what reaches it, each with one pin and
// an event sink that records the events the filters raise.
#pragma once

#include <streams.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace nemar::testing {

// What a test source pushes in one sample.
struct PushedSample {
    std::vector<BYTE> bytes;
    std::optional<std::pair<REFERENCE_TIME, REFERENCE_TIME>> time;
    std::optional<std::pair<LONGLONG, LONGLONG>> mediaTime;
    bool syncPoint = false;
    bool preroll = false;
    bool discontinuity = false;
    const AM_MEDIA_TYPE* typeChange = nullptr;
};

// What a test sink received in one sample.
struct ReceivedSample {
    std::vector<BYTE> bytes;
    HRESULT timeResult = E_FAIL;
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT mediaTimeResult = E_FAIL;
    LONGLONG mediaStart = 0, mediaStop = 0;
    bool syncPoint = false, preroll = false, discontinuity = false;
    std::optional<CMediaType> typeChange;
};

struct RecordedEvent {
    long code;
    LONG_PTR param1, param2;
};

// A filter graph stand-in that only records events (IMediaEventSink) and holds filters for
// JoinFilterGraph. Not reference counted: it lives on the test's stack.
class EventRecorder : public IFilterGraph, public IMediaEventSink {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return 2; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }
    STDMETHODIMP Notify(long code, LONG_PTR param1, LONG_PTR param2) noexcept override;
    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP EnumFilters(IEnumFilters**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Reconnect(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() noexcept override { return E_NOTIMPL; }

    std::vector<RecordedEvent> Events();

private:
    std::mutex m_mutex;
    std::vector<RecordedEvent> m_events;
};

class TestSource : public CBaseFilter {
public:
    // The output pin offers these types in order; its allocator gets buffers of bufferBytes.
    TestSource(std::vector<CMediaType> types, long bufferBytes, long bufferCount = 4);
    ~TestSource() override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;
    IPin* Pin();
    // Delivers one sample downstream and answers what Receive answered.
    HRESULT Push(const PushedSample& sample);
    HRESULT PushEndOfStream();
    const ALLOCATOR_PROPERTIES& AgreedProperties() const { return m_agreed; }

private:
    class OutputPin;
    CCritSec m_lock;
    OutputPin* m_pin;
    ALLOCATOR_PROPERTIES m_agreed{};
    friend class OutputPin;
};

class TestSink : public CBaseFilter {
public:
    // The input pin accepts types whose major type is majorType (GUID_NULL: any), and offers
    // preferred (when given) when asked for its types.
    explicit TestSink(const GUID& majorType, std::optional<CMediaType> preferred = std::nullopt);
    ~TestSink() override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;
    IPin* Pin();
    std::vector<ReceivedSample> Received();
    int EndOfStreams();
    // The bytes of every sample received so far.
    std::size_t ReceivedBytes();

private:
    class InputPin;
    CCritSec m_lock;
    InputPin* m_pin;
    std::mutex m_mutex;
    // A deque: a long stream adds samples without copying those already received (a sample's
    // move may throw, so a vector would copy them all at each growth).
    std::deque<ReceivedSample> m_received;
    int m_endOfStreams = 0;
    friend class InputPin;
};

// A PCM audio type with a WAVEFORMATEX block.
CMediaType PcmType(WORD channels, DWORD sampleRate, WORD bitsPerSample = 16);

// The format block of a type as a WAVEFORMATEX (zeroed when absent or short).
WAVEFORMATEX WaveFormatOf(const AM_MEDIA_TYPE& type);

}  // namespace nemar::testing
