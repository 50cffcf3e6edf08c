// The graph's IBasicAudio: volume and balance handed to every audio renderer in the graph;
// read back from the first one.
#include "filter_graph.h"

#include <utility>

namespace nemar::dshow {

namespace {

// Calls every renderer even after one fails, and takes over the reference that FiltersWith put on
// each pointer, so the loop must not be left early.
template <class Call>
HRESULT ForEachRenderer(std::vector<IBasicAudio*> renderers, Call call) {
    HRESULT result = renderers.empty() ? E_NOTIMPL : S_OK;
    for (IBasicAudio* renderer : renderers) {
        HRESULT hr = call(renderer);
        // Keeps the first failure: S_OK, E_FAIL, E_POINTER in turn gives E_FAIL. Success codes
        // other than S_OK are dropped.
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
        renderer->Release();
    }
    return result;
}

}  // namespace

STDMETHODIMP FilterGraph::put_Volume(long volume) noexcept {
    // Held through the calls, so the filter list stays as it is while the renderers are visited.
    CAutoLock lock(&m_graphLock);
    return ForEachRenderer(FiltersWith<IBasicAudio>(IID_IBasicAudio),
                           [&](IBasicAudio* audio) { return audio->put_Volume(volume); });
}

STDMETHODIMP FilterGraph::get_Volume(long* volume) noexcept {
    if (!volume)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    bool read = false;
    return ForEachRenderer(FiltersWith<IBasicAudio>(IID_IBasicAudio), [&](IBasicAudio* audio) {
        // The exchange yields false only for the first renderer; with volumes -600 and 0 the
        // caller gets -600. If that read fails, no other renderer is asked.
        return std::exchange(read, true) ? S_OK : audio->get_Volume(volume);
    });
}

STDMETHODIMP FilterGraph::put_Balance(long balance) noexcept {
    CAutoLock lock(&m_graphLock);
    return ForEachRenderer(FiltersWith<IBasicAudio>(IID_IBasicAudio),
                           [&](IBasicAudio* audio) { return audio->put_Balance(balance); });
}

STDMETHODIMP FilterGraph::get_Balance(long* balance) noexcept {
    if (!balance)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    // Set by the first call whether or not it succeeds, so its error becomes the result.
    bool read = false;
    return ForEachRenderer(FiltersWith<IBasicAudio>(IID_IBasicAudio), [&](IBasicAudio* audio) {
        return std::exchange(read, true) ? S_OK : audio->get_Balance(balance);
    });
}

}  // namespace nemar::dshow
