// AudioDecoder: compressed packets in, 16-bit PCM out. Output times continue from one frame to
// the next (a frame's own time is used when it has one); PCM before the segment start (what a
// seek to a key frame decodes first) is dropped, so playback starts exactly at the position.
#include "audio_decoder.h"

#include "stream_types.h"

#include <nemar/trace.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <new>

// Turns decoded audio frames into timed PCM samples for the downstream pin. Setting the input type
// opens the codec and fixes m_output, which then governs the offered type, the buffer size, the
// resampler's target and the byte and time arithmetic. DeliverFrame converts each frame into
// m_converted and hands it to DeliverPcm, which cuts it into buffers and stamps them. m_nextHns
// carries the output time from block to block, while m_discontinuity lets a frame's own time
// replace it. OnDrained sends the resampler's tail; OnFlushed discards it.
NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// {5E0B8A31-7C41-4D2E-9B6A-3F1C2D4E5A01}
DEFINE_GUID(CLSID_NemarAudioDecoder, 0x5E0B8A31, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);

constexpr DWORD kMaxOutputRate = 48000;
constexpr DWORD kFallbackRate = 44100;   // when the container does not say
constexpr long kFramesPerBuffer = 8192;  // about 0.19 s at 44.1 kHz per output sample
constexpr long kOutputBuffers = 4;

CMediaType OutputType(const WAVEFORMATEX& format) {
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));
    type.SetSampleSize(format.nBlockAlign);
    return type;
}

}  // namespace

AudioDecoder* AudioDecoder::Create() {
    auto* decoder = new (std::nothrow) AudioDecoder();
    if (decoder)
        decoder->NonDelegatingAddRef();
    return decoder;
}

AudioDecoder::AudioDecoder() : CodecFilter(u"Audio Decoder", CLSID_NemarAudioDecoder, 2) {}

AudioDecoder::~AudioDecoder() {
    CloseCodec();
}

HRESULT AudioDecoder::CheckInputType(const CMediaType* type) {
    // Only types carrying StreamParameters will do, because the codec id, channel count and rate
    // are read from them.
    StreamParameters* parameters = ParametersOf(*type);
    if (*type->Type() != MEDIATYPE_Audio || !parameters)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (!avcodec_find_decoder(parameters->Parameters()->codec_id))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// The input type is not consulted: m_output was already derived from it when the input type was
// set, and the output has to match that.
HRESULT AudioDecoder::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (*out->Type() != MEDIATYPE_Audio || *out->Subtype() != MEDIASUBTYPE_PCM ||
        *out->FormatType() != FORMAT_WaveFormatEx || out->FormatLength() < sizeof(WAVEFORMATEX))
        return VFW_E_TYPE_NOT_ACCEPTED;
    WAVEFORMATEX offered;
    // The length check above must come first, as this copies a whole WAVEFORMATEX out of the
    // format block.
    std::memcpy(&offered, out->Format(), sizeof(offered));
    return offered.nChannels == m_output.nChannels &&
                   offered.nSamplesPerSec == m_output.nSamplesPerSec && offered.wBitsPerSample == 16
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioDecoder::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return type->Set(OutputType(m_output));
}

HRESULT AudioDecoder::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    properties->cBuffers = std::max(properties->cBuffers, kOutputBuffers);
    // Raises a smaller request and keeps a larger one; for stereo the minimum is 8192 * 4 = 32768
    // bytes.
    properties->cbBuffer = std::max(properties->cbBuffer, kFramesPerBuffer * m_output.nBlockAlign);
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(properties, &actual);
    if (FAILED(hr))
        return hr;
    // One whole frame is enough because DeliverPcm splits its data. With less, its room would be 0
    // and its loop would never advance.
    return actual.cbBuffer >= m_output.nBlockAlign ? S_OK : E_FAIL;
}

HRESULT AudioDecoder::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    return direction == PINDIR_INPUT ? OpenCodec(*type) : S_OK;
}

// Disconnecting the output leaves the codec open, since m_output depends on the input alone.
HRESULT AudioDecoder::BreakConnect(PIN_DIRECTION direction) {
    if (direction == PINDIR_INPUT)
        CloseCodec();
    return S_OK;
}

HRESULT AudioDecoder::OpenCodec(const AM_MEDIA_TYPE& type) {
    CloseCodec();
    HRESULT hr = OpenDecoder(type);
    if (FAILED(hr))
        return hr;
    // Not checked for null: the type must have passed CheckInputType.
    StreamParameters* parameters = ParametersOf(type);
    int channels = parameters->Parameters()->ch_layout.nb_channels;
    int rate = parameters->Parameters()->sample_rate;
    m_output = {};
    m_output.wFormatTag = WAVE_FORMAT_PCM;
    m_output.nChannels = channels == 1 ? 1 : 2;
    // 22050 stays, 96000 becomes 48000, and 0 becomes 44100. The sign is tested before the cast,
    // which would turn a negative rate into a huge one.
    m_output.nSamplesPerSec =
        rate <= 0 ? kFallbackRate : std::min<DWORD>(DWORD(rate), kMaxOutputRate);
    m_output.wBitsPerSample = 16;
    m_output.nBlockAlign = WORD(m_output.nChannels * 2);
    m_output.nAvgBytesPerSec = m_output.nBlockAlign * m_output.nSamplesPerSec;
    return S_OK;
}

void AudioDecoder::CloseCodec() {
    CloseDecoder();
    // swr_free accepts a null context and nulls the pointer, so closing twice does no harm.
    swr_free(&m_resampler);
    m_resamplerFormat = -1;
}

