// The JPEG encoder: an encoder and its sink in one object. A source that says it pushes its rows
// top-down and full-width (as a captured frame comes) has them compressed as they arrive;
// any other source's pushes are gathered into the whole picture, compressed at EndSink. Either
// way libjpeg-turbo's bytes go to the file or stream as they are made (JpegOutput).
#pragma once

#include "jpeg_compressor.h"
#include "jpeg_output.h"
#include "picture.h"

#include <nemar/com_object.h>

#include <memory>
#include <string>

namespace nemar::imaging {

class JpegEncoder final : public ComObject<Implements<IImageEncoder, IID_IImageEncoder>,
                                           Implements<IImageSink, IID_IImageSink>> {
public:
    // To a device file, made at BeginSink (an existing one is replaced at EndSink); or to a
    // stream, written from BeginSink on.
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
    HRESULT Begin(const ImageInfo& info);
    HRESULT StartCompressor();
    HRESULT PushRows(const RECT& part, const BitmapData& data);
    HRESULT PushIntoPicture(const RECT& part, const BitmapData& data);
    HRESULT PadRowsTo(UINT row);
    HRESULT Finish();
    // Drops a picture begun and not ended: a file it made is removed.
    void Abandon() noexcept;

    std::u16string m_path;
    IStream* m_stream = nullptr;  // one reference owned
    // From BeginSink to EndSink. The compressor writes to the output, so it goes first.
    std::unique_ptr<JpegOutput> m_output;
    std::unique_ptr<JpegCompressor> m_compressor;
    bool m_inRows = false;  // the source pushes top-down, full-width rows
    UINT m_width = 0;
    UINT m_height = 0;
    UINT m_nextRow = 0;  // in rows: the first row not yet compressed
    Picture m_picture;   // otherwise: the pushed pixels, until EndSink
    bool m_begun = false;
};

}  // namespace nemar::imaging
