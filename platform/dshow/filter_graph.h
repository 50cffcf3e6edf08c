// The filter graph manager (CLSID_FilterGraph): holds the filters of one playback, builds the
// chain from a file to the renderers (RenderFile), runs, pauses and stops it, reports its
// events, and seeks. Positions are media time in 100-ns units whatever the tempo: the audio
// renderer maps what it has played back to the times of the samples it came from.
//
// Files: filter_graph.cpp (the filter list), graph_render.cpp (building chains),
// graph_control.cpp (state changes), graph_events.cpp (events and the notify window),
// graph_seeking.cpp (positions), graph_audio.cpp (volume), graph_video.cpp (the picture).
#pragma once

#include <nemar/dispatch_stubs.h>
#include "graph_video_methods.h"

#include <control.h>
#include <streams.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace nemar::dshow {

class FilterGraph final : public CUnknown,
                          public IGraphBuilder,
                          public IMediaControl,
                          public IMediaEventEx,
                          public IMediaEventSink,
                          public IMediaSeeking,
                          public IMediaPosition,
                          public IBasicAudio,
                          public IVideoWindow,
                          public IBasicVideo,
                          public IMediaFilter {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    NEMAR_DISPATCH_NOT_PROVIDED

    // IFilterGraph. A name already in the graph gets " 0001" (and so on) appended and
    // VFW_S_DUPLICATE_NAME answered; a null name becomes "Filter". Filters and connections
    // change only while the graph is stopped (VFW_E_NOT_STOPPED).
    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) noexcept override;
    STDMETHODIMP RemoveFilter(IBaseFilter* filter) noexcept override;
    STDMETHODIMP EnumFilters(IEnumFilters** filters) noexcept override;
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) noexcept override;
    STDMETHODIMP ConnectDirect(IPin* output, IPin* input,
                               const AM_MEDIA_TYPE* type) noexcept override;
    STDMETHODIMP Reconnect(IPin* pin) noexcept override;
    STDMETHODIMP Disconnect(IPin* pin) noexcept override;
    STDMETHODIMP SetDefaultSyncSource() noexcept override;

    // IGraphBuilder. RenderFile: S_OK when every stream of the file reaches a renderer,
    // VFW_S_PARTIAL_RENDER when only some do, else the error (the graph is then as before).
    STDMETHODIMP Connect(IPin* output, IPin* input) noexcept override;
    STDMETHODIMP Render(IPin* output) noexcept override;
    STDMETHODIMP RenderFile(LPCWSTR file, LPCWSTR playList) noexcept override;
    STDMETHODIMP AddSourceFilter(LPCWSTR file, LPCWSTR name,
                                 IBaseFilter** filter) noexcept override;
    STDMETHODIMP SetLogFile(DWORD_PTR) noexcept override { return S_OK; }
    STDMETHODIMP Abort() noexcept override { return S_OK; }
    STDMETHODIMP ShouldOperationContinue() noexcept override { return S_OK; }

    // IMediaControl (Pause and Stop serve IMediaFilter too).
    STDMETHODIMP Run() noexcept override;
    STDMETHODIMP Pause() noexcept override;
    STDMETHODIMP Stop() noexcept override;
    STDMETHODIMP GetState(LONG timeoutMs, OAFilterState* state) noexcept override;
    STDMETHODIMP RenderFile(BSTR file) noexcept override;
    STDMETHODIMP AddSourceFilter(BSTR file, IDispatch** filter) noexcept override;
    STDMETHODIMP get_FilterCollection(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_RegFilterCollection(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP StopWhenReady() noexcept override;

    // IMediaFilter.
    STDMETHODIMP GetClassID(CLSID* clsid) noexcept override;
    STDMETHODIMP Run(REFERENCE_TIME start) noexcept override;
    STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) noexcept override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) noexcept override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) noexcept override;

    // IMediaEvent(Ex).
    STDMETHODIMP GetEventHandle(OAEVENT* event) noexcept override;
    STDMETHODIMP GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2,
                          long timeoutMs) noexcept override;
    STDMETHODIMP WaitForCompletion(long timeoutMs, long* code) noexcept override;
    STDMETHODIMP CancelDefaultHandling(long code) noexcept override;
    STDMETHODIMP RestoreDefaultHandling(long code) noexcept override;
    STDMETHODIMP FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) noexcept override;
    STDMETHODIMP SetNotifyWindow(OAHWND window, long message,
                                 LONG_PTR instanceData) noexcept override;
    STDMETHODIMP SetNotifyFlags(long flags) noexcept override;
    STDMETHODIMP GetNotifyFlags(long* flags) noexcept override;

    // IMediaEventSink: what the filters raise.
    STDMETHODIMP Notify(long code, LONG_PTR param1, LONG_PTR param2) noexcept override;

    // IMediaSeeking.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) noexcept override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) noexcept override;
    STDMETHODIMP IsFormatSupported(const GUID* format) noexcept override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) noexcept override;
    STDMETHODIMP GetTimeFormat(GUID* format) noexcept override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) noexcept override;
    STDMETHODIMP SetTimeFormat(const GUID* format) noexcept override;
    STDMETHODIMP GetDuration(LONGLONG* duration) noexcept override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) noexcept override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) noexcept override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) noexcept override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) noexcept override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) noexcept override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) noexcept override;
    // Recorded and reported; the audio keeps its speed (a tempo filter in the graph changes
    // it), so a program that sets both never gets the speed twice.
    STDMETHODIMP SetRate(double rate) noexcept override;
    STDMETHODIMP GetRate(double* rate) noexcept override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) noexcept override;

    // IMediaPosition: the same in seconds.
    STDMETHODIMP get_Duration(REFTIME* length) noexcept override;
    STDMETHODIMP put_CurrentPosition(REFTIME time) noexcept override;
    STDMETHODIMP get_CurrentPosition(REFTIME* time) noexcept override;
    STDMETHODIMP get_StopTime(REFTIME* time) noexcept override;
    STDMETHODIMP put_StopTime(REFTIME time) noexcept override;
    STDMETHODIMP get_PrerollTime(REFTIME* time) noexcept override;
    STDMETHODIMP put_PrerollTime(REFTIME time) noexcept override;
    STDMETHODIMP put_Rate(double rate) noexcept override;
    STDMETHODIMP get_Rate(double* rate) noexcept override;
    STDMETHODIMP CanSeekForward(LONG* canSeek) noexcept override;
    STDMETHODIMP CanSeekBackward(LONG* canSeek) noexcept override;

    // IBasicAudio: handed to the audio renderers of the graph (E_NOTIMPL without one).
    STDMETHODIMP put_Volume(long volume) noexcept override;
    STDMETHODIMP get_Volume(long* volume) noexcept override;
    STDMETHODIMP put_Balance(long balance) noexcept override;
    STDMETHODIMP get_Balance(long* balance) noexcept override;

    // IVideoWindow and IBasicVideo: handed to the video renderer (E_NOINTERFACE without one).
