// Filter-graph steps both players take the same way: adding a filter by its class id, waiting
// for the graph to reach a state, and emptying a graph before it is released.
#pragma once

#include <dshow.h>
#include <objbase.h>

namespace media {

// Creates the filter (in-process, no outer object) and adds it to the graph under `name`. On
// success *filter holds the caller's reference; otherwise *filter is null, a filter that was
// made is released, and the creation's or AddFilter's error is returned. A null graph or a
// null out pointer gives E_POINTER.
inline HRESULT AddFilterByCLSID(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                                IBaseFilter** filter) {
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    if (!graph)
        return E_POINTER;
    IBaseFilter* created = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&created));
    if (FAILED(hr))
        return hr;
    hr = graph->AddFilter(created, name);
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    *filter = created;
    return S_OK;
}

// Asks the graph's state up to 101 times, 1 ms each; true as soon as it reports `wanted`.
// Callers go on either way: a graph that is still changing state catches up by itself.
inline bool WaitForState(IMediaControl* control, OAFilterState wanted) {
    if (!control)
        return false;
    constexpr int kTries = 101;
    for (int i = 0; i < kTries; ++i) {
        OAFilterState state = 0;
        if (control->GetState(1, &state) == S_OK && state == wanted)
            return true;
    }
    return false;
}

// Stops the graph, then removes every filter from it, the first one the graph lists each time. Each round
// asks for a fresh enumeration rather than resetting the old one, since an enumerator need not
// see what changed since it was made; a filter that refuses to leave ends the rounds instead of
// being offered again for ever.
inline void RemoveAllFilters(IGraphBuilder* graph) {
    if (!graph)
        return;
    // The graph stops first, renderers before the filters feeding them. A filter leaving a
    // paused graph would wait for its streaming thread, which a paused renderer holds.
    IMediaControl* control = nullptr;
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control))) &&
        control) {
        control->Stop();
        control->Release();
    }
    for (;;) {
        IEnumFilters* filters = nullptr;
        if (FAILED(graph->EnumFilters(&filters)) || !filters)
            return;
        IBaseFilter* filter = nullptr;
        bool got = filters->Next(1, &filter, nullptr) == S_OK && filter;
        filters->Release();
        if (!got)
            return;
        FILTER_INFO info{};
        if (SUCCEEDED(filter->QueryFilterInfo(&info)) && info.pGraph)
            info.pGraph->Release();
        HRESULT removed = graph->RemoveFilter(filter);
        filter->Release();
        if (FAILED(removed))
            return;
    }
}

}  // namespace media
