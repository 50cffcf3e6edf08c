// An image the factory made from encoded bytes (a file, a stream or a caller's buffer): it keeps
// the bytes and the facts read from them, and decodes on each draw or bitmap request, so a
// JPEG is only ever decoded at the size that request needs.
#pragma once

#include "codec.h"
#include "picture_source.h"

#include <nemar/com_object.h>

#include <memory>
#include <vector>

namespace nemar::imaging {

class SourceImage final
    : public ComObject<Implements<IImage, IID_IImage>, Implements<PictureSource, IID_PictureSource>> {
public:
    // Reads the facts of `bytes` (owned) or of `borrowed` (the caller keeps it alive while the
    // image lives). E_OUTOFMEMORY, or E_FAIL for bytes no decoder reads.
    static HRESULT Create(std::vector<std::uint8_t> bytes, IImage** image) noexcept;
    static HRESULT CreateBorrowed(Bytes borrowed, IImage** image) noexcept;
    // The same over bytes that `keeper` keeps alive (a locked stream block) while the image
    // lives.
    static HRESULT CreateKept(Bytes bytes, std::shared_ptr<const void> keeper,
                              IImage** image) noexcept;

    STDMETHODIMP GetPhysicalDimension(SIZE* size) noexcept override;
    STDMETHODIMP GetImageInfo(ImageInfo* info) noexcept override;
    STDMETHODIMP SetImageFlags(UINT flags) noexcept override;
    STDMETHODIMP Draw(HDC dc, const RECT* dst, const RECT* src) noexcept override;
    STDMETHODIMP PushIntoSink(IImageSink* sink) noexcept override;
    STDMETHODIMP GetThumbnail(UINT width, UINT height, IImage** thumbnail) noexcept override;

    const SourceFacts& Facts() const override { return m_facts; }
    std::optional<Picture> Render(UINT boxWidth, UINT boxHeight) const override;
    std::optional<Picture> RenderScaled(UINT width, UINT height) const override;

private:
    SourceImage(std::vector<std::uint8_t> owned, Bytes bytes, const Codec& codec,
                const SourceFacts& facts);
    static HRESULT Make(std::vector<std::uint8_t> owned, Bytes bytes,
                        std::shared_ptr<const void> keeper, IImage** image) noexcept;

    std::vector<std::uint8_t> m_owned;
    std::shared_ptr<const void> m_keeper;
    Bytes m_bytes;
    const Codec& m_codec;
    SourceFacts m_facts;
};

// ImageInfo of a picture with these facts.
ImageInfo InfoOf(const SourceFacts& facts);
// Its size in 0.01 mm.
SIZE PhysicalSizeOf(const SourceFacts& facts);

}  // namespace nemar::imaging
