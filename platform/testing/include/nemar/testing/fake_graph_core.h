// What the players' fake filter graphs share (folder: platform/testing): reference counting, a
// filter with no pins, and a graph whose control, events, seeking and volume answer from a
// script and write every call that changes something to one log ("run", "seek 50000000 13",
// "rate 150", "volume -10000", "free 1", "notify 6025"). Each player's fake derives from these
// and adds its own filters, rendering and interfaces.
#pragma once

#include <control.h>
#include <dshow.h>
#include <nemar/dispatch_stubs.h>

#include <atomic>
#include <deque>
#include <string>
#include <vector>

namespace nemar::testing {

// A fake COM object's count: one reference when made, deleted at none.
class FakeRefCounted {
protected:
    ULONG Add() { return ++m_references; }
    ULONG Drop() {
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    virtual ~FakeRefCounted() = default;

private:
    std::atomic<ULONG> m_references{1};
};

#define NEMAR_FAKE_UNKNOWN                             \
    STDMETHODIMP_(ULONG) AddRef() noexcept override {  \
        return Add();                                  \
    }                                                  \
    STDMETHODIMP_(ULONG) Release() noexcept override { \
        return Drop();                                 \
    }

// The log lines that start with prefix, in their order.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log,
                                           const std::string& prefix);

// A filter with no pins, of a class and a name, that stays stopped. The derived fake answers
// QueryInterface with the interfaces its role has.
class FakeFilterCore : public FakeRefCounted, public IBaseFilter {
public:
    FakeFilterCore(const CLSID& clsid, std::u16string name)
        : m_clsid(clsid), m_name(std::move(name)) {}
    NEMAR_FAKE_UNKNOWN

    STDMETHODIMP GetClassID(CLSID* clsid) noexcept override;
    STDMETHODIMP Stop() noexcept override { return S_OK; }
    STDMETHODIMP Pause() noexcept override { return S_OK; }
    STDMETHODIMP Run(REFERENCE_TIME) noexcept override { return S_OK; }
    STDMETHODIMP GetState(DWORD, FILTER_STATE* state) noexcept override;
    STDMETHODIMP SetSyncSource(IReferenceClock*) noexcept override { return S_OK; }
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) noexcept override;
    STDMETHODIMP EnumPins(IEnumPins**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP FindPin(LPCWSTR, IPin** pin) noexcept override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) noexcept override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph*, LPCWSTR) noexcept override { return S_OK; }
    STDMETHODIMP QueryVendorInfo(LPWSTR*) noexcept override { return E_NOTIMPL; }

    const std::u16string& Name() const { return m_name; }

private:
    CLSID m_clsid;
    std::u16string m_name;
};

// What the graph answers; a player's script adds its own fields.
struct FakeGraphScript {
    LONGLONG durationHns = 600'000'000;  // 60 s
    LONGLONG positionHns = 0;            // a seek moves it
    HRESULT runResult = S_OK;
    struct Event {
        long code;
        LONG_PTR param1, param2;
    };
    std::deque<Event> events;  // GetEvent takes them from the front
};

// The graph's control, events, seeking and volume. Filters, rendering and any other interface
// are the derived fake's: it overrides QueryInterface for those and passes the rest here.
class FakeGraphCore : public FakeRefCounted,
                      public IGraphBuilder,
                      public IMediaControl,
                      public IMediaEventEx,
                      public IMediaSeeking,
                      public IBasicAudio {
public:
    FakeGraphCore(FakeGraphScript& script, std::vector<std::string>& log)
        : m_script(script), m_log(log) {}
    NEMAR_FAKE_UNKNOWN
    NEMAR_DISPATCH_NOT_PROVIDED
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override;

    // IGraphBuilder: what every fake leaves alone.
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Reconnect(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() noexcept override { return S_OK; }
    STDMETHODIMP Connect(IPin*, IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Render(IPin*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP AddSourceFilter(LPCWSTR, LPCWSTR, IBaseFilter**) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetLogFile(DWORD_PTR) noexcept override { return S_OK; }
    STDMETHODIMP Abort() noexcept override { return S_OK; }
    STDMETHODIMP ShouldOperationContinue() noexcept override { return S_OK; }

    // IMediaControl: the state follows the calls; Run answers the script's result.
    STDMETHODIMP Run() noexcept override;
    STDMETHODIMP Pause() noexcept override;
    STDMETHODIMP Stop() noexcept override;
    STDMETHODIMP GetState(LONG, OAFilterState* state) noexcept override;
    STDMETHODIMP RenderFile(BSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP AddSourceFilter(BSTR, IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_FilterCollection(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_RegFilterCollection(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP StopWhenReady() noexcept override { return E_NOTIMPL; }

    // IMediaEventEx: the script's events, E_ABORT when none is left.
    STDMETHODIMP GetEventHandle(OAEVENT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetEvent(long* code, LONG_PTR* p1, LONG_PTR* p2, long) noexcept override;
    STDMETHODIMP WaitForCompletion(long, long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP CancelDefaultHandling(long) noexcept override { return S_OK; }
    STDMETHODIMP RestoreDefaultHandling(long) noexcept override { return S_OK; }
    STDMETHODIMP FreeEventParams(long code, LONG_PTR, LONG_PTR) noexcept override;
    STDMETHODIMP SetNotifyWindow(OAHWND window, long message, LONG_PTR) noexcept override;
    STDMETHODIMP SetNotifyFlags(long) noexcept override { return S_OK; }
    STDMETHODIMP GetNotifyFlags(long*) noexcept override { return E_NOTIMPL; }

    // IMediaSeeking: the script's duration and position.
    STDMETHODIMP GetCapabilities(DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP CheckCapabilities(DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatSupported(const GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryPreferredFormat(GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingTimeFormat(const GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetDuration(LONGLONG* duration) noexcept override;
    STDMETHODIMP GetStopPosition(LONGLONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) noexcept override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG,
                                   const GUID*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD flags, LONGLONG*, DWORD) noexcept override;
    STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetRate(double rate) noexcept override;
    STDMETHODIMP GetRate(double*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) noexcept override { return E_NOTIMPL; }

    // IBasicAudio.
    STDMETHODIMP put_Volume(long volume) noexcept override;
    STDMETHODIMP get_Volume(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Balance(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Balance(long*) noexcept override { return E_NOTIMPL; }

protected:
    FakeGraphScript& m_script;
    std::vector<std::string>& m_log;
    OAFilterState m_state = State_Stopped;
};

}  // namespace nemar::testing
