// JPEG encoding: the sink's two ways from pushed pixels to compressed rows.
#include "jpeg_encoder.h"

#include <nemar/trace.h>

#include <algorithm>
#include <new>
#include <vector>

// Turns the pixels pushed between BeginSink and EndSink into one JPEG in a file or stream. The
// source's flags choose the path at BeginSink: either the compressor starts at once and takes each
// push directly, or pushes are copied into m_picture and compressed in EndSink. On the direct path
// m_nextRow counts the rows already compressed, so that gaps and a missing tail can be filled. The
// output is committed only after the compressor has finished. Each ending passes through Abandon,
// which leaves the encoder ready for another BeginSink.
NEMAR_TRACE_CHANNEL(imaging);

namespace nemar::imaging {

namespace {

// The quality of the encoder's files: high enough that a captured frame keeps its detail.
constexpr int kQuality = 90;
// The source's promise that lets the sink compress rows as they come.
constexpr UINT kRowOrder = SinkFlagsTopDown | SinkFlagsFullWidth;

// These formats share one layout of blue, green, red and a fourth byte, so rows go to the
// compressor unconverted. It ignores the fourth byte: alpha is dropped, and premultiplied pixels
// come out as if laid over black.
bool IsThirtyTwoBits(PixelFormat format) {
    return format == PixelFormat32bppRGB || format == PixelFormat32bppARGB ||
           format == PixelFormat32bppPARGB;
}

}  // namespace

JpegEncoder::~JpegEncoder() {
    Abandon();
    if (m_stream)
        m_stream->Release();
}

// Only stores the path. The file is opened in Begin, so one that cannot be made fails at
// BeginSink.
HRESULT JpegEncoder::CreateToFile(const WCHAR* path, IImageEncoder** encoder) noexcept {
    if (!encoder)
        return E_POINTER;
    *encoder = nullptr;
    if (!path || !*path)
        return E_INVALIDARG;
    try {
        auto* object = new JpegEncoder();
        object->m_path = path;
        *encoder = object;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT JpegEncoder::CreateToStream(IStream* stream, IImageEncoder** encoder) noexcept {
    if (!encoder)
        return E_POINTER;
    *encoder = nullptr;
    if (!stream)
        return E_INVALIDARG;
    auto* object = new (std::nothrow) JpegEncoder();
    if (!object)
        return E_OUTOFMEMORY;
    // Cannot fail here, as its only refusal is a null stream, already ruled out above.
    object->InitEncoder(stream);
    *encoder = object;
    return S_OK;
}

STDMETHODIMP JpegEncoder::InitEncoder(IStream* stream) noexcept {
    if (!stream)
        return E_INVALIDARG;
    // The new reference is taken before the old one is dropped, so being given the same stream
    // again cannot destroy it in between. A picture already begun keeps the output it has; the new
    // stream counts from the next BeginSink.
    stream->AddRef();
    if (m_stream)
        m_stream->Release();
    m_stream = stream;
    return S_OK;
}

// m_path stays, so an encoder made for a file can begin again afterwards.
STDMETHODIMP JpegEncoder::TerminateEncoder() noexcept {
    Abandon();  // a picture begun and never ended is not written
    if (m_stream) {
        m_stream->Release();
        m_stream = nullptr;
    }
    return S_OK;
}

STDMETHODIMP JpegEncoder::GetEncodeSink(IImageSink** sink) noexcept {
    if (!sink)
        return E_POINTER;
    // The sink is this same object, so the caller gets a reference of its own to release apart
    // from the encoder's.
    AddRef();
    *sink = this;
    return S_OK;
}

STDMETHODIMP JpegEncoder::SetFrameDimension(const GUID*) noexcept {
    return S_OK;
}
// No parameters are offered: the quality is fixed at kQuality.
STDMETHODIMP JpegEncoder::GetEncoderParameterListSize(UINT*) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::GetEncoderParameterList(UINT, EncoderParameters*) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::SetEncoderParameters(const EncoderParameters*) noexcept {
    return E_NOTIMPL;
}

STDMETHODIMP JpegEncoder::BeginSink(ImageInfo* info, RECT* subarea) noexcept {
    if (!info)
        return E_INVALIDARG;
    if (!IsThirtyTwoBits(info->PixelFormat)) {
        // `info` goes both ways: a source offering 24-bit pixels reads back this format and must
        // push in it, since PushPixelData refuses others.
        info->PixelFormat = PixelFormat32bppRGB;  // the format the sink asks for
    }
    Abandon();  // begun again: what the first begin left goes
    HRESULT result;
    try {
        result = Begin(*info);
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    }
    if (FAILED(result)) {
        // Begin can fail after the output is made, for instance when the compressor does not
        // start, so what it made is dropped here.
        Abandon();
        return result;
    }
    if (subarea)
        *subarea = RECT{0, 0, LONG(info->Width), LONG(info->Height)};
    // Tells the source which order is wanted. Begin has already chosen the path from the flags as
    // they came in, so adding them here does not change it.
    info->Flags |= kRowOrder;
    return S_OK;
}

HRESULT JpegEncoder::Begin(const ImageInfo& info) {
    if (!WithinLimits(info.Width, info.Height))
        return E_INVALIDARG;
    // Both flags are needed: top-down pushes that may be narrower than the picture cannot be
    // compressed as they come, and are gathered.
    m_inRows = (info.Flags & kRowOrder) == kRowOrder;
    if (!m_inRows && !m_picture.Allocate(info.Width, info.Height))
        return E_INVALIDARG;
    HRESULT result = S_OK;
    // A stream, once set, wins over the path.
    m_output = m_stream ? JpegOutput::ToStream(m_stream) : JpegOutput::ToFile(m_path, &result);
    if (!m_output)
        return FAILED(result) ? result : E_OUTOFMEMORY;
    m_width = info.Width;
    m_height = info.Height;
    m_nextRow = 0;
    m_begun = true;
    return m_inRows ? StartCompressor() : S_OK;
}

HRESULT JpegEncoder::StartCompressor() {
    // The compressor keeps a pointer to the output, so m_output must exist first. A failure in its
    // constructor is held inside it and comes back from Start.
    m_compressor.reset(new (std::nothrow) JpegCompressor(*m_output));
    if (!m_compressor)
        return E_OUTOFMEMORY;
    return m_compressor->Start(m_width, m_height, kQuality);
}

STDMETHODIMP JpegEncoder::EndSink(HRESULT status) noexcept {
    // Also the answer to a second EndSink, because Abandon clears m_begun.
    if (!m_begun)
        return E_UNEXPECTED;
    if (FAILED(status)) {
        Abandon();
        return S_OK;  // the source gave up: nothing is written
    }
    HRESULT result;
    try {
        result = Finish();
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    }
    Abandon();  // after a commit there is nothing left to remove
    return result;
}

// Rows the source did not push are black, as in a gathered picture.
HRESULT JpegEncoder::Finish() {
    // With 100 rows and pushes that stopped after row 79, m_nextRow is 80 and 20 black rows
    // follow. Without them the compressor's Finish would return E_UNEXPECTED.
    HRESULT result = m_inRows ? PadRowsTo(m_height) : StartCompressor();
    if (SUCCEEDED(result) && !m_inRows)
        result =
            m_compressor->WriteRows(m_picture.Row(0), std::ptrdiff_t(m_picture.Stride()), m_height);
    if (SUCCEEDED(result))
        result = m_compressor->Finish();
    // Commit has to come after the compressor's Finish, which sends out the last, partly filled
    // block.
    if (SUCCEEDED(result))
        result = m_output->Commit();
    return result;
}

// May be called with nothing begun, or twice. The size and m_nextRow are left as they are, since
// Begin sets them anew.
void JpegEncoder::Abandon() noexcept {
    m_compressor.reset();
    if (m_output)
        m_output->Abandon();
    m_output.reset();
    m_picture = Picture{};
    m_begun = false;
}

STDMETHODIMP JpegEncoder::SetPalette(const ColorPalette*) noexcept {
    return S_OK;  // 32-bit pixels need none
}

STDMETHODIMP JpegEncoder::GetPixelDataBuffer(const RECT*, PixelFormat, BOOL, BitmapData*) noexcept {
    NEMAR_FIXME("GetPixelDataBuffer not provided: push the pixels");
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::ReleasePixelDataBuffer(const BitmapData*) noexcept {
    return E_NOTIMPL;
}

STDMETHODIMP JpegEncoder::PushPixelData(const RECT* rect, const BitmapData* data, BOOL) noexcept {
    if (!m_begun || !data || !data->Scan0 || !IsThirtyTwoBits(data->PixelFormat))
        return E_INVALIDARG;
    // Without a rectangle the block lands at the picture's top left corner. A block larger than
    // its rectangle is accepted, and only its first rows and columns are used.
    RECT part = rect ? *rect : RECT{0, 0, LONG(data->Width), LONG(data->Height)};
    if (!RectWithin(part, m_width, m_height) || UINT(part.right - part.left) > data->Width ||
        UINT(part.bottom - part.top) > data->Height)
        return E_INVALIDARG;
    try {
        return m_inRows ? PushRows(part, *data) : PushIntoPicture(part, *data);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Rows come once each, top-down and whole; rows skipped over are black.
HRESULT JpegEncoder::PushRows(const RECT& part, const BitmapData& data) {
    // With m_nextRow at 32, a push starting at row 16 is refused, since those rows are already
    // compressed; one starting at row 40 first gets 8 black rows.
    if (part.left != 0 || UINT(part.right) != m_width || UINT(part.top) < m_nextRow)
        return E_INVALIDARG;
    HRESULT result = PadRowsTo(UINT(part.top));
    if (SUCCEEDED(result))
        result = m_compressor->WriteRows(static_cast<const std::uint8_t*>(data.Scan0), data.Stride,
                                         UINT(part.bottom - part.top));
    if (SUCCEEDED(result))
        m_nextRow = UINT(part.bottom);
    return result;
}

HRESULT JpegEncoder::PushIntoPicture(const RECT& part, const BitmapData& data) {
    const auto* source = static_cast<const std::uint8_t*>(data.Scan0);
    for (LONG y = part.top; y < part.bottom; ++y) {
        // Scan0 is the rectangle's first row, not the picture's. The signed offset lets a negative
        // stride walk upwards through a bottom-up block.
        const std::uint8_t* row = source + std::ptrdiff_t(y - part.top) * data.Stride;
        // Four bytes a pixel: a rectangle from column 10 to 30 copies 80 bytes to offset 40. Where
        // pushes overlap, the later one stays.
        std::copy_n(row, std::size_t(part.right - part.left) * 4,
                    m_picture.Row(UINT(y)) + std::size_t(part.left) * 4);
    }
    return S_OK;
}

// One black row, given again for each row up to `row` (a stride of 0).
HRESULT JpegEncoder::PadRowsTo(UINT row) {
    // Also keeps the unsigned row - m_nextRow below from wrapping round.
    if (row <= m_nextRow)
        return S_OK;
    const std::vector<std::uint8_t> black(std::size_t(m_width) * 4, 0);
    const HRESULT result = m_compressor->WriteRows(black.data(), 0, row - m_nextRow);
    if (SUCCEEDED(result))
        m_nextRow = row;
    return result;
}

STDMETHODIMP JpegEncoder::PushRawData(const void*, UINT) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::NeedTransform(UINT*) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::NeedRawProperty(void*) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::PushRawInfo(void*) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::GetPropertyBuffer(UINT, PropertyItem**) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP JpegEncoder::PushPropertyItems(UINT, UINT, PropertyItem*) noexcept {
    return E_NOTIMPL;
}

}  // namespace nemar::imaging
