// What the component's own images and bitmaps have in common beneath IImage: their facts and
// their pixels at a size. The factory and the bitmap operations reach it by QueryInterface with
// IID_PictureSource, so an IImage of another maker is told apart (it answers E_NOINTERFACE).
#pragma once

#include "picture.h"

#include <imagingapi.h>

#include <optional>

namespace nemar::imaging {

DEFINE_GUID(IID_PictureSource, 0x4E454D41, 0x4950, 0x4943, 0x80, 0x00, 0x53, 0x4F, 0x55, 0x52,
            0x43, 0x45);

struct PictureSource : IUnknown {
    virtual const SourceFacts& Facts() const = 0;
    // The pixels at no less than the box (0 x 0: own size; the JPEG source shrinks in the DCT),
    // never larger than the picture; nullopt when they cannot be decoded.
    virtual std::optional<Picture> Render(UINT boxWidth, UINT boxHeight) const = 0;
    // The pixels at exactly width x height (within the component's limits), scaled with the
    // averaging filter from the pixels at that box; nullopt when they cannot be decoded.
    virtual std::optional<Picture> RenderScaled(UINT width, UINT height) const = 0;
};

// The PictureSource under an IImage, with a reference the caller releases; null for an image
// the component did not make.
PictureSource* SourceOf(IUnknown* image);

// Draws `source` (at its facts' resolution) into dst, the part src (0.01 mm, y up from the
// bottom edge; null for all) scaled to fit. E_INVALIDARG for an empty part or dst.
HRESULT DrawPicture(HDC dc, const RECT& dst, const RECT* src, const PictureSource& source);

}  // namespace nemar::imaging
