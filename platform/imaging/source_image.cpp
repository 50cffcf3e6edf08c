// Images over encoded bytes.
#include "source_image.h"

#include "resample.h"

#include <nemar/trace.h>

#include <cmath>
#include <new>

// Turns encoded bytes into an image object that decodes on demand. The three creators differ in
// who keeps the bytes alive, and all end in Make, which finds a codec and reads the header facts
// before the object exists. From then on the size and info calls answer from those facts, while
// Draw hands the object to DrawPicture, and Render and RenderScaled run the codec over the kept
// bytes.
NEMAR_TRACE_CHANNEL(imaging);

namespace nemar::imaging {

ImageInfo InfoOf(const SourceFacts& facts) {
    ImageInfo info{};
    info.RawDataFormat = facts.format;
    info.PixelFormat = facts.pixelFormat;
    info.Width = facts.width;
    info.Height = facts.height;
    info.TileWidth = facts.width;
    info.TileHeight = facts.height;
    info.Xdpi = facts.xdpi;
    info.Ydpi = facts.ydpi;
    info.Flags = facts.flags;
    return info;
}

// An inch is 2540 units of 0.01 mm, so 8 pixels at 96 dpi give 211.67, rounded to 212. Both dpi
// values must be non-zero.
SIZE PhysicalSizeOf(const SourceFacts& facts) {
    return SIZE{LONG(std::lround(facts.width * 2540.0 / facts.xdpi)),
                LONG(std::lround(facts.height * 2540.0 / facts.ydpi))};
}

SourceImage::SourceImage(std::vector<std::uint8_t> owned, Bytes bytes, const Codec& codec,
                         const SourceFacts& facts)
    : m_owned(std::move(owned)), m_bytes(bytes), m_codec(codec), m_facts(facts) {
    // Points the view at the member, whose buffer lives as long as the object. Borrowed and kept
    // bytes come with an empty vector and leave the view as passed.
    if (!m_owned.empty())
        m_bytes = Bytes(m_owned);
}

HRESULT SourceImage::Create(std::vector<std::uint8_t> bytes, IImage** image) noexcept {
    // Made before the call, since inside the argument list the move could empty the vector first.
    Bytes view(bytes);
    return Make(std::move(bytes), view, nullptr, image);
}

HRESULT SourceImage::CreateBorrowed(Bytes borrowed, IImage** image) noexcept {
    return Make({}, borrowed, nullptr, image);
}

HRESULT SourceImage::CreateKept(Bytes bytes, std::shared_ptr<const void> keeper,
                                IImage** image) noexcept {
    return Make({}, bytes, std::move(keeper), image);
}

HRESULT SourceImage::Make(std::vector<std::uint8_t> owned, Bytes bytes,
                          std::shared_ptr<const void> keeper, IImage** image) noexcept {
    if (!image)
        return E_POINTER;
    *image = nullptr;
    const Codec* codec = FindCodec(bytes);
    if (!codec) {
        NEMAR_WARN("no decoder reads this picture (%zu bytes)", bytes.size());
        return E_FAIL;
    }
    auto facts = codec->readFacts(bytes);
    if (!facts) {
        NEMAR_WARN("%s picture with a broken header", codec->name);
        return E_FAIL;
    }
    auto* object = new (std::nothrow) SourceImage(std::move(owned), bytes, *codec, *facts);
    if (!object)
        return E_OUTOFMEMORY;
    // The failure returns above drop the keeper with the parameter, so a refused picture does not
    // hold its bytes.
    object->m_keeper = std::move(keeper);
    *image = object;
    return S_OK;
}

STDMETHODIMP SourceImage::GetPhysicalDimension(SIZE* size) noexcept {
    if (!size)
        return E_INVALIDARG;
    *size = PhysicalSizeOf(m_facts);
    return S_OK;
}

STDMETHODIMP SourceImage::GetImageInfo(ImageInfo* info) noexcept {
    if (!info)
        return E_INVALIDARG;
    *info = InfoOf(m_facts);
    return S_OK;
}

STDMETHODIMP SourceImage::SetImageFlags(UINT) noexcept {
    return S_OK;
}

STDMETHODIMP SourceImage::Draw(HDC dc, const RECT* dst, const RECT* src) noexcept {
    if (!dst)
        return E_INVALIDARG;
    if (!m_facts.decodable)
        return E_FAIL;
    // Decoding allocates, and an exception leaving a noexcept method would end the process.
    try {
        return DrawPicture(dc, *dst, src, *this);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP SourceImage::PushIntoSink(IImageSink*) noexcept {
    NEMAR_FIXME("PushIntoSink not provided");
    return E_NOTIMPL;
}

STDMETHODIMP SourceImage::GetThumbnail(UINT, UINT, IImage** thumbnail) noexcept {
    NEMAR_FIXME("GetThumbnail not provided");
    if (thumbnail)
        *thumbnail = nullptr;
    return E_NOTIMPL;
}

std::optional<Picture> SourceImage::Render(UINT boxWidth, UINT boxHeight) const {
    if (!m_facts.decodable)
        return std::nullopt;
    auto picture = m_codec.decode(m_bytes, boxWidth, boxHeight);
    // A decoder that disagrees with its own header (a GIF frame, an icon entry) is taken at
    // its word only when the sizes match or it decoded smaller on request.
    if (picture && (picture->width > m_facts.width || picture->height > m_facts.height))
        return std::nullopt;
    return picture;
}

std::optional<Picture> SourceImage::RenderScaled(UINT width, UINT height) const {
    if (m_facts.decodable && m_codec.decodeScaled)
        return m_codec.decodeScaled(m_bytes, width, height);
    // Without a scaled decoder the requested size is only a box for Render; a picture that comes
    // back at another size, say 100 x 75 when 87 x 57 was asked for, is resampled to the exact
    // one.
    auto picture = Render(width, height);
    if (picture && (picture->width != width || picture->height != height))
        return Resample(*picture, width, height);
    return picture;
}

}  // namespace nemar::imaging
