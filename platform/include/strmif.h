// strmif.h: the DirectShow stream interfaces (folder: platform/dshow): filters, pins, media
// types, samples and allocators, the clock, the filter graph and seeking. Methods are declared
// in the order of their slots.
#pragma once

#include <objbase.h>
#include <unknwn.h>
#include <windef.h>

// Declares the contract by which DirectShow filters, their pins and the graph holding them call
// one another; it has no behaviour of its own. Control runs from the graph to each filter through
// Stop, Pause and Run, while data runs from an output pin to its connected input pin through
// IMemInputPin::Receive. Pins must connect first, agreeing on a media type and then an allocator,
// which is committed before samples are taken from it. Events travel back to the graph through
// IMediaEventSink. Callers reach methods by slot, so reordering or inserting one breaks separately
// built filters.
typedef LONGLONG REFERENCE_TIME;  // 100-ns units
// One second is 10,000,000 REFERENCE_TIME units, so 0.04 here equals 400,000 there.
typedef double REFTIME;           // seconds
typedef HANDLE HSEMAPHORE;
typedef HANDLE HEVENT;

// Counts WCHARs with the terminator, so a name holds at most 127 characters.
#define MAX_PIN_NAME 128
#define MAX_FILTER_NAME 128

// The formattype GUID says which structure pbFormat points to, so check it and cbFormat before
// casting. A plain struct assignment shares pbFormat and pUnk with the source; a copy that is
// freed separately needs its own block and reference.
struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    // Meaningful only when bFixedSizeSamples is set.
    ULONG lSampleSize;
    GUID formattype;
    IUnknown* pUnk;
    ULONG cbFormat;
    BYTE* pbFormat;  // CoTaskMemAlloc'd
};

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };
// A filter passes through State_Paused on its way between stopped and running, in both directions.
enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

struct IBaseFilter;
struct IFilterGraph;
struct IPin;
struct IEnumMediaTypes;
struct IEnumPins;
struct IEnumFilters;
struct IReferenceClock;
struct IMemAllocator;
struct IMediaSample;

struct PIN_INFO {
    IBaseFilter* pFilter;  // with a reference the caller releases
    PIN_DIRECTION dir;
    WCHAR achName[MAX_PIN_NAME];
};

struct FILTER_INFO {
    WCHAR achName[MAX_FILTER_NAME];
    IFilterGraph* pGraph;  // with a reference the caller releases; null outside a graph
};

// The prefix lies in front of the buffer and is not counted in cbBuffer: 1000 bytes with a 16-byte
// prefix need at least 1016 bytes per buffer, before alignment.
struct ALLOCATOR_PROPERTIES {
    long cBuffers;
    long cbBuffer;
    long cbAlign;
    long cbPrefix;
};

DEFINE_GUID(IID_IPersist, 0x0000010C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);
DEFINE_GUID(IID_IPin, 0x56A86891, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IEnumPins, 0x56A86892, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IEnumMediaTypes, 0x89C31040, 0x846B, 0x11CE, 0x97, 0xD3, 0x00, 0xAA, 0x00, 0x55,
            0x59, 0x5A);
DEFINE_GUID(IID_IFilterGraph, 0x56A8689F, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IEnumFilters, 0x56A86893, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IMediaFilter, 0x56A86899, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IBaseFilter, 0x56A86895, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IReferenceClock, 0x56A86897, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B,
            0xA7, 0x70);
DEFINE_GUID(IID_IMediaSample, 0x56A8689A, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IMemAllocator, 0x56A8689C, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IMemInputPin, 0x56A8689D, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IGraphBuilder, 0x56A868A9, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IMediaSeeking, 0x36B73880, 0xC2C8, 0x11CF, 0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF,
            0x60);
DEFINE_GUID(IID_IMediaEventSink, 0x56A868A2, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B,
            0xA7, 0x70);

struct IPersist : IUnknown {
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;
};

