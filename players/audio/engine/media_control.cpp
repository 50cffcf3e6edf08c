// CDSHOWMediaControl: building the graph for a file, the transport calls, positions and
// events. The sound-effect values and the headroom ramp are in media_sonafx.cpp.
#include "media_control.h"

#include "release_and_clear.h"

#include "media/graph_helpers.h"

#include <evcode.h>
#include <windows.h>

#include <algorithm>

namespace _Audio {

// Plays one file at a time through a DirectShow graph. OpenMedia builds the graph and collects its
// control interfaces, the transport calls then drive those interfaces and record the result in
// m_state, and Close gives everything back. Volume, speed and effect values live in the object
// rather than in the graph, so they outlast a file and are applied again to the next one. Calls
// that need an interface check it first and do nothing, or answer with a default, when no graph is
// there.
bool OpeningMedia = false;

using tunora::ReleaseAndClear;

namespace {

constexpr int kFullVolume = 10000;
constexpr int kMinSpeed = 50;
constexpr int kMaxSpeed = 200;
constexpr LONGLONG kUnitsPerSecond = 10'000'000;  // 100-ns units
constexpr DWORD kSettleMs = 300;
constexpr int kGraphReleaseTries = 21;

}  // namespace

bool HasFullEffectEngine(DWORD usbProductId) {
    return usbProductId == 9217 || usbProductId == 9473 || usbProductId == 9475;
}

CDSHOWMediaControl::CDSHOWMediaControl(bool fullEffectEngine, tunora::GraphFactory& factory)
    : m_fullEffectEngine(fullEffectEngine), m_factory(factory) {}

CDSHOWMediaControl::~CDSHOWMediaControl() {
    // The ramp's timer procedure reaches the object through a global pointer, so the ramp must end
    // before the object does.
    StopRamp();
    ReleaseAll();
}

void CDSHOWMediaControl::SetCallback(MediaStateCallback callback, void* context) {
    m_callback = callback;
    m_callbackContext = context;
}

void CDSHOWMediaControl::Report(int event) {
    if (m_callback)
        m_callback(m_callbackContext, event, 0, 0);
}

HRESULT CDSHOWMediaControl::OpenMedia(const WCHAR* path) {
    NKDbgPrintfW(u"\r\nCDSHOWMediaControl::OpenMedia: %s\r\n\n", path ? path : u"");
    if (m_state != MEDIA_CLOSED)
        return E_FAIL;
    // A failed open without a callback leaves the state Closed while the graph and some interfaces
    // are still held. They are released here, before BuildGraph overwrites the pointers.
    if (m_graph)
        Shutdown();
    HRESULT hr = BuildGraph(path);
    if (hr == S_OK) {
        GetDuration();
        // DirectShow volume runs from -10000 (silence) to 0 (full) in hundredths of a decibel, so
        // a stored 7000 becomes -3000, which is -30 dB.
        m_audio->put_Volume(m_volume - kFullVolume);
        m_state = MEDIA_OPENED;
        return S_OK;
    }
    // A graph that could not even be made leaves nothing to report on.
    if (m_graph && m_callback) {
        m_state = MEDIA_OPEN_FAILED;
        Report(MEDIA_EVENT_OPEN_FAILED);
    }
    return hr;
}

// Steps of an open; the first failure ends it with its error (E_FAIL where a step has none).
// What was obtained stays until Close.
HRESULT CDSHOWMediaControl::BuildGraph(const WCHAR* path) {
    const WCHAR* dot = path ? wcsrchr(path, u'.') : nullptr;
    if (!dot)
        return E_FAIL;
    HRESULT hr = m_factory.CreateGraph(&m_graph);
    if (FAILED(hr) || !m_graph)
        return FAILED(hr) ? hr : E_FAIL;
    // The three filters join the graph before RenderFile because rendering tries filters already
    // in the graph before it looks for others.
    hr =
        m_factory.AddFilter(m_graph, CLSID_TempoPitchFilter, kTempoPitchFilterName, &m_tempoFilter);
    if (SUCCEEDED(hr))
        hr = m_factory.AddFilter(m_graph, CLSID_AudioEffect, kAudioEffectName, &m_effectFilter);
    if (SUCCEEDED(hr))
        hr =
            m_factory.AddFilter(m_graph, CLSID_VizEqualiser, kVizEqualiserName, &m_equaliserFilter);
    if (FAILED(hr))
        return hr;
    // The equaliser starts flat while the file renders; the stored block follows below.
    if (SUCCEEDED(m_equaliserFilter->QueryInterface(IID_IVizEqualiser,
                                                    reinterpret_cast<void**>(&m_equaliser)))) {
        m_equaliser->SetBlock(EqualiserBlock{});
        // This interface was only borrowed for the flat block. QueryControls fetches it again
        // after rendering and writes the same member, so keeping it here would leak a reference.
        ReleaseAndClear(m_equaliser);
    }

    OpeningMedia = true;
    if (m_window)
        SetTimer(m_window, kOpeningGuardTimerId, kOpeningGuardMs, nullptr);
    hr = m_graph->RenderFile(path, nullptr);
    // The flag and the guard timer are both cleared before the result is looked at, so a failed
    // render does not leave them set.
    OpeningMedia = false;
    if (m_window)
        KillTimer(m_window, kOpeningGuardTimerId);
    if (FAILED(hr))
        return hr;

    hr = QueryControls();
    if (FAILED(hr))
        return hr;
    m_equaliser->SetBlock(m_sonafx.equaliser);
    if (HoldsVideo()) {
        NKDbgPrintfW(u"CDSHOWMediaControl::OpenMedia: Failed - not a audio file!!\n");
        return E_FAIL;
    }
    hr = m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(m_window), LONG(WM_GRAPH_EVENT), 0);
    if (FAILED(hr))
        return hr;
    // Every new graph starts at normal speed; Play applies the stored one through the tempo
    // filter. The graph's rate stays 1.0: a rate as well would apply the speed twice.
    m_tempo->SetTempo(100);
    m_seeking->SetRate(1.0);
    // The state is still Closed here, so the amplifier level is set at once instead of being
    // ramped.
    PushEffects(true);
    return S_OK;
}