#define NEMAR_DECLARE_VIDEO_METHOD(name, parameters, arguments) \
    STDMETHODIMP name parameters noexcept override;
    NEMAR_VIDEO_WINDOW_METHODS(NEMAR_DECLARE_VIDEO_METHOD)
    NEMAR_BASIC_VIDEO_METHODS(NEMAR_DECLARE_VIDEO_METHOD)
#undef NEMAR_DECLARE_VIDEO_METHOD

private:
    struct Entry {
        IBaseFilter* filter;  // with a reference
        std::u16string name;
    };
    struct Event {
        long code;
        LONG_PTR param1, param2;
    };

    FilterGraph(LPUNKNOWN outer);
    ~FilterGraph() override;

    // graph_render.cpp
    HRESULT RenderPin(IPin* output, int depth);
    HRESULT RenderOutputs(IBaseFilter* filter, int depth);
    HRESULT TryNewFilters(IPin* output, IPin* input, int depth);
    void RemoveFilterLocked(IBaseFilter* filter);
    void RemoveUnconnectedSince(std::size_t firstIndex);

    // graph_control.cpp
    std::vector<IBaseFilter*> FiltersDownstreamFirst();
    HRESULT PauseLocked();
    HRESULT StopLocked();
    int CountRenderers();

    // graph_events.cpp
    void QueueEvent(long code, LONG_PTR param1, LONG_PTR param2);
    void PostNotice(const char16_t* name, LONG_PTR lParam);
    void ResetCompletion(int renderers);

    // graph_seeking.cpp
    LONGLONG CurrentPositionLocked();
    // Moves the sources of a paused or running graph to position (a new segment).
    void MoveSourcesLocked(LONGLONG position);
    // Gives the sources the graph's rate, unless a tempo filter changes the speed.
    void PassRateToSourcesLocked();
    LONGLONG DurationLocked();

    template <class Interface>
    std::vector<Interface*> FiltersWith(REFIID iid);  // each with a reference
    template <class Interface, class Call>
    HRESULT ForwardToRenderer(REFIID iid, Call call);  // graph_video.cpp

    CCritSec m_graphLock;  // the filter list, connections and the state
    std::vector<Entry> m_filters;
    FILTER_STATE m_state = State_Stopped;
    IReferenceClock* m_clock = nullptr;
    bool m_clockChosen = false;
    IReferenceClock* m_systemClock = nullptr;  // made when first the default needs it

    // Positions while stopped: where the next start begins.
    LONGLONG m_startPosition = 0;
    LONGLONG m_stopPosition = -1;  // -1: the end
    double m_rate = 1.0;

    // Events (their own lock: filters raise them from streaming threads while the graph lock
    // is held by a state change waiting for those threads).
    std::mutex m_eventMutex;
    std::condition_variable m_eventArrived;
    std::deque<Event> m_events;
    HANDLE m_eventHandle = nullptr;
    OAHWND m_notifyWindow = 0;
    long m_notifyMessage = 0;
    LONG_PTR m_notifyData = 0;
    long m_notifyFlags = 0;
    bool m_defaultCompleteHandling = true;
    int m_renderersRunning = 0;
    std::vector<LONG_PTR> m_completedRenderers;
    bool m_completeReported = false;
    long m_completionCode = 0;  // EC_COMPLETE, EC_ERRORABORT or EC_USERABORT once seen
};

}  // namespace nemar::dshow
