// The JPEG encoder: an encoder and its sink in one object. The sink collects the pushed rows;
// EndSink compresses them with libjpeg-turbo and writes the file (or stream) whole.
#pragma once

#include "picture.h"

#include <nemar/com_object.h>

#include <string>

namespace nemar::imaging {

class JpegEncoder final : public ComObject<Implements<IImageEncoder, IID_IImageEncoder>,
                                           Implements<IImageSink, IID_IImageSink>> {
public:
    // To a device file, created or replaced at EndSink; or to a stream, written at EndSink.
    static HRESULT CreateToFile(const WCHAR* path, IImageEncoder** encoder) noexcept;
    static HRESULT CreateToStream(IStream* stream, IImageEncoder** encoder) noexcept;

    // IImageEncoder
    STDMETHODIMP InitEncoder(IStream* stream) noexcept override;
    STDMETHODIMP TerminateEncoder() noexcept override;
    STDMETHODIMP GetEncodeSink(IImageSink** sink) noexcept override;
    STDMETHODIMP SetFrameDimension(const GUID* dimension) noexcept override;
    STDMETHODIMP GetEncoderParameterListSize(UINT* size) noexcept override;
    STDMETHODIMP GetEncoderParameterList(UINT size, EncoderParameters* parameters) noexcept
        override;
    STDMETHODIMP SetEncoderParameters(const EncoderParameters* parameters) noexcept override;
    // IImageSink
    STDMETHODIMP BeginSink(ImageInfo* info, RECT* subarea) noexcept override;
    STDMETHODIMP EndSink(HRESULT status) noexcept override;
    STDMETHODIMP SetPalette(const ColorPalette* palette) noexcept override;
    STDMETHODIMP GetPixelDataBuffer(const RECT* rect, PixelFormat format, BOOL lastPass,
                                    BitmapData* data) noexcept override;
    STDMETHODIMP ReleasePixelDataBuffer(const BitmapData* data) noexcept override;
    STDMETHODIMP PushPixelData(const RECT* rect, const BitmapData* data, BOOL lastPass) noexcept
        override;
    STDMETHODIMP PushRawData(const void* buffer, UINT size) noexcept override;
    STDMETHODIMP NeedTransform(UINT* transform) noexcept override;
    STDMETHODIMP NeedRawProperty(void* propertySet) noexcept override;
    STDMETHODIMP PushRawInfo(void* info) noexcept override;
    STDMETHODIMP GetPropertyBuffer(UINT size, PropertyItem** buffer) noexcept override;
    STDMETHODIMP PushPropertyItems(UINT count, UINT totalBytes, PropertyItem* items) noexcept
        override;

    ~JpegEncoder() override;

private:
    JpegEncoder() = default;
    HRESULT Write(const std::vector<std::uint8_t>& jpeg) noexcept;

    std::u16string m_path;
    IStream* m_stream = nullptr;  // one reference owned
    Picture m_picture;
    bool m_begun = false;
};

// The picture as a baseline JPEG of the given quality (1-100); empty on failure.
std::vector<std::uint8_t> CompressJpeg(const Picture& picture, int quality);

}  // namespace nemar::imaging
