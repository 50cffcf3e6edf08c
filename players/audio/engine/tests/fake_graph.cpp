// The fake graph and filters: reference counting, the answers from the script, and the log.
#include "fake_graph.h"

#include "media/tempo_pitch.h"

#include <audio_effect.h>
#include <nemar/dispatch_stubs.h>
#include <nemar/viz_equaliser.h>
#include <evcode.h>

#include <atomic>

namespace tunora_testing {

namespace {

class RefCounted {
protected:
    ULONG Add() { return ++m_references; }
    ULONG Drop() {
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    virtual ~RefCounted() = default;

private:
    std::atomic<ULONG> m_references{1};
};

#define FAKE_UNKNOWN                                   \
    STDMETHODIMP_(ULONG) AddRef() noexcept override {  \
        return Add();                                  \
    }                                                  \
    STDMETHODIMP_(ULONG) Release() noexcept override { \
        return Drop();                                 \
    }

// A filter with no pins that answers one control interface; all three are on one class.
class FakeFilter final : public RefCounted,
                         public IBaseFilter,
                         public ITempoPitch,
                         public IAudioEffect,
                         public IVizEqualiser {
public:
    FakeFilter(const CLSID& clsid, std::vector<std::string>& log) : m_clsid(clsid), m_log(log) {}
    FAKE_UNKNOWN
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (iid == IID_IUnknown || iid == IID_IBaseFilter)
            *object = static_cast<IBaseFilter*>(this);
        else if (iid == IID_ITempoPitch && m_clsid == CLSID_TempoPitchFilter)
            *object = static_cast<ITempoPitch*>(this);
        else if (iid == IID_IAudioEffect && m_clsid == CLSID_AudioEffect)
            *object = static_cast<IAudioEffect*>(this);
        else if (iid == IID_IVizEqualiser && m_clsid == CLSID_VizEqualiser)
            *object = static_cast<IVizEqualiser*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        Add();
        return S_OK;
    }
    STDMETHODIMP GetClassID(CLSID* clsid) noexcept override {
        *clsid = m_clsid;
        return S_OK;
    }
    STDMETHODIMP Stop() noexcept override { return S_OK; }
    STDMETHODIMP Pause() noexcept override { return S_OK; }
    STDMETHODIMP Run(REFERENCE_TIME) noexcept override { return S_OK; }
    STDMETHODIMP GetState(DWORD, FILTER_STATE* state) noexcept override {
        *state = State_Stopped;
        return S_OK;
    }
    STDMETHODIMP SetSyncSource(IReferenceClock*) noexcept override { return S_OK; }
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) noexcept override {
        *clock = nullptr;
        return S_OK;
    }
    STDMETHODIMP EnumPins(IEnumPins**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP FindPin(LPCWSTR, IPin**) noexcept override { return VFW_E_NOT_FOUND; }
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) noexcept override {
        *info = {};
        return S_OK;
    }
    STDMETHODIMP JoinFilterGraph(IFilterGraph*, LPCWSTR) noexcept override { return S_OK; }
    STDMETHODIMP QueryVendorInfo(LPWSTR*) noexcept override { return E_NOTIMPL; }

