// The decoder object of CreateImageDecoder: a picture's facts and its metadata items (EXIF and
// TIFF tags in the PropertyItem layout). Pixels come from images, not from here: the sink-based
// decoding calls answer E_NOTIMPL.
#pragma once

#include "properties.h"

#include <nemar/com_object.h>

namespace nemar::imaging {

class ImageDecoder final : public ComObject<Implements<IImageDecoder, IID_IImageDecoder>> {
public:
    // Reads the facts and items of `bytes` (not kept); E_FAIL for bytes no decoder reads.
    static HRESULT Create(Bytes bytes, IImageDecoder** decoder) noexcept;

    STDMETHODIMP InitDecoder(IStream* stream, DecoderInitFlag flags) noexcept override;
    STDMETHODIMP TerminateDecoder() noexcept override;
    STDMETHODIMP BeginDecode(IImageSink* sink, void* propertyStorage) noexcept override;
    STDMETHODIMP Decode() noexcept override;
    STDMETHODIMP EndDecode(HRESULT status) noexcept override;
    STDMETHODIMP GetFrameDimensionsCount(UINT* count) noexcept override;
    STDMETHODIMP GetFrameDimensionsList(GUID* dimensions, UINT count) noexcept override;
    STDMETHODIMP GetFrameCount(const GUID* dimension, UINT* count) noexcept override;
    STDMETHODIMP SelectActiveFrame(const GUID* dimension, UINT index) noexcept override;
    STDMETHODIMP GetImageInfo(ImageInfo* info) noexcept override;
    STDMETHODIMP GetThumbnail(UINT width, UINT height, IImage** thumbnail) noexcept override;
    STDMETHODIMP QueryDecoderParam(GUID guid) noexcept override;
    STDMETHODIMP SetDecoderParam(GUID guid, UINT length, void* value) noexcept override;
    STDMETHODIMP GetPropertyCount(UINT* count) noexcept override;
    STDMETHODIMP GetPropertyIdList(UINT count, PROPID* ids) noexcept override;
    STDMETHODIMP GetPropertyItemSize(PROPID id, UINT* size) noexcept override;
    STDMETHODIMP GetPropertyItem(PROPID id, UINT size, PropertyItem* item) noexcept override;
    STDMETHODIMP GetPropertySize(UINT* totalBytes, UINT* count) noexcept override;
    STDMETHODIMP GetAllPropertyItems(UINT totalBytes, UINT count,
                                     PropertyItem* items) noexcept override;
    STDMETHODIMP RemovePropertyItem(PROPID id) noexcept override;
    STDMETHODIMP SetPropertyItem(PropertyItem item) noexcept override;

private:
    ImageDecoder(const SourceFacts& facts, std::vector<Property> properties);
    const Property* Find(PROPID id) const;

    SourceFacts m_facts;
    std::vector<Property> m_properties;
};

}  // namespace nemar::imaging
