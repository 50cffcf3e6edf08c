// The imaging factory: the one object programs create, from which every image, bitmap, decoder
// and encoder comes. It holds no state of its own, so any number of threads may use one factory
// at the same time.
#pragma once

#include <combase.h>
#include <imagingapi.h>

namespace nemar::imaging {

// Declares a COM object that can be aggregated, built on the DirectShow base class CUnknown.
// Outside code gets one through CreateInstance, since the constructor is private, and then works
// through IImagingFactory. What a method makes comes back through its last pointer parameters, and
// the HRESULT tells whether it was made. These methods are noexcept, so an implementation must
// turn an exception such as std::bad_alloc into a failure code: one that escaped would end the
// process.
class ImagingFactory final : public CUnknown, public IImagingFactory {
public:
    // Has the shape the base classes' factory template calls, which is why a failure is reported
    // through `result` beside the returned pointer.
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    // Sends QueryInterface, AddRef and Release to the owner: the outer object when aggregated,
    // otherwise this object's own non-delegating versions.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    STDMETHODIMP CreateImageFromStream(IStream* stream, IImage** image) noexcept override;
    STDMETHODIMP CreateImageFromFile(const WCHAR* fileName, IImage** image) noexcept override;
    STDMETHODIMP CreateImageFromBuffer(const void* buffer, UINT size, BufferDisposalFlag disposal,
                                       IImage** image) noexcept override;
    STDMETHODIMP CreateNewBitmap(UINT width, UINT height, PixelFormat format,
                                 IBitmapImage** bitmap) noexcept override;
    STDMETHODIMP CreateBitmapFromImage(IImage* image, UINT width, UINT height, PixelFormat format,
                                       InterpolationHint hints,
                                       IBitmapImage** bitmap) noexcept override;
    STDMETHODIMP CreateBitmapFromBuffer(BitmapData* data, IBitmapImage** bitmap) noexcept override;
    STDMETHODIMP CreateImageDecoder(IStream* stream, DecoderInitFlag flags,
                                    IImageDecoder** decoder) noexcept override;
    STDMETHODIMP CreateImageEncoderToStream(const CLSID* clsid, IStream* stream,
                                            IImageEncoder** encoder) noexcept override;
    STDMETHODIMP CreateImageEncoderToFile(const CLSID* clsid, const WCHAR* fileName,
                                          IImageEncoder** encoder) noexcept override;
    STDMETHODIMP GetInstalledDecoders(UINT* count, ImageCodecInfo** decoders) noexcept override;
    STDMETHODIMP GetInstalledEncoders(UINT* count, ImageCodecInfo** encoders) noexcept override;
    STDMETHODIMP InstallImageCodec(const ImageCodecInfo* codec) noexcept override;
    STDMETHODIMP UninstallImageCodec(const WCHAR* codecName, UINT flags) noexcept override;

private:
    explicit ImagingFactory(LPUNKNOWN outer);
};

}  // namespace nemar::imaging
