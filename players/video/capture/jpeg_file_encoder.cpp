// EncodeJpeg through the imaging factory: the encoder found by its MIME type, its sink fed the
// picture's rows top-down, whole or in bands. Every object made on the way is released on every
// path.
#include "jpeg_file_encoder.h"

#include <imagingapi.h>
#include <objbase.h>

#include <nemar/com_ptr.h>

#include <algorithm>
#include <memory>
#include <new>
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

bool PushBand(IImageSink* sink, const BYTE* rows, int width, int top, int rowCount) {
    BitmapData data{static_cast<UINT>(width), static_cast<UINT>(rowCount), 4 * width,
                    PixelFormat32bppRGB, const_cast<BYTE*>(rows), 0};
    RECT band{0, top, width, top + rowCount};
    return SUCCEEDED(sink->PushPixelData(&band, &data, TRUE));
}

// Gives the begun sink all of the picture's rows; false when the sink refused them.
using PushRows = std::function<bool(IImageSink* sink)>;

bool PushPicture(IImageSink* sink, int width, int height, const PushRows& pushRows) {
    ImageInfo info{};
    info.RawDataFormat = ImageFormatMemoryBMP;
    info.PixelFormat = PixelFormat32bppRGB;
    info.Width = static_cast<UINT>(width);
    info.Height = static_cast<UINT>(height);
    info.Flags = SinkFlagsTopDown | SinkFlagsFullWidth;
    if (FAILED(sink->BeginSink(&info, nullptr)))
        return false;
    ColorPalette palette{};
    const bool pushed = SUCCEEDED(sink->SetPalette(&palette)) && pushRows(sink);
    // The sink ends either way; a source that failed tells it so and nothing is written.
    const HRESULT ended = sink->EndSink(pushed ? S_OK : E_FAIL);
    return pushed && SUCCEEDED(ended);
}

bool Encode(const WCHAR* path, int width, int height, const PushRows& pushRows) {
    if (!path || width <= 0 || height <= 0)
        return false;
    nemar::ComPtr<IImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IImagingFactory, factory.OutVoid())))
        return false;
    const std::optional<CLSID> jpeg = FindJpegEncoder(factory.Get());
    if (!jpeg)
        return false;
    // The encoder removes a new file it could not finish and leaves an existing one as it was
    // until the new picture is whole, so a failure here leaves no partial file behind.
    nemar::ComPtr<IImageEncoder> encoder;
    if (FAILED(factory->CreateImageEncoderToFile(&*jpeg, path, encoder.Out())))
        return false;
    nemar::ComPtr<IImageSink> sink;
    bool written = SUCCEEDED(encoder->GetEncodeSink(sink.Out())) &&
                   PushPicture(sink.Get(), width, height, pushRows);
    return SUCCEEDED(encoder->TerminateEncoder()) && written;
}

}  // namespace

bool EncodeJpeg(const BYTE* pixels, const WCHAR* path, int width, int height) {
    if (!pixels)
        return false;
    return Encode(path, width, height, [&](IImageSink* sink) {
        return PushBand(sink, pixels, width, 0, height);
    });
}

bool EncodeJpegInBands(const FillJpegRows& fill, const WCHAR* path, int width, int height) {
    if (!fill)
        return false;
    return Encode(path, width, height, [&](IImageSink* sink) {
        const int bandRows = std::min(kJpegBandRows, height);
        std::unique_ptr<BYTE[]> band(
            new (std::nothrow) BYTE[static_cast<std::size_t>(width) * 4 * bandRows]);
        if (!band)
            return false;
        for (int top = 0; top < height; top += bandRows) {
            const int rowCount = std::min(bandRows, height - top);
            fill(top, rowCount, band.get());
            if (!PushBand(sink, band.get(), width, top, rowCount))
                return false;
        }
        return true;
    });
}

}  // namespace cinora
