// EncodeJpeg through the imaging factory: the encoder found by its MIME type, its sink fed the
// whole picture in one pass. Every object made on the way is released on every path.
#include "jpeg_file_encoder.h"

#include <imagingapi.h>
#include <objbase.h>

#include <nemar/com_ptr.h>

#include <optional>
#include <string_view>

namespace cinora {
namespace {

constexpr std::u16string_view kJpegMimeType = u"image/jpeg";

std::optional<CLSID> FindJpegEncoder(IImagingFactory* factory) {
    UINT count = 0;
    ImageCodecInfo* encoders = nullptr;
    if (FAILED(factory->GetInstalledEncoders(&count, &encoders)))
        return std::nullopt;
    std::optional<CLSID> found;
    for (UINT i = 0; i < count && !found; ++i)
        if (encoders[i].MimeType && encoders[i].MimeType == kJpegMimeType)
            found = encoders[i].Clsid;
    CoTaskMemFree(encoders);
    return found;
}

bool PushPicture(IImageSink* sink, const BYTE* pixels, int width, int height) {
    ImageInfo info{};
    info.RawDataFormat = ImageFormatMemoryBMP;
    info.PixelFormat = PixelFormat32bppRGB;
    info.Width = static_cast<UINT>(width);
    info.Height = static_cast<UINT>(height);
    info.Flags = SinkFlagsTopDown | SinkFlagsFullWidth;
    if (FAILED(sink->BeginSink(&info, nullptr)))
        return false;
    ColorPalette palette{};
    BitmapData data{static_cast<UINT>(width), static_cast<UINT>(height), 4 * width,
                    PixelFormat32bppRGB, const_cast<BYTE*>(pixels), 0};
    RECT whole{0, 0, width, height};
    const bool pushed = SUCCEEDED(sink->SetPalette(&palette)) &&
                        SUCCEEDED(sink->PushPixelData(&whole, &data, TRUE));
    // The sink ends either way; a source that failed tells it so and nothing is written.
    const HRESULT ended = sink->EndSink(pushed ? S_OK : E_FAIL);
    return pushed && SUCCEEDED(ended);
}

}  // namespace

bool EncodeJpeg(const BYTE* pixels, const WCHAR* path, int width, int height) {
    if (!pixels || !path || width <= 0 || height <= 0)
        return false;
    nemar::ComPtr<IImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IImagingFactory, factory.OutVoid())))
        return false;
    const std::optional<CLSID> jpeg = FindJpegEncoder(factory.Get());
    if (!jpeg)
        return false;
    const bool existedBefore = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    nemar::ComPtr<IImageEncoder> encoder;
    if (FAILED(factory->CreateImageEncoderToFile(&*jpeg, path, encoder.Out())))
        return false;
    nemar::ComPtr<IImageSink> sink;
    bool written = SUCCEEDED(encoder->GetEncodeSink(sink.Out())) &&
                   PushPicture(sink.Get(), pixels, width, height);
    written = SUCCEEDED(encoder->TerminateEncoder()) && written;
    if (!written && !existedBefore)
        DeleteFileW(path);  // whatever part of it the encoder left
    return written;
}

}  // namespace cinora
