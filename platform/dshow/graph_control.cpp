// Running, pausing and stopping the graph, and its clock. State changes go to the filters
// downstream first (renderers, then what feeds them, then the source), so that a renderer is
// ready before data reaches it and, when stopping, a streaming thread blocked on a renderer is
// released before its own filter waits for it.
//
// Stopped -> Pause: the sources start at the start position -> Paused -> Run -> Running.
// Running -> Pause -> Paused. Any -> Stop: the position reached becomes the start position.
#include "filter_graph.h"

#include "graph_internal.h"
#include "system_clock.h"

#include <nemar/trace.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// The filters that the given filter's output pins feed.
std::vector<IBaseFilter*> Downstream(IBaseFilter* filter) {
    std::vector<IBaseFilter*> next;
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)))
        return next;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction;
        IPin* other = nullptr;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
            pin->ConnectedTo(&other) == S_OK) {
            PIN_INFO info{};
            if (SUCCEEDED(other->QueryPinInfo(&info))) {
                next.push_back(info.pFilter);
                info.pFilter->Release();
            }
            other->Release();
        }
        pin->Release();
    }
    pins->Release();
    return next;
}

}  // namespace

// Each filter's distance from the end of its chain: renderers 0, what feeds them 1, ...
std::vector<IBaseFilter*> FilterGraph::FiltersDownstreamFirst() {
    std::map<IBaseFilter*, int> height;
    std::function<int(IBaseFilter*, int)> measure = [&](IBaseFilter* filter, int guard) {
        auto found = height.find(filter);
        if (found != height.end())
            return found->second;
        int result = 0;
        if (guard < 32)
            for (IBaseFilter* next : Downstream(filter))
                result = std::max(result, measure(next, guard + 1) + 1);
        height[filter] = result;
        return result;
    };
    std::vector<IBaseFilter*> ordered;
    for (const Entry& entry : m_filters) {
        measure(entry.filter, 0);
        ordered.push_back(entry.filter);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](IBaseFilter* a, IBaseFilter* b) { return height[a] < height[b]; });
    return ordered;
}

// Renderers: filters whose input is connected and whose outputs (if any) are not.
int FilterGraph::CountRenderers() {
    int renderers = 0;
    for (const Entry& entry : m_filters) {
        bool fed = false, feeds = false;
        IEnumPins* pins = nullptr;
        if (FAILED(entry.filter->EnumPins(&pins)))
            continue;
        IPin* pin = nullptr;
        while (pins->Next(1, &pin, nullptr) == S_OK) {
            PIN_DIRECTION direction;
            IPin* other = nullptr;
            if (SUCCEEDED(pin->QueryDirection(&direction)) && pin->ConnectedTo(&other) == S_OK) {
                (direction == PINDIR_INPUT ? fed : feeds) = true;
                other->Release();
            }
            pin->Release();
        }
        pins->Release();
        renderers += fed && !feeds;
    }
    return renderers;
}

STDMETHODIMP FilterGraph::Run() noexcept {
    CAutoLock lock(&m_graphLock);
    if (m_state == State_Running)
        return S_OK;
    if (m_state == State_Stopped) {
        HRESULT hr = PauseLocked();
        if (FAILED(hr))
            return hr;
    }
    REFERENCE_TIME start = 0;
    if (m_clock)
        m_clock->GetTime(&start);
    HRESULT result = S_OK;
    for (IBaseFilter* filter : FiltersDownstreamFirst()) {
        HRESULT hr = filter->Run(start);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    m_state = State_Running;
    return result;
}

STDMETHODIMP FilterGraph::Run(REFERENCE_TIME) noexcept {
    return Run();
}

STDMETHODIMP FilterGraph::Pause() noexcept {
    CAutoLock lock(&m_graphLock);
    return PauseLocked();
}

HRESULT FilterGraph::PauseLocked() {
    if (m_state == State_Paused)
        return S_OK;
    if (m_state == State_Stopped) {
        if (!m_clockChosen)
            SetDefaultSyncSource();
        ResetCompletion(CountRenderers());
        PassRateToSourcesLocked();
        for (INemarGraphSource* source : FiltersWith<INemarGraphSource>(IID_INemarGraphSource)) {
            LONGLONG stop = m_stopPosition < 0 ? LLONG_MAX : m_stopPosition;
            source->SetPositions(m_startPosition, stop);
            source->Release();
        }
    }
    HRESULT result = S_OK;
    for (IBaseFilter* filter : FiltersDownstreamFirst()) {
        HRESULT hr = filter->Pause();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    if (FAILED(result)) {
        StopLocked();
        return result;
    }
    m_state = State_Paused;
    return S_OK;
}

STDMETHODIMP FilterGraph::Stop() noexcept {
    CAutoLock lock(&m_graphLock);
    return StopLocked();
}

HRESULT FilterGraph::StopLocked() {
    if (m_state == State_Stopped)
        return S_OK;
    m_startPosition = CurrentPositionLocked();
    HRESULT result = S_OK;
    for (IBaseFilter* filter : FiltersDownstreamFirst()) {
        HRESULT hr = filter->Stop();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    m_state = State_Stopped;
    return result;
}

STDMETHODIMP FilterGraph::StopWhenReady() noexcept {
    return Stop();
}

// Every change completes before the call returns, so the state is final at once.
STDMETHODIMP FilterGraph::GetState(LONG, OAFilterState* state) noexcept {
    if (!state)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    *state = m_state;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetState(DWORD, FILTER_STATE* state) noexcept {
    if (!state)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    *state = m_state;
    return S_OK;
}

STDMETHODIMP FilterGraph::SetSyncSource(IReferenceClock* clock) noexcept {
    CAutoLock lock(&m_graphLock);
    if (clock)
        clock->AddRef();
    if (m_clock)
        m_clock->Release();
    m_clock = clock;
    m_clockChosen = true;
    for (const Entry& entry : m_filters)
        entry.filter->SetSyncSource(clock);
    return S_OK;
}

STDMETHODIMP FilterGraph::GetSyncSource(IReferenceClock** clock) noexcept {
    if (!clock)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    *clock = m_clock;
    if (m_clock)
        m_clock->AddRef();
    return S_OK;
}

// The first filter that offers a clock (the audio renderer) becomes the graph's clock; without
// one, the graph's own system clock.
STDMETHODIMP FilterGraph::SetDefaultSyncSource() noexcept {
    CAutoLock lock(&m_graphLock);
    std::vector<IReferenceClock*> clocks = FiltersWith<IReferenceClock>(IID_IReferenceClock);
    IReferenceClock* chosen = clocks.empty() ? nullptr : clocks.front();
    if (!chosen) {
        if (!m_systemClock)
            m_systemClock = SystemClock::Create();
        chosen = m_systemClock;
    }
    HRESULT hr = SetSyncSource(chosen);
    for (IReferenceClock* clock : clocks)
        clock->Release();
    return hr;
}

}  // namespace nemar::dshow