struct IPin : IUnknown {
    // Called on the output pin. The type may be null or partly specified, which leaves the pins to
    // settle the rest.
    STDMETHOD(Connect)(IPin* receivePin, const AM_MEDIA_TYPE* type) PURE;
    // The connecting output pin calls this on the input pin from within its own Connect, proposing
    // one complete type to accept or refuse.
    STDMETHOD(ReceiveConnection)(IPin* connector, const AM_MEDIA_TYPE* type) PURE;
    // Breaks this pin's side only, so it has to be called on both pins of a connection.
    STDMETHOD(Disconnect)() PURE;
    STDMETHOD(ConnectedTo)(IPin** pin) PURE;
    STDMETHOD(ConnectionMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(QueryPinInfo)(PIN_INFO* info) PURE;
    // Gives the direction without the filter reference that QueryPinInfo hands out.
    STDMETHOD(QueryDirection)(PIN_DIRECTION* direction) PURE;
    // The string is task memory that the caller frees with CoTaskMemFree; IBaseFilter::FindPin
    // takes the same identifier.
    STDMETHOD(QueryId)(LPWSTR* id) PURE;
    STDMETHOD(QueryAccept)(const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(EnumMediaTypes)(IEnumMediaTypes** types) PURE;
    STDMETHOD(QueryInternalConnections)(IPin** pins, ULONG* count) PURE;
    STDMETHOD(EndOfStream)() PURE;
    // Arrives while the streaming thread may be blocked in Receive, so it must not wait for that
    // thread's lock. Samples are refused from here until EndFlush.
    STDMETHOD(BeginFlush)() PURE;
    STDMETHOD(EndFlush)() PURE;
    // Later sample times count from start: after a seek to 10 seconds (start 100,000,000), a
    // sample stamped 0 belongs at media position 10 seconds.
    STDMETHOD(NewSegment)(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) PURE;
};

struct IEnumPins : IUnknown {
    STDMETHOD(Next)(ULONG count, IPin** pins, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumPins** clone) PURE;
};

// Next hands out media types the caller frees with DeleteMediaType.
struct IEnumMediaTypes : IUnknown {
    STDMETHOD(Next)(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumMediaTypes** clone) PURE;
};

struct IEnumFilters : IUnknown {
    STDMETHOD(Next)(ULONG count, IBaseFilter** filters, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumFilters** clone) PURE;
};

struct IReferenceClock : IUnknown {
    STDMETHOD(GetTime)(REFERENCE_TIME* time) PURE;
    // One-shot: the event is signalled once the clock reaches baseTime + streamTime.
    STDMETHOD(AdviseTime)
    (REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, HEVENT event, DWORD_PTR* cookie) PURE;
    // Takes a semaphore rather than an event so that periods elapsing before the waiter wakes are
    // still counted.
    STDMETHOD(AdvisePeriodic)
    (REFERENCE_TIME startTime, REFERENCE_TIME periodTime, HSEMAPHORE semaphore,
     DWORD_PTR* cookie) PURE;
    STDMETHOD(Unadvise)(DWORD_PTR cookie) PURE;
};

struct IMediaFilter : IPersist {
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Pause)() PURE;
    // The start argument is the clock time at which stream time is zero. With start 50,000,000, a
    // sample stamped 400,000 is due at 50,400,000.
    STDMETHOD(Run)(REFERENCE_TIME start) PURE;
    // State changes can finish after Pause or Run returns, so this waits up to timeoutMs for a
    // pending one.
    STDMETHOD(GetState)(DWORD timeoutMs, FILTER_STATE* state) PURE;
    // A null clock means running unsynchronised, with samples handled as they arrive.
    STDMETHOD(SetSyncSource)(IReferenceClock* clock) PURE;
    STDMETHOD(GetSyncSource)(IReferenceClock** clock) PURE;
};

struct IBaseFilter : IMediaFilter {
    STDMETHOD(EnumPins)(IEnumPins** pins) PURE;
    STDMETHOD(FindPin)(LPCWSTR id, IPin** pin) PURE;
    STDMETHOD(QueryFilterInfo)(FILTER_INFO* info) PURE;
    // A null graph means leaving it. The filter keeps the graph pointer without a reference,
    // because the graph already references the filter and a cycle would keep both alive.
    STDMETHOD(JoinFilterGraph)(IFilterGraph* graph, LPCWSTR name) PURE;
    STDMETHOD(QueryVendorInfo)(LPWSTR* info) PURE;
};

// A sample's times: GetTime answers VFW_E_SAMPLE_TIME_NOT_SET (or S_OK with only the start,
// VFW_S_NO_STOP_TIME) when none were set. The flags' getters answer S_OK when set, S_FALSE when
// clear. GetMediaType hands out a copy (the caller frees it) or answers S_FALSE when the sample
// carries no type change.
struct IMediaSample : IUnknown {
    // The memory belongs to the sample and may be used only while a reference to the sample is
    // held.
    STDMETHOD(GetPointer)(BYTE** buffer) PURE;
    STDMETHOD_(long, GetSize)() PURE;
    STDMETHOD(GetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) PURE;
    // Null pointers clear the times.
    STDMETHOD(SetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) PURE;
    STDMETHOD(IsSyncPoint)() PURE;
    STDMETHOD(SetSyncPoint)(BOOL sync) PURE;
    STDMETHOD(IsPreroll)() PURE;
    STDMETHOD(SetPreroll)(BOOL preroll) PURE;
    // The valid bytes, as opposed to GetSize, which is the buffer's capacity.
    STDMETHOD_(long, GetActualDataLength)() PURE;
    STDMETHOD(SetActualDataLength)(long length) PURE;
    STDMETHOD(GetMediaType)(AM_MEDIA_TYPE** type) PURE;
    STDMETHOD(SetMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(IsDiscontinuity)() PURE;
    STDMETHOD(SetDiscontinuity)(BOOL discontinuity) PURE;
    STDMETHOD(GetMediaTime)(LONGLONG* start, LONGLONG* end) PURE;
    STDMETHOD(SetMediaTime)(LONGLONG* start, LONGLONG* end) PURE;
};

#define AM_GBF_PREVFRAMESKIPPED 1
#define AM_GBF_NOTASYNCPOINT 2
#define AM_GBF_NOWAIT 4

// The order is SetProperties, Commit, GetBuffer, then Decommit; properties cannot change while the
// allocator is committed or has samples outstanding.
struct IMemAllocator : IUnknown {
    // The allocator may settle on other values than requested, so the caller must check actual.
    STDMETHOD(SetProperties)(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) PURE;
    STDMETHOD(GetProperties)(ALLOCATOR_PROPERTIES* properties) PURE;
    STDMETHOD(Commit)() PURE;
    // Releases threads blocked in GetBuffer with a failure; samples still held stay valid until
    // released.
    STDMETHOD(Decommit)() PURE;
    // Blocks until a sample is free unless AM_GBF_NOWAIT is given.
    STDMETHOD(GetBuffer)
    (IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) PURE;
    // Called by a sample when its last reference goes; users of a sample call its Release instead.
    STDMETHOD(ReleaseBuffer)(IMediaSample* sample) PURE;
};

struct IMemInputPin : IUnknown {
    STDMETHOD(GetAllocator)(IMemAllocator** allocator) PURE;
    // When readOnly is set, the receiving pin must not modify the buffers in place.
    STDMETHOD(NotifyAllocator)(IMemAllocator* allocator, BOOL readOnly) PURE;
    STDMETHOD(GetAllocatorRequirements)(ALLOCATOR_PROPERTIES* properties) PURE;
    // A pin that keeps the sample after returning must add a reference. S_FALSE tells the sender
    // to stop sending, as during a flush.
    STDMETHOD(Receive)(IMediaSample* sample) PURE;
    STDMETHOD(ReceiveMultiple)(IMediaSample** samples, long count, long* processed) PURE;
    STDMETHOD(ReceiveCanBlock)() PURE;
};

struct IFilterGraph : IUnknown {
    STDMETHOD(AddFilter)(IBaseFilter* filter, LPCWSTR name) PURE;
    STDMETHOD(RemoveFilter)(IBaseFilter* filter) PURE;
    STDMETHOD(EnumFilters)(IEnumFilters** filters) PURE;
    STDMETHOD(FindFilterByName)(LPCWSTR name, IBaseFilter** filter) PURE;
    // Joins exactly these two pins, whereas IGraphBuilder::Connect may insert intermediate
    // filters.
    STDMETHOD(ConnectDirect)(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(Reconnect)(IPin* pin) PURE;
    STDMETHOD(Disconnect)(IPin* pin) PURE;
    STDMETHOD(SetDefaultSyncSource)() PURE;
};

struct IGraphBuilder : IFilterGraph {
    STDMETHOD(Connect)(IPin* output, IPin* input) PURE;
    STDMETHOD(Render)(IPin* output) PURE;
    STDMETHOD(RenderFile)(LPCWSTR file, LPCWSTR playList) PURE;
    STDMETHOD(AddSourceFilter)(LPCWSTR file, LPCWSTR filterName, IBaseFilter** filter) PURE;
    STDMETHOD(SetLogFile)(DWORD_PTR file) PURE;
    STDMETHOD(Abort)() PURE;
    STDMETHOD(ShouldOperationContinue)() PURE;
};

// How filters raise events (EC_COMPLETE, EC_ERRORABORT, ...) to the graph that holds them.
struct IMediaEventSink : IUnknown {
    // The meaning of both parameters depends on the code.
    STDMETHOD(Notify)(long code, LONG_PTR param1, LONG_PTR param2) PURE;
};

// Seeking capabilities and positioning flags.
enum AM_SEEKING_SEEKING_CAPABILITIES {
    AM_SEEKING_CanSeekAbsolute = 0x1,
    AM_SEEKING_CanSeekForwards = 0x2,
    AM_SEEKING_CanSeekBackwards = 0x4,
    AM_SEEKING_CanGetCurrentPos = 0x8,
    AM_SEEKING_CanGetStopPos = 0x10,
    AM_SEEKING_CanGetDuration = 0x20,
    AM_SEEKING_CanPlayBackwards = 0x40,
    AM_SEEKING_CanDoSegments = 0x80,
    AM_SEEKING_Source = 0x100,
};
// The two low bits form one value, not separate flags: incremental (3) is not absolute plus
// relative. Mask before comparing: 0x5 & 0x3 gives 1, absolute positioning with a seek to a key
// frame.
enum AM_SEEKING_SEEKING_FLAGS {
    AM_SEEKING_NoPositioning = 0x0,
    AM_SEEKING_AbsolutePositioning = 0x1,
    AM_SEEKING_RelativePositioning = 0x2,
    AM_SEEKING_IncrementalPositioning = 0x3,
    AM_SEEKING_PositioningBitsMask = 0x3,
    AM_SEEKING_SeekToKeyFrame = 0x4,
    AM_SEEKING_ReturnTime = 0x8,
    AM_SEEKING_Segment = 0x10,
    AM_SEEKING_NoFlush = 0x20,
};

DEFINE_GUID(TIME_FORMAT_NONE, 0x00000000, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00);
DEFINE_GUID(TIME_FORMAT_MEDIA_TIME, 0x7B785574, 0x8C82, 0x11CF, 0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC,
            0x74, 0xF6);

// Positions in 100-ns units of media time (TIME_FORMAT_MEDIA_TIME).
struct IMediaSeeking : IUnknown {
    STDMETHOD(GetCapabilities)(DWORD* capabilities) PURE;
    // Takes the wanted bits and leaves those available: S_OK for all of them, S_FALSE for some.
    STDMETHOD(CheckCapabilities)(DWORD* capabilities) PURE;
    STDMETHOD(IsFormatSupported)(const GUID* format) PURE;
    STDMETHOD(QueryPreferredFormat)(GUID* format) PURE;
    STDMETHOD(GetTimeFormat)(GUID* format) PURE;
    STDMETHOD(IsUsingTimeFormat)(const GUID* format) PURE;
    STDMETHOD(SetTimeFormat)(const GUID* format) PURE;
    STDMETHOD(GetDuration)(LONGLONG* duration) PURE;
    STDMETHOD(GetStopPosition)(LONGLONG* stop) PURE;
    STDMETHOD(GetCurrentPosition)(LONGLONG* current) PURE;
    STDMETHOD(ConvertTimeFormat)
    (LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) PURE;
    // Each position is read according to its own flags; an incremental stop is measured from the
    // current position. With AM_SEEKING_ReturnTime the value is overwritten with the resulting
    // time.
    STDMETHOD(SetPositions)
    (LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) PURE;
    STDMETHOD(GetPositions)(LONGLONG* current, LONGLONG* stop) PURE;
    STDMETHOD(GetAvailable)(LONGLONG* earliest, LONGLONG* latest) PURE;
    STDMETHOD(SetRate)(double rate) PURE;
    STDMETHOD(GetRate)(double* rate) PURE;
    STDMETHOD(GetPreroll)(LONGLONG* preroll) PURE;
};