bool AudioDecoder::EnsureResampler(const AVFrame* frame) {
    if (m_resampler && frame->format == m_resamplerFormat &&
        frame->sample_rate == m_resamplerRate &&
        frame->ch_layout.nb_channels == m_resamplerChannels)
        return true;
    swr_free(&m_resampler);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, m_output.nChannels);
    AVChannelLayout inLayout;
    // An unspecified order gives a channel count without speaker positions, so the default layout
    // for that count is used, with at least one channel.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, std::max(frame->ch_layout.nb_channels, 1));
    else
        av_channel_layout_copy(&inLayout, &frame->ch_layout);
    int result = swr_alloc_set_opts2(&m_resampler, &outLayout, AV_SAMPLE_FMT_S16,
                                     int(m_output.nSamplesPerSec), &inLayout,
                                     AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (result < 0 || swr_init(m_resampler) < 0) {
        swr_free(&m_resampler);
        return false;
    }
    // Stores the frame's own values, not the adjusted layout, because the next frame is compared
    // with these.
    m_resamplerFormat = frame->format;
    m_resamplerRate = frame->sample_rate;
    m_resamplerChannels = frame->ch_layout.nb_channels;
    return true;
}

HRESULT AudioDecoder::DeliverFrame(const AVFrame* frame) {
    if (!EnsureResampler(frame))
        return S_OK;  // an odd frame shape: skipped
    // The resampler's delay is subtracted because samples it still holds come out first: with
    // 20000 units held, a frame at 1000000 starts at 980000. m_discontinuity clears only when a
    // buffer goes out, so frames dropped whole leave the next one to use its own time.
    if (frame->pts != AV_NOPTS_VALUE && m_discontinuity) {
        // Output times follow the frames' own once after each start or seek; then they run on,
        // so no gap or overlap comes from rounding.
        m_nextHns = frame->pts - swr_get_delay(m_resampler, 10000000);
    }
    // An upper bound that includes samples held from earlier calls; swr_convert returns the real
    // count.
    int outCapacity = swr_get_out_samples(m_resampler, frame->nb_samples);
    if (outCapacity <= 0)
        return S_OK;
    m_converted.resize(std::size_t(outCapacity) * m_output.nBlockAlign);
    uint8_t* out[1] = {m_converted.data()};
    int frames = swr_convert(m_resampler, out, outCapacity,
                             const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (frames <= 0)
        return S_OK;
    return DeliverPcm(m_converted.data(), frames, m_nextHns);
}

// Delivers PCM in buffers of the agreed size, dropping what lies before the segment start.
HRESULT AudioDecoder::DeliverPcm(const BYTE* data, long frames, REFERENCE_TIME startHns) {
    const long long rate = m_output.nSamplesPerSec;
    // Advanced over the whole block before anything is dropped or delivered, so skipped PCM still
    // counts: 1024 frames at 48000 Hz add 213333.
    m_nextHns = startHns + frames * 10000000LL / rate;
    if (startHns < 0) {
        // Rounds up so that no kept frame starts before zero: -1000 at 48000 Hz skips 5 frames and
        // moves the start to 41. A block wholly before zero leaves no frames, and the loop does
        // not run.
        long skip = long(std::min<long long>(frames, (-startHns * rate + 9999999) / 10000000));
        data += std::size_t(skip) * m_output.nBlockAlign;
        frames -= skip;
        startHns += skip * 10000000LL / rate;
    }
    long frameIndex = 0;
    while (frameIndex < frames) {
        IMediaSample* out = nullptr;
        HRESULT hr = m_pOutput->GetDeliveryBuffer(&out, nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        long room = out->GetSize() / m_output.nBlockAlign;
        // With room for 8192 frames, a block of 20000 goes out as 8192, 8192 and 3616.
        long count = std::min(room, frames - frameIndex);
        BYTE* buffer = nullptr;
        out->GetPointer(&buffer);
        std::memcpy(buffer, data + std::size_t(frameIndex) * m_output.nBlockAlign,
                    std::size_t(count) * m_output.nBlockAlign);
        out->SetActualDataLength(count * m_output.nBlockAlign);
        // Both times are computed from the block's start, so one buffer's end equals the next
        // one's begin and rounding does not build up.
        REFERENCE_TIME begin = startHns + frameIndex * 10000000LL / rate;
        REFERENCE_TIME end = startHns + (frameIndex + count) * 10000000LL / rate;
        out->SetTime(&begin, &end);
        out->SetSyncPoint(TRUE);
        out->SetDiscontinuity(m_discontinuity);
        m_discontinuity = false;
        hr = m_pOutput->Deliver(out);
        out->Release();
        // Anything but S_OK stops the block, including S_FALSE, the success code by which
        // downstream declines more data.
        if (hr != S_OK)
            return hr;
        frameIndex += count;
    }
    return S_OK;
}

void AudioDecoder::OnDrained() {
    if (!m_resampler)
        return;
    int outCapacity = swr_get_out_samples(m_resampler, 0);
    if (outCapacity <= 0)
        return;
    m_converted.resize(std::size_t(outCapacity) * m_output.nBlockAlign);
    uint8_t* out[1] = {m_converted.data()};
    // Null input makes the resampler give up its tail, which is timed to follow the last block.
    int frames = swr_convert(m_resampler, out, outCapacity, nullptr, 0);
    if (frames > 0)
        DeliverPcm(m_converted.data(), frames, m_nextHns);
}

void AudioDecoder::OnFlushed() {
    // Samples held from before the flush must not sound at the new position; the next frame builds
    // a new resampler.
    swr_free(&m_resampler);
    m_resamplerFormat = -1;
}

}  // namespace nemar::dshow
