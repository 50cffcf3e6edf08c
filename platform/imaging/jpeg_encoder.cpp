// JPEG encoding.
#include "jpeg_encoder.h"

#include <nemar/trace.h>
#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>

#include <cstdio>
#include <csetjmp>
#include <cstdlib>
// windef.h already gives INT32; XMD_H keeps jmorecfg.h from declaring it again.
#define XMD_H
#include <jpeglib.h>
#include <new>

NEMAR_TRACE_CHANNEL(imaging);

namespace nemar::imaging {

namespace {

// The quality of the encoder's files: high enough that a captured frame keeps its detail.
constexpr int kQuality = 90;

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

bool IsThirtyTwoBits(PixelFormat format) {
    return format == PixelFormat32bppRGB || format == PixelFormat32bppARGB ||
           format == PixelFormat32bppPARGB;
}

}  // namespace

std::vector<std::uint8_t> CompressJpeg(const Picture& picture, int quality) {
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    std::vector<std::uint8_t> result;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JumpOnError;
    jpeg_create_compress(&info);
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return {};
    }
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.Row(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    result.assign(out, out + outSize);
    std::free(out);
    return result;
}

JpegEncoder::~JpegEncoder() {
    if (m_stream)
        m_stream->Release();
}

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
    object->InitEncoder(stream);
    *encoder = object;
    return S_OK;
}

STDMETHODIMP JpegEncoder::InitEncoder(IStream* stream) noexcept {
    if (!stream)
        return E_INVALIDARG;
    stream->AddRef();
    if (m_stream)
        m_stream->Release();
    m_stream = stream;
    return S_OK;
}

STDMETHODIMP JpegEncoder::TerminateEncoder() noexcept {
    if (m_stream) {
        m_stream->Release();
        m_stream = nullptr;
    }
    return S_OK;
}

STDMETHODIMP JpegEncoder::GetEncodeSink(IImageSink** sink) noexcept {
    if (!sink)
        return E_POINTER;
    AddRef();
    *sink = this;
    return S_OK;
}

STDMETHODIMP JpegEncoder::SetFrameDimension(const GUID*) noexcept {
    return S_OK;
}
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
        info->PixelFormat = PixelFormat32bppRGB;  // the format the sink asks for
    }
    try {
        if (!m_picture.Allocate(info->Width, info->Height))
            return E_INVALIDARG;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (subarea)
        *subarea = RECT{0, 0, LONG(info->Width), LONG(info->Height)};
    info->Flags |= SinkFlagsTopDown | SinkFlagsFullWidth;
    m_begun = true;
    return S_OK;
}

STDMETHODIMP JpegEncoder::EndSink(HRESULT status) noexcept {
    if (!m_begun)
        return E_UNEXPECTED;
    m_begun = false;
    if (FAILED(status))
        return S_OK;  // the source gave up: nothing is written
    try {
        auto jpeg = CompressJpeg(m_picture, kQuality);
        if (jpeg.empty())
            return E_FAIL;
        return Write(jpeg);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT JpegEncoder::Write(const std::vector<std::uint8_t>& jpeg) noexcept {
    if (m_stream) {
        ULONG written = 0;
        HRESULT result = m_stream->Write(jpeg.data(), ULONG(jpeg.size()), &written);
        return FAILED(result) ? result : written == jpeg.size() ? S_OK : STG_E_MEDIUMFULL;
    }
    HANDLE file = CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    DWORD written = 0;
    BOOL ok = WriteFile(file, jpeg.data(), DWORD(jpeg.size()), &written, nullptr);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok)
        return HRESULT_FROM_WIN32(error);
    return written == jpeg.size() ? S_OK : STG_E_MEDIUMFULL;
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
    RECT part = rect ? *rect : RECT{0, 0, LONG(data->Width), LONG(data->Height)};
    if (!m_picture.Holds(part) || UINT(part.right - part.left) > data->Width ||
        UINT(part.bottom - part.top) > data->Height)
        return E_INVALIDARG;
    const auto* source = static_cast<const std::uint8_t*>(data->Scan0);
    for (LONG y = part.top; y < part.bottom; ++y) {
        const std::uint8_t* row = source + std::ptrdiff_t(y - part.top) * data->Stride;
        std::copy_n(row, std::size_t(part.right - part.left) * 4,
                    m_picture.Row(UINT(y)) + std::size_t(part.left) * 4);
    }
    return S_OK;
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
