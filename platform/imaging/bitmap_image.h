// A bitmap of the component: 32-bit pixels in memory (PixelFormat32bppRGB, or 32bppARGB when
// made from a picture with alpha), with the image, bitmap and basic-operation interfaces.
// Turning, flipping, cutting and scaling each make a new bitmap and leave this one as it is.
#pragma once

#include "picture_source.h"

#include <nemar/com_object.h>

namespace nemar::imaging {

class BitmapImage final
    : public ComObject<Implements<IBitmapImage, IID_IBitmapImage>, Implements<IImage, IID_IImage>,
                       Implements<IBasicBitmapOps, IID_IBasicBitmapOps>,
                       Implements<PictureSource, IID_PictureSource>> {
public:
    // A bitmap holding `picture`, at the resolution of `facts` (its format becomes the
    // bitmap's: ImageFormatMemoryBMP and a 32-bit pixel format).
    static HRESULT Create(Picture picture, const SourceFacts& facts, bool alpha,
                          IBitmapImage** bitmap) noexcept;

    // IBitmapImage
    STDMETHODIMP GetSize(SIZE* size) noexcept override;
    STDMETHODIMP GetPixelFormatID(PixelFormat* format) noexcept override;
    STDMETHODIMP LockBits(const RECT* rect, UINT flags, PixelFormat format,
                          BitmapData* data) noexcept override;
    STDMETHODIMP UnlockBits(const BitmapData* data) noexcept override;
    STDMETHODIMP GetPalette(ColorPalette** palette) noexcept override;
    STDMETHODIMP SetPalette(const ColorPalette* palette) noexcept override;
    // IImage
    STDMETHODIMP GetPhysicalDimension(SIZE* size) noexcept override;
    STDMETHODIMP GetImageInfo(ImageInfo* info) noexcept override;
    STDMETHODIMP SetImageFlags(UINT flags) noexcept override;
    STDMETHODIMP Draw(HDC dc, const RECT* dst, const RECT* src) noexcept override;
    STDMETHODIMP PushIntoSink(IImageSink* sink) noexcept override;
    STDMETHODIMP GetThumbnail(UINT width, UINT height, IImage** thumbnail) noexcept override;
    // IBasicBitmapOps
    STDMETHODIMP Clone(const RECT* rect, IBitmapImage** out, BOOL needCloneProperty) noexcept
        override;
    STDMETHODIMP Flip(BOOL flipX, BOOL flipY, IBitmapImage** out) noexcept override;
    STDMETHODIMP Resize(UINT width, UINT height, PixelFormat format, InterpolationHint hints,
                        IBitmapImage** out) noexcept override;
    STDMETHODIMP Rotate(float angle, InterpolationHint hints, IBitmapImage** out) noexcept
        override;
    STDMETHODIMP AdjustBrightness(float percent) noexcept override;
    STDMETHODIMP AdjustContrast(float shadow, float highlight) noexcept override;
    STDMETHODIMP AdjustGamma(float gamma) noexcept override;
    // PictureSource
    const SourceFacts& Facts() const override { return m_facts; }
    std::optional<Picture> Render(UINT boxWidth, UINT boxHeight) const override;
    std::optional<Picture> RenderScaled(UINT width, UINT height) const override;

private:
    BitmapImage(Picture picture, const SourceFacts& facts);
    // A new bitmap of the same resolution and format.
    HRESULT Derived(Picture picture, IBitmapImage** out) const noexcept;

    Picture m_picture;
    SourceFacts m_facts;
    bool m_locked = false;
};

}  // namespace nemar::imaging
