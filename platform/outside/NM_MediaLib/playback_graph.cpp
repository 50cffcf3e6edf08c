// Building the playback graph of one medium and finding the interfaces of its filters.
#include "playback_graph.h"

#include <nemar/trace.h>

#include <objbase.h>

// Assembles the filter graph for one file and keeps the interfaces its users call. Build works in
// a fixed order: graph manager, tempo filter, rendering, then a look at what rendering produced. A
// Build that fails can leave some pointers set, so the destructor tests those it uses.
NEMAR_TRACE_CHANNEL(medialib);

namespace nemar::medialib {

PlaybackGraph::~PlaybackGraph() {
    if (m_events)
        m_events->SetNotifyWindow(0, 0, 0);  // no notices for a medium that is gone
    if (m_control)
        m_control->Stop();
}

HRESULT PlaybackGraph::Build(const std::u16string& path, HWND window, UINT message) {
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IGraphBuilder, m_builder.OutVoid());
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = m_builder.As(IID_IMediaControl, &m_control)) ||
        FAILED(hr = m_builder.As(IID_IMediaSeeking, &m_seeking)) ||
        FAILED(hr = m_builder.As(IID_IMediaEventEx, &m_events)) ||
        FAILED(hr = m_builder.As(IID_IMediaEventSink, &m_sink)) ||
        FAILED(hr = m_builder.As(IID_IVideoWindow, &m_videoWindow)))
        return hr;
    // Added before rendering so that RenderFile can connect the sound through it.
    AddTempoFilter();
    hr = m_builder->RenderFile(path.c_str(), nullptr);
    if (hr != S_OK) {
        NEMAR_WARN("RenderFile %s: 0x%08x", trace::DebugStr(path.c_str()).c_str(), unsigned(hr));
        // A partial render returns a success code other than S_OK; it is turned into an error so
        // that the caller's FAILED test catches it.
        return FAILED(hr) ? hr : VFW_E_CANNOT_RENDER;
    }
    // The tempo filter only stays where it has sound to change.
    ComPtr<IPin> input, upstream;
    if (m_tempoFilter && (FAILED(m_tempoFilter->FindPin(u"Input", input.Out())) ||
                          FAILED(input->ConnectedTo(upstream.Out())))) {
        m_builder->RemoveFilter(m_tempoFilter.Get());
        // With the pointer gone Tempo() is null, which is how CanSetRate learns that the rate is
        // fixed.
        m_tempo.Reset();
        m_tempoFilter.Reset();
    }
    ComPtr<IBasicVideo> video;
    long width = 0, height = 0;
    // Having the interface does not prove there is a picture, so the size must be readable and
    // positive too.
    m_hasVideo = SUCCEEDED(m_builder.As(IID_IBasicVideo, &video)) &&
                 SUCCEEDED(video->GetVideoSize(&width, &height)) && width > 0 && height > 0;
    // The source filter joins the graph during RenderFile, so this search has to come after it.
    FindSourceInterfaces();
    return m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), long(message), 0);
}

// Without the tempo filter the medium still plays, at its normal speed only.
void PlaybackGraph::AddTempoFilter() {
    HRESULT hr = CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IBaseFilter, m_tempoFilter.OutVoid());
    if (SUCCEEDED(hr))
        hr = m_tempoFilter.As(IID_ITempoPitch, &m_tempo);
    if (SUCCEEDED(hr))
        hr = m_builder->AddFilter(m_tempoFilter.Get(), kTempoPitchFilterName);
    // A failure at any of the three steps drops both pointers, so Tempo() does not offer a filter
    // that is outside the graph.
    if (FAILED(hr)) {
        NEMAR_WARN("no tempo filter (0x%08x): the rate stays fixed", unsigned(hr));
        m_tempo.Reset();
        m_tempoFilter.Reset();
    }
}

void PlaybackGraph::FindSourceInterfaces() {
    IEnumFilters* filters = nullptr;
    if (FAILED(m_builder->EnumFilters(&filters)))
        return;
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        // The first filter to offer an interface wins; the two may come from different filters.
        // Each QueryInterface takes its own reference, so the filter can be released straight
        // after.
        if (!m_tracks)
            filter->QueryInterface(IID_INemarAudioTracks, m_tracks.OutVoid());
        if (!m_tags)
            filter->QueryInterface(IID_INemarMediaTags, m_tags.OutVoid());
        filter->Release();
    }
    filters->Release();
}

}  // namespace nemar::medialib
