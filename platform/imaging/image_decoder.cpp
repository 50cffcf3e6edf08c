// The metadata decoder.
#include "image_decoder.h"
#include "source_image.h"

#include <nemar/trace.h>

#include <new>

// Create does all the parsing once: it finds the codec, reads the facts and the metadata items,
// and stores both in the new object. Later calls answer from m_facts and m_properties without
// touching the source bytes again. The metadata calls work in pairs, where the caller first asks
// for a size or count, allocates, and then passes the same numbers back for the copy.
NEMAR_TRACE_CHANNEL(imaging);

namespace nemar::imaging {

namespace {

// Lets a caller tell an absent item from a bad argument, which gives E_INVALIDARG.
const HRESULT kNoSuchItem = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

}  // namespace

ImageDecoder::ImageDecoder(const SourceFacts& facts, std::vector<Property> properties)
    : m_facts(facts), m_properties(std::move(properties)) {}

HRESULT ImageDecoder::Create(Bytes bytes, IImageDecoder** decoder) noexcept {
    if (!decoder)
        return E_POINTER;
    *decoder = nullptr;
    // The function is noexcept, so an exception escaping it would end the process; running out of
    // memory becomes a result instead. The output stays null on each failure.
    try {
        const Codec* codec = FindCodec(bytes);
        auto facts = codec ? codec->readFacts(bytes) : std::nullopt;
        if (!facts)
            return E_FAIL;
        *decoder = new ImageDecoder(*facts, ReadProperties(bytes, facts->format));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// A linear search in which the first item wins if an id occurs twice. The pointer refers into
// m_properties, which no call here changes after construction.
const Property* ImageDecoder::Find(PROPID id) const {
    for (const Property& item : m_properties)
        if (item.id == id)
            return &item;
    return nullptr;
}

STDMETHODIMP ImageDecoder::InitDecoder(IStream*, DecoderInitFlag) noexcept {
    return S_OK;  // made initialised by the factory
}
STDMETHODIMP ImageDecoder::TerminateDecoder() noexcept {
    return S_OK;
}
STDMETHODIMP ImageDecoder::BeginDecode(IImageSink*, void*) noexcept {
    NEMAR_FIXME("decoding into a sink not provided");
    return E_NOTIMPL;
}
STDMETHODIMP ImageDecoder::Decode() noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP ImageDecoder::EndDecode(HRESULT) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP ImageDecoder::GetFrameDimensionsCount(UINT* count) noexcept {
    if (!count)
        return E_INVALIDARG;
    *count = 1;
    return S_OK;
}
STDMETHODIMP ImageDecoder::GetFrameDimensionsList(GUID* dimensions, UINT count) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP ImageDecoder::GetFrameCount(const GUID*, UINT* count) noexcept {
    if (!count)
        return E_INVALIDARG;
    *count = 1;
    return S_OK;
}
// There is a single frame, so index 0 is the one valid choice and there is nothing to store.
STDMETHODIMP ImageDecoder::SelectActiveFrame(const GUID*, UINT index) noexcept {
    return index == 0 ? S_OK : E_INVALIDARG;
}
STDMETHODIMP ImageDecoder::GetImageInfo(ImageInfo* info) noexcept {
    if (!info)
        return E_INVALIDARG;
    *info = InfoOf(m_facts);
    return S_OK;
}
// The output is cleared even though the call is refused, so the caller is not left with a stray
// pointer.
STDMETHODIMP ImageDecoder::GetThumbnail(UINT, UINT, IImage** thumbnail) noexcept {
    if (thumbnail)
        *thumbnail = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP ImageDecoder::QueryDecoderParam(GUID) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP ImageDecoder::SetDecoderParam(GUID, UINT, void*) noexcept {
    return E_NOTIMPL;
}

STDMETHODIMP ImageDecoder::GetPropertyCount(UINT* count) noexcept {
    if (!count)
        return E_INVALIDARG;
    *count = UINT(m_properties.size());
    return S_OK;
}

// The count must match exactly: with 12 items, both 11 and 13 are refused. The array may not be
// null even when there are no items.
STDMETHODIMP ImageDecoder::GetPropertyIdList(UINT count, PROPID* ids) noexcept {
    if (!ids || count != m_properties.size())
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = m_properties[i].id;
    return S_OK;
}

STDMETHODIMP ImageDecoder::GetPropertyItemSize(PROPID id, UINT* size) noexcept {
    if (!size)
        return E_INVALIDARG;
    const Property* item = Find(id);
    // The size covers the fixed PropertyItem and the value bytes together, as the item is handed
    // out in one block.
    if (!item)
        return kNoSuchItem;
    *size = UINT(sizeof(PropertyItem) + item->value.size());
    return S_OK;
}

STDMETHODIMP ImageDecoder::GetPropertyItem(PROPID id, UINT size, PropertyItem* item) noexcept {
    // The lookup comes before the buffer is considered, so an unknown id reports kNoSuchItem
    // whatever size was passed.
    const Property* found = Find(id);
    if (!found)
        return kNoSuchItem;
    return WritePropertyItem(*found, size, item) ? S_OK : E_INVALIDARG;
}

// Gives the two numbers that GetAllPropertyItems expects back.
STDMETHODIMP ImageDecoder::GetPropertySize(UINT* totalBytes, UINT* count) noexcept {
    if (!totalBytes || !count)
        return E_INVALIDARG;
    *totalBytes = PropertyBlockBytes(m_properties);
    *count = UINT(m_properties.size());
    return S_OK;
}

STDMETHODIMP ImageDecoder::GetAllPropertyItems(UINT totalBytes, UINT count,
                                               PropertyItem* items) noexcept {
    return WritePropertyBlock(m_properties, totalBytes, count, items) ? S_OK : E_INVALIDARG;
}

STDMETHODIMP ImageDecoder::RemovePropertyItem(PROPID) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP ImageDecoder::SetPropertyItem(PropertyItem) noexcept {
    return E_NOTIMPL;
}

}  // namespace nemar::imaging
