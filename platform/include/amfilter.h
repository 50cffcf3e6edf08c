// amfilter.h: the DirectShow base classes a filter derives from (folder: platform/dshow/base):
// the filter, its pins (output pins that deliver through an allocator, input pins that
// receive), the pin and media-type enumerators, and the memory allocator with its samples.
//
// Locking: a filter's state and its pins' connections are guarded by the filter's lock (the
// CCritSec the derived class hands to the constructors). Streaming calls (Receive,
// EndOfStream) take the derived class's receive lock, not the filter's, so that a state change
// can wait for them.
#pragma once

#include <combase.h>
#include <mtype.h>
#include <nemar/com_object.h>
#include <strmif.h>
#include <vfwmsgs.h>
#include <wxutil.h>

#include <condition_variable>
#include <mutex>
#include <vector>

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter {
public:
    CBaseFilter(LPCWSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid,
                HRESULT* result = nullptr);
    ~CBaseFilter() override;

    DECLARE_IUNKNOWN
    // Answers IBaseFilter, IMediaFilter and IPersist.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    // The pins, counted from 0. GetPin returns null past the last one.
    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int index) = 0;

    // IPersist and IMediaFilter. Pause and Run from Stopped make each connected pin Active;
    // Stop makes each connected pin Inactive.
    STDMETHODIMP GetClassID(CLSID* clsid) noexcept override;
    STDMETHODIMP Stop() noexcept override;
    STDMETHODIMP Pause() noexcept override;
    STDMETHODIMP Run(REFERENCE_TIME start) noexcept override;
    STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) noexcept override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) noexcept override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) noexcept override;

    // IBaseFilter. The graph is held without a reference (it holds the filter).
    STDMETHODIMP EnumPins(IEnumPins** pins) noexcept override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) noexcept override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) noexcept override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) noexcept override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* info) noexcept override;

    // Raises an event to the graph; EC_COMPLETE carries this filter as its second parameter.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
    BOOL IsActive();
    BOOL IsStopped();
    // The registration data of the filter; none unless a derived class has some.
    virtual const AMOVIESETUP_FILTER* GetSetupData() { return nullptr; }

protected:
    FILTER_STATE m_State = State_Stopped;
    IReferenceClock* m_pClock = nullptr;  // with a reference
    REFERENCE_TIME m_tStart = 0;
    CLSID m_clsid;
    CCritSec* m_pLock;
    WCHAR m_name[MAX_FILTER_NAME] = {};
    IFilterGraph* m_pGraph = nullptr;    // no reference
    IMediaEventSink* m_pSink = nullptr;  // no reference: part of the graph
};

class CBasePin : public CUnknown, public IPin {
public:
    CBasePin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
             LPCWSTR pinName, PIN_DIRECTION direction);
    ~CBasePin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;
    // A pin lives as long as its filter: its references are the filter's.
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() noexcept override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() noexcept override;

    // IPin.
    STDMETHODIMP Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) noexcept override;
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) noexcept override;
    STDMETHODIMP Disconnect() noexcept override;
    STDMETHODIMP ConnectedTo(IPin** pin) noexcept override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) noexcept override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) noexcept override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) noexcept override;
    STDMETHODIMP QueryId(LPWSTR* id) noexcept override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) noexcept override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) noexcept override;
    STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) noexcept override;
    STDMETHODIMP EndOfStream() noexcept override;
    STDMETHODIMP BeginFlush() noexcept override = 0;
    STDMETHODIMP EndFlush() noexcept override = 0;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                            double rate) noexcept override;

    // What a derived pin decides.
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
    virtual HRESULT SetMediaType(const CMediaType* type);
    virtual HRESULT CheckConnect(IPin* pin);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* receivePin);
    // The pin's preferred types, from 0: S_OK, VFW_S_NO_MORE_ITEMS past the last.
    virtual HRESULT GetMediaType(int position, CMediaType* type);
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }
    virtual HRESULT Run(REFERENCE_TIME start) { return S_OK; }

    BOOL IsConnected() const { return m_Connected != nullptr; }
    IPin* GetConnected() const { return m_Connected; }
    BOOL IsStopped() const { return m_pFilter->IsStopped(); }
    const CMediaType& CurrentMediaType() const { return m_mt; }
    LPCWSTR Name() const { return m_pName; }
    REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
    REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
    double CurrentRate() const { return m_dRate; }

