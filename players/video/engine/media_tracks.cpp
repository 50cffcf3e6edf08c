// The media control's speed, audio tracks and graph clock. Speed goes through the tempo
// filter while audio flows through it and through the graph's rate only when it does not (a
// file without audio): one mechanism at a time, never both, so the picture and the sound keep
// one speed.
#include "media_control.h"

#include "vendor_query.h"

#include <uuids.h>
#include <vfwmsgs.h>
#include <windows.h>

#include <algorithm>

namespace _Video {

namespace {

constexpr const WCHAR* kSyncSourceName = u"_Video::CDSHOWMediaControl::SetSyncSourceExt";
constexpr unsigned kMinSpeed = 50;
constexpr unsigned kMaxSpeed = 200;

// True when the filter's input pin has a partner: audio reaches the tempo filter.
bool InputConnected(IBaseFilter* filter) {
    nemar::ComPtr<IPin> input, partner;
    if (FAILED(filter->FindPin(u"Input", input.Out())) || !input)
        return false;
    return SUCCEEDED(input->ConnectedTo(partner.Out())) && partner;
}

// Makes the filter's clock the graph's.
HRESULT UseAsClock(IGraphBuilder* graph, IBaseFilter* filter) {
    nemar::ComPtr<IReferenceClock> clock;
    nemar::ComPtr<IMediaFilter> graphFilter;
    HRESULT hr = filter->QueryInterface(IID_IReferenceClock, clock.OutVoid());
    if (SUCCEEDED(hr))
        hr = graph->QueryInterface(IID_IMediaFilter, graphFilter.OutVoid());
    if (SUCCEEDED(hr))
        hr = graphFilter->SetSyncSource(clock.Get());
    return hr;
}

}  // namespace

bool CDSHOWMediaControl::SetPlaybackSpeed(unsigned percent, bool storeOnly) {
    if (storeOnly) {
        m_speed = int(percent);
        return true;
    }
    percent = std::clamp(percent, kMinSpeed, kMaxSpeed);
    m_speed = int(percent);
    if (!m_basicAudio)
        return false;
    if (m_tempo && m_tempoFilter && InputConnected(m_tempoFilter.Get())) {
        m_tempo->SetTempo(percent);
    } else if (m_seeking) {
        HRESULT hr = m_seeking->SetRate(percent * 0.01);
        if (FAILED(hr))
            NKDbgPrintfW(u"%s - m_pMS->SetRate(%d) => Failed(0x%X)\r\n",
                         u"_Video::CDSHOWMediaControl::SetPlaybackSpeed", int(percent),
                         unsigned(hr));
    }
    return true;
}

void CDSHOWMediaControl::ProcessAudioTrack() {
    m_tracks = cinora::FindVendor<INemarAudioTracks>(m_graph.Get(), IID_INemarAudioTracks);
    if (!m_tracks)
        return;
    int count = 0, current = 0;
    m_tracks->GetTrackCount(&count);
    HRESULT hr = m_tracks->GetCurrentTrack(&current);
    m_trackCount = std::max(count, 0);
    m_currentTrack = SUCCEEDED(hr) ? current : 0;
    NKDbgPrintfW(u"%s - Audio Track Num = %d, Current Track = %d\r\n",
                 u"_Video::CDSHOWMediaControl::ProcessAudioTrack", m_trackCount, m_currentTrack);
    if (hr == VFW_E_NOT_CONNECTED) {
        NKDbgPrintfW(u"----- First audio track is not supported!! -----\r\n");
        if (!m_externalOutput)
            m_services.ShowWarning(m_window, kStringFirstTrackUnsupported);
    }
}

bool CDSHOWMediaControl::SetAudioTrack(unsigned index) {
    if (!m_tracks || index >= unsigned(m_trackCount))
        return false;
    bool playing = m_state == media::MEDIA_PLAYING;
    if (playing)
        PauseAndWait();
    int seconds = GetPosition();
    HRESULT hr = m_tracks->SelectTrack(int(index));
    if (SUCCEEDED(hr)) {
        m_currentTrack = int(index);
        Seek(seconds);
    } else if (hr == VFW_E_NOT_CONNECTED) {
        NKDbgPrintfW(u"----- Failed to change audio track!!! -----\r\n");
        if (!m_externalOutput)
            m_services.ShowWarning(m_window, kStringTrackChangeFailed);
    }
    if (playing && m_control)
        m_control->Run();
    if (FAILED(hr))
        return false;
    SetSyncSourceExt();
    return true;
}

void CDSHOWMediaControl::SetSyncSourceExt() {
    if (!m_graph || m_trackCount == 1)
        return;
    if (m_trackCount == 0) {
        NKDbgPrintfW(u"%s - m_nAudioTotalTrackNum = 0\r\n", kSyncSourceName);
        if (!m_clockRenderer)
            AddClockRenderer();
        return;
    }
    ChooseTrackClock();
}

// A file without audio still needs a clock for its pictures: an audio renderer that nothing
// feeds serves as one.
void CDSHOWMediaControl::AddClockRenderer() {
    NKDbgPrintfW(u"%s - add AudioRender By Force!!\r\n", kSyncSourceName);
    if (FAILED(m_services.AddFilter(m_graph.Get(), CLSID_AudioRender, u"CLSID_AudioRender",
                                    m_clockRenderer.Out())) ||
        !m_clockRenderer)
        return;
    HRESULT hr = UseAsClock(m_graph.Get(), m_clockRenderer.Get());
    NKDbgPrintfW(u"%s - SetSyncSource = %#x\r\n", kSyncSourceName, unsigned(hr));
}

// With several tracks each has its renderer, listed newest first: counting down from the track
// count finds the current track's.
void CDSHOWMediaControl::ChooseTrackClock() {
    nemar::ComPtr<IEnumFilters> filters;
    if (FAILED(m_graph->EnumFilters(filters.Out())) || !filters)
        return;
    int number = m_trackCount;
    nemar::ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.Out(), nullptr) == S_OK && filter) {
        CLSID clsid{};
        if (FAILED(filter->GetClassID(&clsid)) || clsid != CLSID_AudioRender)
            continue;
        number = std::max(number - 1, 0);
        if (number != m_currentTrack)
            continue;
        HRESULT hr = UseAsClock(m_graph.Get(), filter.Get());
        NKDbgPrintfW(u"%s - [Audio ID: %d] SetSyncSource = %#x\r\n", kSyncSourceName, number,
                     unsigned(hr));
        return;
    }
}

}  // namespace _Video