// The graph's controls, then each filter's, in this order; the first one missing fails.
HRESULT CDSHOWMediaControl::QueryControls() {
    // Each row names the object to ask, the interface wanted and the member that receives it. A
    // null source counts as a missing interface instead of being called.
    const struct {
        IUnknown* from;
        const IID& iid;
        void** to;
    } controls[] = {
        {m_graph, IID_IMediaControl, reinterpret_cast<void**>(&m_control)},
        {m_graph, IID_IMediaEventEx, reinterpret_cast<void**>(&m_events)},
        {m_graph, IID_IMediaSeeking, reinterpret_cast<void**>(&m_seeking)},
        {m_graph, IID_IBasicAudio, reinterpret_cast<void**>(&m_audio)},
        {m_tempoFilter, IID_ITempoPitch, reinterpret_cast<void**>(&m_tempo)},
        {m_effectFilter, IID_IAudioEffect, reinterpret_cast<void**>(&m_effect)},
        {m_equaliserFilter, IID_IVizEqualiser, reinterpret_cast<void**>(&m_equaliser)},
    };
    for (const auto& control : controls) {
        HRESULT hr =
            control.from ? control.from->QueryInterface(control.iid, control.to) : E_NOINTERFACE;
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

bool CDSHOWMediaControl::HoldsVideo() {
    IBaseFilter* renderer = nullptr;
    // The renderer is found by its name in the graph; a successful search adds a reference, which
    // is given back at once since only its presence matters.
    if (FAILED(m_graph->FindFilterByName(u"VIZ Video Renderer", &renderer)) || !renderer)
        return false;
    renderer->Release();
    return true;
}

bool CDSHOWMediaControl::Play() {
    if (!m_control || m_state == MEDIA_CLOSED)
        return false;
    if (m_state == MEDIA_PLAYING)
        return true;
    // On failure the state stays as it was and the sound stays muted until SetVolume, Stop or a
    // new open writes the volume again.
    if (FAILED(m_control->Run())) {
        if (m_audio)
            m_audio->put_Volume(-kFullVolume);
        return false;
    }
    m_state = MEDIA_PLAYING;
    // BuildGraph left the tempo filter at 100, so the stored speed has to be applied after each
    // start.
    SetPlaybackSpeed(m_speed);
    Report(MEDIA_EVENT_STARTED);
    return true;
}

void CDSHOWMediaControl::Pause() {
    // Opened is accepted as well as Playing: NowPlaying::Play pauses a freshly built graph in
    // order to seek before it runs.
    if (!m_control || (m_state != MEDIA_OPENED && m_state != MEDIA_PLAYING))
        return;
    if (FAILED(m_control->Pause()))
        return;
    media::WaitForState(m_control, State_Paused);
    m_state = MEDIA_PAUSED;
    Report(MEDIA_EVENT_PAUSED);
}

// Muted across the stop so the renderer's last buffer does not click. Afterwards the stored
// volume comes back, not full volume, so a mute set through SetVolume survives a stop.
void CDSHOWMediaControl::Stop(bool settle) {
    if (!m_control || !m_audio)
        return;
    m_audio->put_Volume(-kFullVolume);
    m_control->Stop();
    media::WaitForState(m_control, State_Stopped);
    if (settle)
        Sleep(kSettleMs);
    m_audio->put_Volume(m_volume - kFullVolume);
    m_state = MEDIA_STOPPED;
    Report(MEDIA_EVENT_STOPPED);
}

void CDSHOWMediaControl::Seek(int seconds) {
    if (!m_seeking)
        return;
    if (m_fullEffectEngine && m_effect && m_equaliser) {
        NKDbgPrintfW(u"\r\nSX5: SEEK - Call set_InitSonafx()\r\n");
        m_effect->InitSonafx();
    }
    // The target is held within the file: second 95 of an 80-second file becomes 80, or
    // 800,000,000 units. While m_duration is 0 every seek goes to the start.
    LONGLONG position = LONGLONG(std::clamp(seconds, 0, m_duration)) * kUnitsPerSecond;
    m_seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame,
                            nullptr, AM_SEEKING_NoPositioning);
}

// Event notification is switched off first, so the window gets no more messages from a graph being
// taken apart. This does not stop the graph; Shutdown does that before calling here.
void CDSHOWMediaControl::Close() {
    if (m_events)
        m_events->SetNotifyWindow(0, 0, 0);
    media::RemoveAllFilters(m_graph);
    ReleaseAll();
    m_state = MEDIA_CLOSED;
    m_duration = 0;
}

// The graph goes last, once other holders (the streaming threads winding down) let go.
void CDSHOWMediaControl::ReleaseAll() {
    ReleaseAndClear(m_control);
    ReleaseAndClear(m_events);
    ReleaseAndClear(m_seeking);
    ReleaseAndClear(m_tempo);
    ReleaseAndClear(m_tempoFilter);
    ReleaseAndClear(m_effect);
    ReleaseAndClear(m_effectFilter);
    ReleaseAndClear(m_equaliser);
    ReleaseAndClear(m_equaliserFilter);
    ReleaseAndClear(m_audio);
    if (!m_graph)
        return;
    for (int i = 0; i < kGraphReleaseTries; ++i) {
        // AddRef followed by Release leaves the count unchanged but returns it. A result of 1
        // means only this reference is left; otherwise it waits 10 ms and tries again, for at most
        // 21 rounds or about 210 ms, and then releases anyway.
        m_graph->AddRef();
        if (m_graph->Release() <= 1)
            break;
        Sleep(10);
    }
    ReleaseAndClear(m_graph);
}

void CDSHOWMediaControl::Shutdown() {
    Stop(false);
    Sleep(1);
    Close();
}

int CDSHOWMediaControl::SetPlaybackSpeed(int percent) {
    // The clamped value is what gets stored and returned: 30 becomes 50 and 250 becomes 200.
    // Without a graph it is only stored, and Play applies it later.
    percent = std::clamp(percent, kMinSpeed, kMaxSpeed);
    if (m_audio && m_tempo)
        m_tempo->SetTempo(ULONG(percent));
    m_speed = percent;
    return percent;
}

void CDSHOWMediaControl::SetVolume(int volume) {
    m_volume = volume;
    if (m_audio)
        m_audio->put_Volume(volume - kFullVolume);
}

int CDSHOWMediaControl::GetDuration() {
    LONGLONG duration = 0;
    if (!m_seeking || FAILED(m_seeking->GetDuration(&duration)))
        return 0;
    // Part seconds are dropped, so 80.9 s counts as 80. Seek and both position calls use this
    // value as their upper limit.
    m_duration = int(duration / kUnitsPerSecond);
    return m_duration;
}

int CDSHOWMediaControl::GetPosition() {
    LONGLONG position = 0;
    if (!m_seeking || FAILED(m_seeking->GetCurrentPosition(&position)))
        return 0;
    // Rounds to the nearest second, then caps: 12.5 s gives 13, while 80.6 s of a file with
    // duration 80 rounds to 81 and is returned as 80.
    return std::min(int((position + kUnitsPerSecond / 2) / kUnitsPerSecond), m_duration);
}

int CDSHOWMediaControl::GetPositionMs() {
    LONGLONG position = 0;
    if (!m_seeking || FAILED(m_seeking->GetCurrentPosition(&position)))
        return 0;
    return int(std::min<LONGLONG>(position / 10'000, LONGLONG(m_duration) * 1000));
}

int CDSHOWMediaControl::GetEvents(LONG_PTR* param1, LONG_PTR* param2) {
    if (!m_events)
        return kGraphNothing;
    int result = kGraphNothing;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // The zero timeout makes GetEvent fail as soon as the queue is empty, which ends the loop. A
    // completion is remembered while the rest is read, so an abort queued behind it wins; after an
    // abort the remaining events are freed unread.
    while (SUCCEEDED(m_events->GetEvent(&code, &p1, &p2, 0))) {
        m_events->FreeEventParams(code, p1, p2);
        if (code != EC_COMPLETE && code != EC_ERRORABORT)
            continue;
        if (param1)
            *param1 = p1;
        if (param2)
            *param2 = p2;
        if (code == EC_COMPLETE) {
            result = kGraphCompleted;
            continue;
        }
        while (SUCCEEDED(m_events->GetEvent(&code, &p1, &p2, 0)))
            m_events->FreeEventParams(code, p1, p2);
        return kGraphAborted;
    }
    return result;
}

}  // namespace _Audio