protected:
    // Tries each type: the receiving pin's first, then this pin's (the other way round when
    // m_bTryMyTypesFirst), each filtered by the partial type asked for.
    HRESULT AgreeMediaType(IPin* receivePin, const CMediaType* partial);
    HRESULT TryMediaTypes(IPin* receivePin, const CMediaType* partial, IEnumMediaTypes* types);
    HRESULT AttemptConnection(IPin* receivePin, const CMediaType* type);
    HRESULT DisconnectInternal();

    WCHAR m_pName[MAX_PIN_NAME] = {};
    IPin* m_Connected = nullptr;  // with a reference
    PIN_DIRECTION m_dir;
    CCritSec* m_pLock;
    BOOL m_bRunTimeError = FALSE;
    BOOL m_bTryMyTypesFirst = FALSE;
    CBaseFilter* m_pFilter;
    CMediaType m_mt;
    REFERENCE_TIME m_tStart = 0;
    REFERENCE_TIME m_tStop = 0x7FFFFFFFFFFFFFFF;
    double m_dRate = 1.0;
};

// Enumerates a filter's pins as they are at creation of the enumerator.
// Made with the creator's reference.
class CEnumPins final : public nemar::ComObject<nemar::Implements<IEnumPins, IID_IEnumPins>> {
public:
    explicit CEnumPins(CBaseFilter* filter, int position = 0);
    ~CEnumPins() override;
    STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) noexcept override;
    STDMETHODIMP Skip(ULONG count) noexcept override;
    STDMETHODIMP Reset() noexcept override;
    STDMETHODIMP Clone(IEnumPins** clone) noexcept override;

private:
    CBaseFilter* m_filter;  // with a reference
    int m_position;
};

// Enumerates a pin's preferred media types (CBasePin::GetMediaType). Made with the creator's
// reference.
class CEnumMediaTypes final
    : public nemar::ComObject<nemar::Implements<IEnumMediaTypes, IID_IEnumMediaTypes>> {
public:
    explicit CEnumMediaTypes(CBasePin* pin, int position = 0);
    ~CEnumMediaTypes() override;
    STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) noexcept override;
    STDMETHODIMP Skip(ULONG count) noexcept override;
    STDMETHODIMP Reset() noexcept override;
    STDMETHODIMP Clone(IEnumMediaTypes** clone) noexcept override;

private:
    CBasePin* m_pin;  // with a reference
    int m_position;
};

// An output pin that delivers samples from an allocator it agrees on with the input pin
// downstream (DecideAllocator: the downstream pin's allocator when it offers one, else a
// CMemAllocator, sized by DecideBufferSize).
class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                   LPCWSTR pinName);

    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT CheckConnect(IPin* pin) override;  // VFW_E_NO_TRANSPORT without IMemInputPin
    HRESULT BreakConnect() override;
    HRESULT Active() override;    // commits the allocator
    HRESULT Inactive() override;  // decommits it

    virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator,
                                     ALLOCATOR_PROPERTIES* properties) = 0;
    virtual HRESULT InitAllocator(IMemAllocator** allocator);

    virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                      REFERENCE_TIME* stop, DWORD flags);
    virtual HRESULT Deliver(IMediaSample* sample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // An output pin receives none of these.
    STDMETHODIMP EndOfStream() noexcept override { return E_UNEXPECTED; }
    STDMETHODIMP BeginFlush() noexcept override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() noexcept override { return E_UNEXPECTED; }

    IMemAllocator* Allocator() const { return m_pAllocator; }

protected:
    IMemAllocator* m_pAllocator = nullptr;  // with a reference
    IMemInputPin* m_pInputPin = nullptr;    // with a reference
};

// An input pin that receives samples through IMemInputPin.
class CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    CBaseInputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                  LPCWSTR pinName);
    ~CBaseInputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    // IMemInputPin. GetAllocator makes a CMemAllocator the first time.
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) noexcept override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) noexcept override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) noexcept override;
    // Checks that the pin may stream and that a type change the sample carries is acceptable
    // (else EC_ERRORABORT and VFW_E_INVALIDMEDIATYPE); a derived pin then processes it.
    STDMETHODIMP Receive(IMediaSample* sample) noexcept override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count,
                                 long* processed) noexcept override;
    STDMETHODIMP ReceiveCanBlock() noexcept override;

    STDMETHODIMP BeginFlush() noexcept override;
    STDMETHODIMP EndFlush() noexcept override;

    HRESULT BreakConnect() override;
    HRESULT Inactive() override;
    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsFlushing() const { return m_bFlushing; }
    // S_OK when samples may flow: VFW_E_NOT_CONNECTED, VFW_E_WRONG_STATE when stopped, S_FALSE
    // while flushing, VFW_E_RUNTIME_ERROR after a run-time error.
    virtual HRESULT CheckStreaming();

