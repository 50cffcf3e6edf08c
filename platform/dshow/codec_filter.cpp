// CodecFilter: packets in, decoded frames to the derived decoder.
#include "codec_filter.h"

#include "graph_internal.h"
#include "stream_types.h"

#include <nemar/trace.h>
#include <nemar/viz_video.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <utility>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

constexpr AVRational kHnsBase = {1, 10000000};

// Packets failed in a row, with no frame between, after which a stream that decoded before
// counts as given up: two seconds of 25-frame video, about a second of compressed audio.
constexpr int kGiveUpRun = 50;

}  // namespace

CodecFilter::CodecFilter(LPCWSTR name, REFCLSID clsid, LONG_PTR firstDataKind)
    : CTransformFilter(name, nullptr, clsid), m_firstDataKind(firstDataKind) {}

CodecFilter::~CodecFilter() {
    CloseDecoder();
}

HRESULT CodecFilter::OpenDecoder(const AM_MEDIA_TYPE& type) {
    CloseDecoder();
    StreamParameters* parameters = ParametersOf(type);
    if (!parameters)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const AVCodec* codec = avcodec_find_decoder(parameters->Parameters()->codec_id);
    m_codec = codec ? avcodec_alloc_context3(codec) : nullptr;
    m_frame = av_frame_alloc();
    if (!m_codec || !m_frame) {
        CloseDecoder();
        return codec ? E_OUTOFMEMORY : VFW_E_TYPE_NOT_ACCEPTED;
    }
    if (avcodec_parameters_to_context(m_codec, parameters->Parameters()) < 0 ||
        avcodec_open2(m_codec, codec, nullptr) < 0) {
        CloseDecoder();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Packets carry segment times in 100-ns units, and so do the frames.
    m_codec->pkt_timebase = kHnsBase;
    return S_OK;
}

void CodecFilter::CloseDecoder() {
    avcodec_free_context(&m_codec);
    av_frame_free(&m_frame);
}

HRESULT CodecFilter::Receive(IMediaSample* sample) {
    if (!m_codec)
        return VFW_E_NOT_CONNECTED;
    // The source switched to another stream of the file (another audio track): the decoder
    // starts over on its parameters; what it hands on keeps the connected output type.
    AM_MEDIA_TYPE* switched = nullptr;
    if (sample->GetMediaType(&switched) == S_OK && switched) {
        HRESULT hr = OpenDecoder(*switched);
        DeleteMediaType(switched);
        if (FAILED(hr))
            return hr;
    }
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    long length = sample->GetActualDataLength();
    AVPacket* packet = av_packet_alloc();
    if (!packet || length < 0 || av_new_packet(packet, int(length)) < 0) {
        av_packet_free(&packet);
        return E_OUTOFMEMORY;
    }
    std::memcpy(packet->data, data, std::size_t(length));
    REFERENCE_TIME start = 0, stop = 0;
    if (sample->GetTime(&start, &stop) == S_OK) {
        packet->pts = start;
        packet->duration = stop - start;
    }
    if (sample->IsSyncPoint() == S_OK)
        packet->flags |= AV_PKT_FLAG_KEY;
    if (sample->IsDiscontinuity() == S_OK)
        m_discontinuity = true;
    int sent = avcodec_send_packet(m_codec, packet);
    av_packet_free(&packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        NEMAR_WARN("packet refused by the decoder (%d)", sent);
        CheckFirstData(false);
        CountFailure(sent);
        return S_OK;
    }
    CheckFirstData(true);
    return DrainFrames();
}

// The first packet of a start or seek tells whether the stream decodes at all.
void CodecFilter::CheckFirstData(bool decoded) {
    if (!std::exchange(m_awaitingFirstData, false) || decoded)
        return;
    NotifyEvent(EC_NEMAR_NOTICE_FIRST_DATA_FAIL, m_firstDataKind, 0);
}

// Only a stream that decoded since the start or seek gives up here; one that never did is the
// first-data notice's.
void CodecFilter::CountFailure(int error) {
    if (!m_decodedSinceStart || ++m_failedRun < kGiveUpRun ||
        std::exchange(m_decodingErrorTold, true))
        return;
    NEMAR_WARN("decoding gave up after %d failed packets (%d)", m_failedRun, error);
    NotifyEvent(EC_VIZ_DECODE_ERROR, LONG_PTR(error), 0);
}

void CodecFilter::NotifySampleFailure(HRESULT hr) {
    if (m_State == State_Stopped || m_pInput->IsFlushing() || DownstreamStopped() ||
        std::exchange(m_sampleFailureTold, true))
        return;
    NEMAR_WARN("no output sample (0x%08x)", unsigned(hr));
    NotifyEvent(EC_VIZ_SAMPLE_FAIL, LONG_PTR(hr), 0);
}

// The graph stops its renderers first, and a renderer counts as stopped from the start of its
// Stop, before it decommits the buffers this filter delivers in.
bool CodecFilter::DownstreamStopped() {
    IPin* downstream = m_pOutput ? m_pOutput->GetConnected() : nullptr;
    PIN_INFO info{};
    if (!downstream || FAILED(downstream->QueryPinInfo(&info)) || !info.pFilter)
        return true;
    FILTER_STATE state = State_Stopped;
    info.pFilter->GetState(0, &state);
    info.pFilter->Release();
    return state == State_Stopped;
}

HRESULT CodecFilter::DrainFrames() {
    for (;;) {
        int got = avcodec_receive_frame(m_codec, m_frame);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return S_OK;
        if (got < 0) {
            NEMAR_WARN("decoding failed (%d)", got);
            CountFailure(got);
            return S_OK;
        }
        m_failedRun = 0;
        m_decodedSinceStart = true;
        HRESULT hr = DeliverFrame(m_frame);
        av_frame_unref(m_frame);
        if (hr != S_OK)
            return hr;
    }
}

HRESULT CodecFilter::EndOfStream() {
    if (m_codec) {
        avcodec_send_packet(m_codec, nullptr);
        DrainFrames();
        OnDrained();
        avcodec_flush_buffers(m_codec);  // ready for a new start after a seek
    }
    return CTransformFilter::EndOfStream();
}

HRESULT CodecFilter::EndFlush() {
    if (m_codec)
        avcodec_flush_buffers(m_codec);
    OnFlushed();
    m_discontinuity = true;
    m_awaitingFirstData = true;
    m_sampleFailureTold = false;
    m_decodingErrorTold = false;
    m_decodedSinceStart = false;
    m_failedRun = 0;
    return CTransformFilter::EndFlush();
}

HRESULT CodecFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    m_nextHns = 0;
    m_discontinuity = true;
    m_awaitingFirstData = true;
    m_sampleFailureTold = false;
    m_decodingErrorTold = false;
    m_decodedSinceStart = false;
    m_failedRun = 0;
    return CTransformFilter::NewSegment(start, stop, rate);
}

}  // namespace nemar::dshow
