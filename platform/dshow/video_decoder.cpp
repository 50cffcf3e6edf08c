// VideoDecoder: compressed packets in, RGB32 pictures out, one output sample each.
#include "video_decoder.h"

#include "stream_types.h"

#include <nemar/trace.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <new>

// Turns each decoded frame into one RGB32 sample, scaled to the size held in m_output. Connecting
// the input opens the codec and fills m_output, which then decides the type offered, the types
// accepted and the buffer size. While streaming, DeliverFrame works out the time, lets the output
// follow a new picture size, and only then scales into a buffer and sends it on. That order
// matters, because following a size can change m_output and remake the allocator's buffers.
NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// {5E0B8A32-7C41-4D2E-9B6A-3F1C2D4E5A01}
DEFINE_GUID(CLSID_NemarVideoDecoder, 0x5E0B8A32, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);

// Pictures above this are refused: a 32-bit 4096x2304 picture is already 36 MiB.
constexpr int kMaxSide = 4096;
// A minimum: a larger count already asked for is kept.
constexpr long kOutputBuffers = 3;

// The connection offer, the question to the renderer and the type attached to a sample are all
// built here, so they cannot differ in form.
CMediaType OutputType(const VIDEOINFOHEADER& info) {
    CMediaType type(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_RGB32);
    type.SetFormatType(&FORMAT_VideoInfo);
    type.SetFormat(reinterpret_cast<const BYTE*>(&info), sizeof(info));
    type.SetSampleSize(info.bmiHeader.biSizeImage);
    return type;
}

}  // namespace

VideoDecoder* VideoDecoder::Create() {
    auto* decoder = new (std::nothrow) VideoDecoder();
    // The base class starts the count at zero, so this gives the caller its one reference.
    if (decoder)
        decoder->NonDelegatingAddRef();
    return decoder;
}

VideoDecoder::VideoDecoder() : CodecFilter(u"Video Decoder", CLSID_NemarVideoDecoder, 1) {}

VideoDecoder::~VideoDecoder() {
    CloseCodec();
}

HRESULT VideoDecoder::CheckInputType(const CMediaType* type) {
    // A type without stream parameters gives nothing to open a decoder with, so it is refused.
    StreamParameters* parameters = ParametersOf(*type);
    if (*type->Type() != MEDIATYPE_Video || !parameters)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const AVCodecParameters* codec = parameters->Parameters();
    if (codec->width <= 0 || codec->height <= 0 || codec->width > kMaxSide ||
        codec->height > kMaxSide || !avcodec_find_decoder(codec->codec_id))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT VideoDecoder::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (*out->Type() != MEDIATYPE_Video || *out->Subtype() != MEDIASUBTYPE_RGB32 ||
        *out->FormatType() != FORMAT_VideoInfo || out->FormatLength() < sizeof(VIDEOINFOHEADER))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Copied out, as the format block is plain bytes. Heights are compared with their sign: for a
    // 640x480 stream biHeight is -480, and an offer of +480, bottom-up, is refused.
    VIDEOINFOHEADER offered;
    std::memcpy(&offered, out->Format(), sizeof(offered));
    return offered.bmiHeader.biWidth == m_output.bmiHeader.biWidth &&
                   offered.bmiHeader.biHeight == m_output.bmiHeader.biHeight
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT VideoDecoder::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    // One type is offered, and the end of the list is a success code, not an error.
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return type->Set(OutputType(m_output));
}

HRESULT VideoDecoder::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    properties->cBuffers = std::max(properties->cBuffers, kOutputBuffers);
    properties->cbBuffer = std::max<long>(properties->cbBuffer, m_output.bmiHeader.biSizeImage);
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(properties, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may grant less than it was asked for, and a smaller buffer would be overrun by
    // the scaler.
    return actual.cbBuffer >= long(m_output.bmiHeader.biSizeImage) ? S_OK : E_FAIL;
}

HRESULT VideoDecoder::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    return direction == PINDIR_INPUT ? OpenCodec(*type) : S_OK;
}

HRESULT VideoDecoder::BreakConnect(PIN_DIRECTION direction) {
    // Disconnecting the output alone keeps the codec open, since it depends on the input type
    // only.
    if (direction == PINDIR_INPUT)
        CloseCodec();
    return S_OK;
}

HRESULT VideoDecoder::OpenCodec(const AM_MEDIA_TYPE& type) {
    CloseCodec();
    HRESULT hr = OpenDecoder(type);
    if (FAILED(hr))
        return hr;
    StreamParameters* parameters = ParametersOf(type);

    AVRational rate = parameters->FrameRate();
    // Worked in 64 bits, as the product does not fit in 32. A rate of 30000/1001 gives 333666
    // units of 100 ns, rounded down.
    m_frameHns =
        rate.num > 0 && rate.den > 0 ? REFERENCE_TIME(10000000LL * rate.den / rate.num) : 400000;
    m_output = {};
    // The field has 32 bits, so a higher bit rate is capped instead of wrapping.
    m_output.dwBitRate = DWORD(std::min<int64_t>(parameters->Parameters()->bit_rate, 0xFFFFFFFF));
    m_output.AvgTimePerFrame = m_frameHns;
    SetOutputSize(parameters->Parameters()->width, parameters->Parameters()->height);
    m_typeChanged = false;
    return S_OK;
}