    STDMETHODIMP SetTempo(ULONG percent) noexcept override {
        m_log.push_back("tempo " + std::to_string(percent));
        return S_OK;
    }
    STDMETHODIMP GetEffectParams(int*, int*, int*, int*, int*, int*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Reserved4() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InitSonafx() noexcept override {
        m_log.push_back("effect init");
        return S_OK;
    }
    STDMETHODIMP Reserved6() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetEffectParams(int mpe, int bbe, int m3b, int threeDs, int reverb,
                                 int mode) noexcept override {
        m_log.push_back("effect " + std::to_string(mpe) + " " + std::to_string(bbe) + " " +
                        std::to_string(m3b) + " " + std::to_string(threeDs) + " " +
                        std::to_string(reverb) + " " + std::to_string(mode));
        return S_OK;
    }
    STDMETHODIMP GetBlock(EqualiserBlock*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetBlock(EqualiserBlock block) noexcept override {
        m_log.push_back("eq block " + std::to_string(block.words[0]) + " " +
                        std::to_string(block.words[kEqualiserGainWord]));
        return S_OK;
    }
    STDMETHODIMP SetStep(int step) noexcept override {
        m_log.push_back("eq step " + std::to_string(step));
        return S_OK;
    }

private:
    CLSID m_clsid;
    std::vector<std::string>& m_log;
};

class FakeGraph final : public RefCounted,
                        public IGraphBuilder,
                        public IMediaControl,
                        public IMediaEventEx,
                        public IMediaSeeking,
                        public IBasicAudio {
public:
    FakeGraph(GraphScript& script, std::vector<std::string>& log) : m_script(script), m_log(log) {}
    FAKE_UNKNOWN
    NEMAR_DISPATCH_NOT_PROVIDED
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (iid == IID_IUnknown || iid == IID_IGraphBuilder || iid == IID_IFilterGraph)
            *object = static_cast<IGraphBuilder*>(this);
        else if (iid == IID_IMediaControl)
            *object = static_cast<IMediaControl*>(this);
        else if (iid == IID_IMediaEventEx || iid == IID_IMediaEvent)
            *object = static_cast<IMediaEventEx*>(this);
        else if (iid == IID_IMediaSeeking)
            *object = static_cast<IMediaSeeking*>(this);
        else if (iid == IID_IBasicAudio)
            *object = static_cast<IBasicAudio*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        Add();
        return S_OK;
    }

    // IGraphBuilder.
    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) noexcept override { return S_OK; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) noexcept override { return S_OK; }
    STDMETHODIMP EnumFilters(IEnumFilters**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) noexcept override {
        *filter = nullptr;
        if (!m_script.holdsVideo || std::u16string_view(name) != u"VIZ Video Renderer")
            return VFW_E_NOT_FOUND;
        *filter = new FakeFilter(CLSID_NULL, m_log);
        return S_OK;
    }
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Reconnect(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() noexcept override { return S_OK; }
    STDMETHODIMP Connect(IPin*, IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Render(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP RenderFile(LPCWSTR, LPCWSTR) noexcept override {
        m_log.push_back("render");
        return m_script.renderResult;
    }
    STDMETHODIMP AddSourceFilter(LPCWSTR, LPCWSTR, IBaseFilter**) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetLogFile(DWORD_PTR) noexcept override { return S_OK; }
    STDMETHODIMP Abort() noexcept override { return S_OK; }
    STDMETHODIMP ShouldOperationContinue() noexcept override { return S_OK; }

    // IMediaControl.
    STDMETHODIMP Run() noexcept override {
        m_log.push_back("run");
        if (SUCCEEDED(m_script.runResult))
            m_state = State_Running;
        return m_script.runResult;
    }
    STDMETHODIMP Pause() noexcept override {
        m_log.push_back("pause");
        m_state = State_Paused;
        return S_OK;
    }
    STDMETHODIMP Stop() noexcept override {
        m_log.push_back("stop");
        m_state = State_Stopped;
        return S_OK;
    }
    STDMETHODIMP GetState(LONG, OAFilterState* state) noexcept override {
        *state = m_state;
        return S_OK;
    }
    STDMETHODIMP RenderFile(BSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP AddSourceFilter(BSTR, IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_FilterCollection(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_RegFilterCollection(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP StopWhenReady() noexcept override { return E_NOTIMPL; }

    // IMediaEventEx.
    STDMETHODIMP GetEventHandle(OAEVENT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetEvent(long* code, LONG_PTR* p1, LONG_PTR* p2, long) noexcept override {
        if (m_script.events.empty())
            return E_ABORT;
        *code = m_script.events.front().code;
        *p1 = m_script.events.front().param1;
        *p2 = m_script.events.front().param2;
        m_script.events.pop_front();
        return S_OK;
    }
    STDMETHODIMP WaitForCompletion(long, long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP CancelDefaultHandling(long) noexcept override { return S_OK; }
    STDMETHODIMP RestoreDefaultHandling(long) noexcept override { return S_OK; }
    STDMETHODIMP FreeEventParams(long code, LONG_PTR, LONG_PTR) noexcept override {
        m_log.push_back("free " + std::to_string(code));
        return S_OK;
    }
    STDMETHODIMP SetNotifyWindow(OAHWND window, long message, LONG_PTR) noexcept override {
        m_log.push_back(window ? "notify " + std::to_string(message) : "notify none");
        return S_OK;
    }
    STDMETHODIMP SetNotifyFlags(long) noexcept override { return S_OK; }
    STDMETHODIMP GetNotifyFlags(long*) noexcept override { return E_NOTIMPL; }

    // IMediaSeeking.
    STDMETHODIMP GetCapabilities(DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP CheckCapabilities(DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatSupported(const GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryPreferredFormat(GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingTimeFormat(const GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetDuration(LONGLONG* duration) noexcept override {
        *duration = m_script.durationHns;
        return S_OK;
    }
    STDMETHODIMP GetStopPosition(LONGLONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) noexcept override {
        *current = m_script.positionHns;
        return S_OK;
    }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG,
                                   const GUID*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD flags, LONGLONG*, DWORD) noexcept override {
        m_log.push_back("seek " + std::to_string(*current) + " " + std::to_string(flags));
        return S_OK;
    }
    STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetRate(double rate) noexcept override {
        m_log.push_back("rate " + std::to_string(int(rate * 100)));
        return S_OK;
    }
    STDMETHODIMP GetRate(double*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) noexcept override { return E_NOTIMPL; }

    // IBasicAudio.
    STDMETHODIMP put_Volume(long volume) noexcept override {
        m_log.push_back("volume " + std::to_string(volume));
        return S_OK;
    }
    STDMETHODIMP get_Volume(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Balance(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Balance(long*) noexcept override { return E_NOTIMPL; }

private:
    GraphScript& m_script;
    std::vector<std::string>& m_log;
    OAFilterState m_state = State_Stopped;
};

}  // namespace

HRESULT FakeGraphFactory::CreateGraph(IGraphBuilder** graph) {
    ++graphsMade;
    *graph = new FakeGraph(script, log);
    return S_OK;
}

HRESULT FakeGraphFactory::AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR,
                                    IBaseFilter** filter) {
    *filter = nullptr;
    if (!graph)
        return E_POINTER;
    if (failingFilter && *failingFilter == clsid)
        return failure;
    *filter = new FakeFilter(clsid, log);
    return S_OK;
}

std::vector<std::string> FakeGraphFactory::Calls(const std::string& prefix) const {
    std::vector<std::string> calls;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0)
            calls.push_back(line);
    return calls;
}

}  // namespace tunora_testing
