// AudioRenderer: the queue between the streaming thread and the output with what the state
// changes do to it, format changes, volume and balance, and the position in media time.
#include "audio_renderer.h"

#include "dshow/pcm_format.h"

#include <nemar/trace.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <new>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// Half a second of PCM waits in the queue: enough to ride out a slow decode, short enough that
// a seek or a tempo change is heard soon.
constexpr DWORD kQueueMs = 500;
constexpr std::size_t kQueueBytesCap = 48000 * 4 * kQueueMs / 1000;

// Hundredths of a decibel to a linear gain; -10000 and below is silence.
float GainOf(long hundredthsDb) {
    if (hundredthsDb <= -10000)
        return 0.0f;
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

bool IsPlayablePcm(const CMediaType& type, WAVEFORMATEX* format) {
    WAVEFORMATEX wave{};
    if (!ReadPcm16Format(type, &wave) || wave.nSamplesPerSec < 1000)
        return false;
    wave.nBlockAlign = WORD(wave.nChannels * 2);
    wave.nAvgBytesPerSec = wave.nBlockAlign * wave.nSamplesPerSec;
    wave.cbSize = 0;
    *format = wave;
    return true;
}

}  // namespace

CUnknown* CALLBACK AudioRenderer::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<AudioRenderer>(outer, result);
}

AudioRenderer::AudioRenderer(LPUNKNOWN outer, HRESULT* result)
    : RendererFilter(u"Audio Renderer", outer, CLSID_AudioRender, u"Audio Input pin (rendered)",
                     result),
      m_queue(kQueueBytesCap) {}

AudioRenderer::~AudioRenderer() {
    m_output.reset();
    swr_free(&m_converter);
}

STDMETHODIMP AudioRenderer::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IBasicAudio || iid == IID_IDispatch)
        return GetInterface(static_cast<IBasicAudio*>(this), object);
    if (iid == IID_IReferenceClock)
        return GetInterface(static_cast<IReferenceClock*>(this), object);
    if (iid == IID_INemarGraphRenderer)
        return GetInterface(static_cast<INemarGraphRenderer*>(this), object);
    return RendererFilter::NonDelegatingQueryInterface(iid, object);
}