// Touches only the fields that depend on the size, so the bit rate and frame time survive a change
// mid-stream. 640x480 gives 640 * 480 * 4 = 1228800 bytes.
void VideoDecoder::SetOutputSize(int width, int height) {
    m_output.rcSource = {0, 0, width, height};
    m_output.rcTarget = m_output.rcSource;
    BITMAPINFOHEADER& header = m_output.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = -height;  // top-down
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(width) * DWORD(height) * 4;
}

// A picture of another size than the output's: the output changes to it when the renderer
// takes that size, else pictures go on being scaled to the size agreed. Only a failure to make
// buffers for the new size is returned.
HRESULT VideoDecoder::FollowPictureSize(int width, int height) {
    if (width == m_output.bmiHeader.biWidth && height == -m_output.bmiHeader.biHeight)
        return S_OK;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return S_OK;
    // Kept so that a refusal or a failed allocation can put the old size back.
    VIDEOINFOHEADER agreed = m_output;
    SetOutputSize(width, height);
    CMediaType type = OutputType(m_output);
    IPin* downstream = m_pOutput->GetConnected();
    // Compared with S_OK because a renderer may refuse with S_FALSE, which is also a success code.
    if (!downstream || downstream->QueryAccept(&type) != S_OK) {
        m_output = agreed;
        return S_OK;
    }
    HRESULT hr = GrowBuffers(long(m_output.bmiHeader.biSizeImage));
    if (FAILED(hr)) {
        m_output = agreed;
        return hr;
    }
    NEMAR_TRACE("output now %dx%d", width, height);
    // Comes after the buffers are secured, so a failure above leaves the pin's type as it was.
    m_pOutput->SetMediaType(&type);
    m_typeChanged = true;
    return S_OK;
}

// The output allocator's buffers made again when they are smaller than bytes. Between two
// deliveries of this thread no sample is out, so the allocator can be decommitted.
HRESULT VideoDecoder::GrowBuffers(long bytes) {
    IMemAllocator* allocator = m_pOutput->Allocator();
    if (!allocator)
        return VFW_E_NO_ALLOCATOR;
    ALLOCATOR_PROPERTIES properties{};
    HRESULT hr = allocator->GetProperties(&properties);
    // Buffers that are already large enough are kept, so a change to a smaller size costs nothing
    // here.
    if (FAILED(hr) || properties.cbBuffer >= bytes)
        return hr;
    properties.cbBuffer = bytes;
    ALLOCATOR_PROPERTIES actual{};
    // The size cannot be changed while the buffers are committed.
    allocator->Decommit();
    hr = allocator->SetProperties(&properties, &actual);
    if (SUCCEEDED(hr))
        hr = allocator->Commit();
    return hr;
}

void VideoDecoder::CloseCodec() {
    CloseDecoder();
    sws_freeContext(m_scaler);
    // The next frame asks for a cached context by this pointer, so it must not keep pointing at
    // freed memory.
    m_scaler = nullptr;
}

HRESULT VideoDecoder::DeliverFrame(const AVFrame* frame) {
    int64_t pts = frame->best_effort_timestamp;
    // A frame without a timestamp follows on from the end of the one before.
    REFERENCE_TIME start = pts != AV_NOPTS_VALUE ? pts : m_nextHns;
    REFERENCE_TIME duration = frame->pkt_duration > 0 ? frame->pkt_duration : m_frameHns;
    // Updated before the early return below, so that dropped pictures move the time on as well.
    m_nextHns = start + duration;
    NEMAR_TRACE("frame %dx%d at %lld", frame->width, frame->height, static_cast<long long>(start));
    // A picture that reaches past zero is kept: a start of -100000 with a duration of 400000 is
    // delivered, while a start of -400000 ends at zero and is dropped.
    if (start + duration <= 0)
        return S_OK;  // before the segment: decoded only to reach the position

    HRESULT hr = FollowPictureSize(frame->width, frame->height);
    if (FAILED(hr)) {
        NotifySampleFailure(hr);
        return hr;
    }
    int width = m_output.bmiHeader.biWidth;
    int height = -m_output.bmiHeader.biHeight;
    // Reuses the context while sizes and format stay the same, else frees it and makes another, so
    // the result must replace the old pointer. BGRA is the byte order of RGB32 in memory.
    m_scaler = sws_getCachedContext(m_scaler, frame->width, frame->height,
                                    AVPixelFormat(frame->format), width, height, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return S_OK;  // a picture format swscale does not know: skipped
    IMediaSample* out = nullptr;
    hr = m_pOutput->GetDeliveryBuffer(&out, nullptr, nullptr, 0);
    if (FAILED(hr)) {
        NotifySampleFailure(hr);
        return hr;
    }
    // Cleared only once a buffer is in hand, so a failed request leaves the type for the next
    // sample.
    if (m_typeChanged) {
        CMediaType type = OutputType(m_output);
        out->SetMediaType(&type);
        m_typeChanged = false;
    }
    BYTE* buffer = nullptr;
    out->GetPointer(&buffer);
    uint8_t* planes[1] = {buffer};
    // Rows are written from the top down with no padding, which matches the negative height in the
    // type.
    int strides[1] = {width * 4};
    sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    out->SetActualDataLength(long(m_output.bmiHeader.biSizeImage));
    REFERENCE_TIME end = start + duration;
    out->SetTime(&start, &end);
    out->SetSyncPoint(TRUE);
    out->SetDiscontinuity(m_discontinuity);
    m_discontinuity = false;
    hr = m_pOutput->Deliver(out);
    // Gives up this method's own reference whether or not the delivery succeeded.
    out->Release();
    return hr;
}

}  // namespace nemar::dshow
