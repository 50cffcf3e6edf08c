// Positions of the graph in media time (100-ns units), through IMediaSeeking and, in seconds,
// IMediaPosition. While the graph is stopped a new position is kept for the next start; while
// it plays or pauses the sources move at once (flushing what is on the way). The current
// position is what the renderers are playing out.
#include "filter_graph.h"

#include "graph_internal.h"

#include <nemar/tempo_pitch.h>
#include <nemar/trace.h>

#include <algorithm>
#include <optional>
#include <climits>
#include <cmath>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

constexpr DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos |
                                AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
constexpr double kHnsPerSecond = 10000000.0;

}  // namespace

LONGLONG FilterGraph::DurationLocked() {
    LONGLONG duration = 0;
    for (INemarGraphSource* source : FiltersWith<INemarGraphSource>(IID_INemarGraphSource)) {
        LONGLONG one = 0;
        if (SUCCEEDED(source->GetDuration(&one)))
            duration = std::max(duration, one);
        source->Release();
    }
    return duration;
}

// What is heard comes first: the audio renderer's position, else (a file without sound, or
// audio not yet come after a seek) the picture shown last, else where the run started.
LONGLONG FilterGraph::CurrentPositionLocked() {
    if (m_state == State_Stopped)
        return m_startPosition;
    std::optional<LONGLONG> heard, shown;
    for (INemarGraphRenderer* renderer :
         FiltersWith<INemarGraphRenderer>(IID_INemarGraphRenderer)) {
        LONGLONG one = 0;
        if (renderer->GetPosition(&one) == S_OK) {
            IBasicAudio* audio = nullptr;
            const bool isAudio =
                SUCCEEDED(renderer->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&audio)));
            if (audio)
                audio->Release();
            std::optional<LONGLONG>& slot = isAudio ? heard : shown;
            if (!slot)
                slot = one;
        }
        renderer->Release();
    }
    const LONGLONG position = heard ? *heard : shown ? *shown : m_startPosition;
    LONGLONG duration = DurationLocked();
    return std::clamp<LONGLONG>(position, 0, duration > 0 ? duration : LLONG_MAX);
}

STDMETHODIMP FilterGraph::GetCapabilities(DWORD* capabilities) noexcept {
    if (!capabilities)
        return E_POINTER;
    *capabilities = kCapabilities;
    return S_OK;
}

STDMETHODIMP FilterGraph::CheckCapabilities(DWORD* capabilities) noexcept {
    if (!capabilities)
        return E_POINTER;
    DWORD asked = *capabilities;
    *capabilities &= kCapabilities;
    if (*capabilities == asked)
        return S_OK;
    return *capabilities ? S_FALSE : E_FAIL;
}