protected:
    IMemAllocator* m_pAllocator = nullptr;  // with a reference
    BOOL m_bReadOnly = FALSE;
    BOOL m_bFlushing = FALSE;
};

class CBaseAllocator;

// A buffer of an allocator. Its count starts at 1 when GetBuffer hands it out; the last
// Release clears its flags, times and type and gives it back to the allocator, which owns it.
class CMediaSample final
    : public nemar::ComObject<nemar::Implements<IMediaSample, IID_IMediaSample>> {
public:
    CMediaSample(CBaseAllocator* allocator, BYTE* buffer, long length);
    ~CMediaSample() override;

    STDMETHODIMP GetPointer(BYTE** buffer) noexcept override;
    STDMETHODIMP_(long) GetSize() noexcept override;
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept override;
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) noexcept override;
    STDMETHODIMP IsSyncPoint() noexcept override;
    STDMETHODIMP SetSyncPoint(BOOL sync) noexcept override;
    STDMETHODIMP IsPreroll() noexcept override;
    STDMETHODIMP SetPreroll(BOOL preroll) noexcept override;
    STDMETHODIMP_(long) GetActualDataLength() noexcept override;
    STDMETHODIMP SetActualDataLength(long length) noexcept override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) noexcept override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) noexcept override;
    STDMETHODIMP IsDiscontinuity() noexcept override;
    STDMETHODIMP SetDiscontinuity(BOOL discontinuity) noexcept override;
    STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* end) noexcept override;
    STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* end) noexcept override;

private:
    void LastReleased() noexcept override;
    void ResetProperties();

    CBaseAllocator* m_allocator;
    BYTE* m_buffer;
    long m_size;
    long m_actual;
    enum Flags : DWORD {
        kSyncPoint = 1,
        kPreroll = 2,
        kDiscontinuity = 4,
        kTimeValid = 8,
        kStopValid = 16,
        kMediaTimeValid = 32,
    };
    DWORD m_flags = 0;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_end = 0;
    LONGLONG m_mediaStart = 0;
    LONGLONG m_mediaEnd = 0;
    AM_MEDIA_TYPE* m_type = nullptr;  // a type change the sample carries, or null
};

// The allocator protocol: properties are set while decommitted, Commit makes the buffers,
// GetBuffer waits for a free one (or fails with VFW_E_TIMEOUT under AM_GBF_NOWAIT, and with
// VFW_E_NOT_COMMITTED once decommitted), and Decommit frees them once every sample is back.
class CBaseAllocator : public CUnknown, public IMemAllocator {
public:
    CBaseAllocator(LPCWSTR name, LPUNKNOWN outer, HRESULT* result);
    ~CBaseAllocator() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request,
                               ALLOCATOR_PROPERTIES* actual) noexcept override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* properties) noexcept override;
    STDMETHODIMP Commit() noexcept override;
    STDMETHODIMP Decommit() noexcept override;
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                           DWORD flags) noexcept override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) noexcept override;

protected:
    // Make and free the buffers of the current properties (under the allocator's lock).
    virtual HRESULT Alloc() = 0;
    virtual void Free() = 0;

    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<CMediaSample*> m_free;  // samples not handed out
    long m_allocated = 0;               // samples that exist
    bool m_committed = false;
    bool m_decommitPending = false;  // decommitted with samples still out
    ALLOCATOR_PROPERTIES m_props{};
};

// Keeps its buffers in one block of the C heap.
class CMemAllocator final : public CBaseAllocator {
public:
    CMemAllocator(LPCWSTR name, LPUNKNOWN outer, HRESULT* result);
    ~CMemAllocator() override;
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request,
                               ALLOCATOR_PROPERTIES* actual) noexcept override;

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    // A new allocator, handed out with one reference.
    static HRESULT CreateAllocator(LPCWSTR name, IMemAllocator** allocator);

private:
    HRESULT Alloc() override;
    void Free() override;
    void ReallyFree();

    BYTE* m_block = nullptr;
    std::vector<CMediaSample*> m_samples;
};

namespace nemar::dshow {

// Breaks every connection of a filter's pins, at both ends: what a graph does when a filter
// leaves it (connected pins hold each other's filters, so the filters live until then).
void DisconnectAllPins(IBaseFilter* filter);

}  // namespace nemar::dshow
