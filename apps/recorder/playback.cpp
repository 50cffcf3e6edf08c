// The recorder's playback graph.
#include "playback.h"

#include <evcode.h>
#include <uuids.h>

namespace voxcap {

bool Playback::Load(const WCHAR* path) {
    if (m_state != PlaybackState::Closed)
        return false;
    // Open can fail with some interfaces already obtained. Close releases those too, although the
    // state is still Closed and Stop is therefore skipped.
    if (FAILED(Open(path))) {
        Close();
        return false;
    }
    m_state = PlaybackState::Opened;
    return true;
}

HRESULT Playback::Open(const WCHAR* path) {
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IGraphBuilder, m_graph.OutVoid());
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = m_graph->RenderFile(path, nullptr)) ||
        FAILED(hr = m_graph.As(IID_IMediaControl, &m_control)) ||
        FAILED(hr = m_graph.As(IID_IMediaEventEx, &m_events)) ||
        FAILED(hr = m_graph.As(IID_IMediaPosition, &m_position)) ||
        FAILED(hr = m_graph.As(IID_IBasicAudio, &m_audio)))
        return hr;
    m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(m_notify), kGraphEventMessage, 0);
    // DirectShow volume runs from -10000 (silence) to 0 in hundredths of a decibel, so the initial
    // 10000 gives 0.
    m_audio->put_Volume(m_volume - 10000);  // full volume
    REFTIME duration = 0;
    m_position->get_Duration(&duration);
    // Fractions are cut off, so 12.9 s becomes 12; a duration that cannot be read counts as 0. The
    // value outlives Close.
    m_durationS = duration > 0 ? DWORD(duration) : 0;
    return S_OK;
}

bool Playback::Run() {
    if (m_state == PlaybackState::Closed || m_state == PlaybackState::Running || !m_control)
        return false;
    if (FAILED(m_control->Run()))
        return false;
    m_state = PlaybackState::Running;
    return true;
}

void Playback::Pause() {
    if (m_state == PlaybackState::Closed || !m_control)
        return;
    // Pause may succeed before the graph has finished the change; the state is set to Paused at
    // once either way.
    if (SUCCEEDED(m_control->Pause()))
        m_state = PlaybackState::Paused;
}

void Playback::Close() {
    if (m_state != PlaybackState::Closed && m_control) {
        m_control->Stop();
        m_state = PlaybackState::Stopped;
    }
    // Detached before the interfaces are released, so that the graph stops posting event messages
    // to the window.
    if (m_events)
        m_events->SetNotifyWindow(0, 0, 0);
    m_control.Reset();
    m_position.Reset();
    m_events.Reset();
    m_audio.Reset();
    m_graph.Reset();
    m_state = PlaybackState::Closed;
}

DWORD Playback::Position() const {
    REFTIME seconds = 0;
    if (!m_position || FAILED(m_position->get_CurrentPosition(&seconds)) || seconds < 0)
        return 0;
    return DWORD(seconds);
}

void Playback::Seek(DWORD seconds) {
    if (!m_position)
        return;
    // Remembered first because Pause changes the state, and Run refuses a graph still marked as
    // running. A graph that was only opened stays paused after the move.
    bool wasRunning = m_state == PlaybackState::Running;
    if (m_state == PlaybackState::Opened || wasRunning)
        Pause();
    m_position->put_CurrentPosition(REFTIME(seconds));
    if (wasRunning)
        Run();
}

long Playback::Events() {
    if (!m_events)
        return 0;
    long last = 0, code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // The zero timeout makes GetEvent fail at once when no event is left, which ends the loop.
    // Each event's parameters must be freed. The state is not touched here, so after EC_COMPLETE
    // it stays Running until the caller pauses or closes.
    while (SUCCEEDED(m_events->GetEvent(&code, &p1, &p2, 0))) {
        m_events->FreeEventParams(code, p1, p2);
        if (code == EC_COMPLETE || code == EC_ERRORABORT)
            last = code;
    }
    return last;
}

}  // namespace voxcap