HRESULT AudioRenderer::CheckInput(const CMediaType& type) {
    WAVEFORMATEX format;
    return IsPlayablePcm(type, &format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioRenderer::OnConnected(const CMediaType& type) {
    if (!IsPlayablePcm(type, &m_format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    m_input = m_format;
    swr_free(&m_converter);
    m_output = OpenAudioOutput(m_format, m_queue, m_gains, [this] { RaiseComplete(); });
    return S_OK;
}

void AudioRenderer::OnDisconnected() {
    m_output.reset();
    swr_free(&m_converter);
    m_queue.Reset();
}

void AudioRenderer::OnStopping() {
    // Refuse samples, so a streaming thread waiting for room returns before the stop waits for
    // it.
    m_queue.SetAccepting(false);
    if (m_output)
        m_output->Pause();
}

void AudioRenderer::OnStopped() {
    m_queue.Flush();
}

void AudioRenderer::OnPausing(bool fromStopped) {
    if (fromStopped)
        m_queue.SetAccepting(true);
    if (m_output)
        m_output->Pause();
}

void AudioRenderer::OnRunning(HRESULT runResult) {
    if (SUCCEEDED(runResult) && m_output)
        m_output->Start();
}

HRESULT AudioRenderer::ChangeInputFormat(const AM_MEDIA_TYPE& type) {
    CMediaType changed(type);
    WAVEFORMATEX input;
    if (!IsPlayablePcm(changed, &input))
        return VFW_E_TYPE_NOT_ACCEPTED;
    m_input = input;
    swr_free(&m_converter);
    if (m_input.nChannels == m_format.nChannels &&
        m_input.nSamplesPerSec == m_format.nSamplesPerSec)
        return S_OK;
    // The device keeps its format: the new one is converted to it.
    AVChannelLayout inLayout, outLayout;
    av_channel_layout_default(&inLayout, m_input.nChannels);
    av_channel_layout_default(&outLayout, m_format.nChannels);
    int result = swr_alloc_set_opts2(&m_converter, &outLayout, AV_SAMPLE_FMT_S16,
                                     int(m_format.nSamplesPerSec), &inLayout, AV_SAMPLE_FMT_S16,
                                     int(m_input.nSamplesPerSec), 0, nullptr);
    if (result < 0 || swr_init(m_converter) < 0) {
        swr_free(&m_converter);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT AudioRenderer::Render(IMediaSample* sample) {
    AM_MEDIA_TYPE* change = nullptr;
    if (sample->GetMediaType(&change) == S_OK && change) {
        HRESULT hr = ChangeInputFormat(*change);
        DeleteMediaType(change);
        if (FAILED(hr))
            return hr;
    }
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    long length = sample->GetActualDataLength();
    length -= length % m_input.nBlockAlign;
    if (length <= 0)
        return S_OK;

    LONGLONG frames = length / m_input.nBlockAlign;
    REFERENCE_TIME start = 0, stop = 0;
    LONGLONG mediaStart, mediaStop;
    if (sample->GetTime(&start, &stop) == S_OK) {
        LONGLONG segmentStart = SegmentStart();
        mediaStart = segmentStart + start;
        mediaStop = segmentStart + stop;
    } else {
        mediaStart = m_nextStart;
        mediaStop = mediaStart + frames * 10000000 / m_input.nSamplesPerSec;
    }
    m_nextStart = mediaStop;

    const BYTE* play = data;
    std::size_t bytes = std::size_t(length);
    if (m_converter) {
        int capacity = swr_get_out_samples(m_converter, int(frames));
        m_converted.resize(std::size_t(capacity) * m_format.nBlockAlign);
        uint8_t* out[1] = {m_converted.data()};
        const uint8_t* in[1] = {data};
        int got = swr_convert(m_converter, out, capacity, in, int(frames));
        if (got <= 0)
            return S_OK;
        play = m_converted.data();
        bytes = std::size_t(got) * m_format.nBlockAlign;
    }
    m_queue.Write(play, bytes, mediaStart, mediaStop);  // false: flushed or stopped meanwhile
    return S_OK;
}

// EC_COMPLETE follows once the output has played the end out.
HRESULT AudioRenderer::OnEndOfStream() {
    m_queue.SetEndOfStream();
    return S_OK;
}

void AudioRenderer::OnBeginFlush() {
    m_queue.SetAccepting(false);
}

void AudioRenderer::OnEndFlush() {
    m_queue.Flush();
    m_queue.SetAccepting(true);
}

// A new segment follows a seek or a start, with nothing queued: what was heard before belongs
// to another place, so there is no position until its own audio comes.
void AudioRenderer::OnNewSegment(REFERENCE_TIME start) {
    m_nextStart = start;
    m_queue.Reset();
}

STDMETHODIMP AudioRenderer::GetPosition(LONGLONG* positionHns) noexcept {
    if (!positionHns)
        return E_POINTER;
    std::optional<LONGLONG> position = m_queue.Position();
    if (!position) {
        *positionHns = SegmentStart();
        return S_FALSE;
    }
    *positionHns = *position;
    return S_OK;
}

void AudioRenderer::UpdateGains() {
    float volume = GainOf(m_volume);
    float left = volume * (m_balance > 0 ? GainOf(-m_balance) : 1.0f);
    float right = volume * (m_balance < 0 ? GainOf(m_balance) : 1.0f);
    m_gains.left = left;
    m_gains.right = right;
}

STDMETHODIMP AudioRenderer::put_Volume(long volume) noexcept {
    if (volume < -10000 || volume > 0)
        return E_INVALIDARG;
    m_volume = volume;
    UpdateGains();
    return S_OK;
}

STDMETHODIMP AudioRenderer::get_Volume(long* volume) noexcept {
    if (!volume)
        return E_POINTER;
    *volume = m_volume;
    return S_OK;
}

STDMETHODIMP AudioRenderer::put_Balance(long balance) noexcept {
    if (balance < -10000 || balance > 10000)
        return E_INVALIDARG;
    m_balance = balance;
    UpdateGains();
    return S_OK;
}

STDMETHODIMP AudioRenderer::get_Balance(long* balance) noexcept {
    if (!balance)
        return E_POINTER;
    *balance = m_balance;
    return S_OK;
}

}  // namespace nemar::dshow
