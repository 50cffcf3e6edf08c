// The graph's IVideoWindow and IBasicVideo: each call goes to the first filter of the graph
// that answers the interface (the video renderer); without one, E_NOINTERFACE.
#include "filter_graph.h"

namespace nemar::dshow {

// Finds the filters that answer one interface, runs the given call on the first of them and passes
// its HRESULT back unchanged, so success codes such as S_FALSE reach the caller too. The two
// macros below stamp out the graph's methods from the shared lists, and each of those bodies is a
// single call of this template. The iid must be that of Interface, since the pointers found are
// used as that type.
template <class Interface, class Call>
HRESULT FilterGraph::ForwardToRenderer(REFIID iid, Call call) {
    // Held until the return, so the renderer's method runs under the same lock that the seeking
    // methods take.
    CAutoLock lock(&m_graphLock);
    std::vector<Interface*> renderers = FiltersWith<Interface>(iid);
    HRESULT hr = renderers.empty() ? E_NOINTERFACE : call(renderers.front());
    // Every pointer found holds a reference, also those of the filters that were not called. The
    // release comes after the call because the first pointer is in use until then.
    for (Interface* renderer : renderers)
        renderer->Release();
    return hr;
}

// The lambda captures by reference, which holds because it runs before the generated method
// returns. Its own parameter w would hide a listed parameter of the same name, so the lists keep
// to a, b, c and d.
#define NEMAR_FORWARD_VIDEO_WINDOW(name, parameters, arguments)                    \
    STDMETHODIMP FilterGraph::name parameters noexcept {                           \
        return ForwardToRenderer<IVideoWindow>(                                    \
            IID_IVideoWindow, [&](IVideoWindow* w) { return w->name arguments; }); \
    }
NEMAR_VIDEO_WINDOW_METHODS(NEMAR_FORWARD_VIDEO_WINDOW)
#undef NEMAR_FORWARD_VIDEO_WINDOW

#define NEMAR_FORWARD_BASIC_VIDEO(name, parameters, arguments)                                    \
    STDMETHODIMP FilterGraph::name parameters noexcept {                                          \
        return ForwardToRenderer<IBasicVideo>(IID_IBasicVideo,                                    \
                                              [&](IBasicVideo* v) { return v->name arguments; }); \
    }
NEMAR_BASIC_VIDEO_METHODS(NEMAR_FORWARD_BASIC_VIDEO)
#undef NEMAR_FORWARD_BASIC_VIDEO

}  // namespace nemar::dshow