STDMETHODIMP FilterGraph::IsFormatSupported(const GUID* format) noexcept {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP FilterGraph::QueryPreferredFormat(GUID* format) noexcept {
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetTimeFormat(GUID* format) noexcept {
    return QueryPreferredFormat(format);
}

STDMETHODIMP FilterGraph::IsUsingTimeFormat(const GUID* format) noexcept {
    return IsFormatSupported(format);
}

STDMETHODIMP FilterGraph::SetTimeFormat(const GUID* format) noexcept {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP FilterGraph::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat,
                                            LONGLONG source, const GUID* sourceFormat) noexcept {
    if (!target)
        return E_POINTER;
    bool mediaTimes = (!targetFormat || *targetFormat == TIME_FORMAT_MEDIA_TIME) &&
                      (!sourceFormat || *sourceFormat == TIME_FORMAT_MEDIA_TIME);
    if (!mediaTimes)
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetDuration(LONGLONG* duration) noexcept {
    if (!duration)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    *duration = DurationLocked();
    return S_OK;
}

STDMETHODIMP FilterGraph::GetStopPosition(LONGLONG* stop) noexcept {
    if (!stop)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    *stop = m_stopPosition < 0 ? DurationLocked() : m_stopPosition;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetCurrentPosition(LONGLONG* current) noexcept {
    if (!current)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    *current = CurrentPositionLocked();
    return S_OK;
}

STDMETHODIMP FilterGraph::GetPositions(LONGLONG* current, LONGLONG* stop) noexcept {
    if (current) {
        HRESULT hr = GetCurrentPosition(current);
        if (FAILED(hr))
            return hr;
    }
    return stop ? GetStopPosition(stop) : S_OK;
}

STDMETHODIMP FilterGraph::GetAvailable(LONGLONG* earliest, LONGLONG* latest) noexcept {
    CAutoLock lock(&m_graphLock);
    if (earliest)
        *earliest = 0;
    if (latest)
        *latest = DurationLocked();
    return S_OK;
}

// Absolute or relative current and stop positions, clamped to the file; SeekToKeyFrame is
// accepted and the position is still exact (the decoders drop what lies before it).
STDMETHODIMP FilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                       DWORD stopFlags) noexcept {
    DWORD currentHow = currentFlags & AM_SEEKING_PositioningBitsMask;
    DWORD stopHow = stopFlags & AM_SEEKING_PositioningBitsMask;
    if ((currentHow && !current) || (stopHow && !stop))
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    LONGLONG duration = DurationLocked();
    LONGLONG now = CurrentPositionLocked();
    LONGLONG newCurrent = now;
    if (currentHow == AM_SEEKING_AbsolutePositioning)
        newCurrent = *current;
    else if (currentHow == AM_SEEKING_RelativePositioning ||
             currentHow == AM_SEEKING_IncrementalPositioning)
        newCurrent = now + *current;
    newCurrent = std::clamp<LONGLONG>(newCurrent, 0, duration > 0 ? duration : LLONG_MAX);

    LONGLONG oldStop = m_stopPosition < 0 ? duration : m_stopPosition;
    if (stopHow == AM_SEEKING_AbsolutePositioning)
        m_stopPosition = std::max<LONGLONG>(*stop, 0);
    else if (stopHow == AM_SEEKING_RelativePositioning)
        m_stopPosition = std::max<LONGLONG>(now + *stop, 0);
    else if (stopHow == AM_SEEKING_IncrementalPositioning)
        m_stopPosition = std::max<LONGLONG>(oldStop + *stop, 0);

    if (currentHow || stopHow) {
        m_startPosition = newCurrent;
        if (m_state != State_Stopped)
            MoveSourcesLocked(newCurrent);
    }
    if ((currentFlags & AM_SEEKING_ReturnTime) && current)
        *current = newCurrent;
    if ((stopFlags & AM_SEEKING_ReturnTime) && stop)
        *stop = m_stopPosition < 0 ? duration : m_stopPosition;
    return S_OK;
}

void FilterGraph::MoveSourcesLocked(LONGLONG position) {
    ResetCompletion(CountRenderers());
    LONGLONG stopAt = m_stopPosition < 0 ? LLONG_MAX : m_stopPosition;
    for (INemarGraphSource* source : FiltersWith<INemarGraphSource>(IID_INemarGraphSource)) {
        source->SetPositions(position, stopAt);
        source->Release();
    }
}

// A graph with the tempo filter changes speed there, and the graph's rate is only kept.
void FilterGraph::PassRateToSourcesLocked() {
    std::vector<IUnknown*> tempo = FiltersWith<IUnknown>(IID_ITempoPitch);
    for (IUnknown* filter : tempo)
        filter->Release();
    double rate = tempo.empty() ? m_rate : 1.0;
    for (INemarGraphSource* source : FiltersWith<INemarGraphSource>(IID_INemarGraphSource)) {
        source->SetRate(rate);
        source->Release();
    }
}

// Without a tempo filter the rate paces the renderers: video shows that much faster or slower,
// and audio plays at its own pace (a graph with audio follows the audio, so only video-only
// graphs change speed). A paced graph starts a new segment at once at the current position.
// The rate already in force changes nothing: a new segment would show its first picture again,
// and a player that applies its speed on each first picture would never get past it.
STDMETHODIMP FilterGraph::SetRate(double rate) noexcept {
    if (!(rate > 0.0))
        return E_INVALIDARG;
    CAutoLock lock(&m_graphLock);
    if (rate == m_rate)
        return S_OK;
    m_rate = rate;
    PassRateToSourcesLocked();
    if (m_state != State_Stopped) {
        m_startPosition = CurrentPositionLocked();
        MoveSourcesLocked(m_startPosition);
    }
    return S_OK;
}

STDMETHODIMP FilterGraph::GetRate(double* rate) noexcept {
    if (!rate)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    *rate = m_rate;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetPreroll(LONGLONG* preroll) noexcept {
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

STDMETHODIMP FilterGraph::get_Duration(REFTIME* length) noexcept {
    LONGLONG duration = 0;
    if (!length)
        return E_POINTER;
    GetDuration(&duration);
    *length = double(duration) / kHnsPerSecond;
    return S_OK;
}

STDMETHODIMP FilterGraph::put_CurrentPosition(REFTIME time) noexcept {
    LONGLONG position = LONGLONG(std::llround(time * kHnsPerSecond));
    return SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                        AM_SEEKING_NoPositioning);
}

STDMETHODIMP FilterGraph::get_CurrentPosition(REFTIME* time) noexcept {
    LONGLONG position = 0;
    if (!time)
        return E_POINTER;
    GetCurrentPosition(&position);
    *time = double(position) / kHnsPerSecond;
    return S_OK;
}

STDMETHODIMP FilterGraph::get_StopTime(REFTIME* time) noexcept {
    LONGLONG stop = 0;
    if (!time)
        return E_POINTER;
    GetStopPosition(&stop);
    *time = double(stop) / kHnsPerSecond;
    return S_OK;
}

STDMETHODIMP FilterGraph::put_StopTime(REFTIME time) noexcept {
    LONGLONG stop = LONGLONG(std::llround(time * kHnsPerSecond));
    return SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

STDMETHODIMP FilterGraph::get_PrerollTime(REFTIME* time) noexcept {
    if (!time)
        return E_POINTER;
    *time = 0;
    return S_OK;
}

STDMETHODIMP FilterGraph::put_PrerollTime(REFTIME) noexcept {
    return S_OK;
}

STDMETHODIMP FilterGraph::put_Rate(double rate) noexcept {
    return SetRate(rate);
}

STDMETHODIMP FilterGraph::get_Rate(double* rate) noexcept {
    return GetRate(rate);
}

STDMETHODIMP FilterGraph::CanSeekForward(LONG* canSeek) noexcept {
    if (!canSeek)
        return E_POINTER;
    *canSeek = OATRUE;
    return S_OK;
}

STDMETHODIMP FilterGraph::CanSeekBackward(LONG* canSeek) noexcept {
    return CanSeekForward(canSeek);
}

}  // namespace nemar::dshow
