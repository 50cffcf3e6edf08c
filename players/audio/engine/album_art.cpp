// AlbumArt: the source image from a file or a tag's bytes, the decode of small pictures at
// their own size first, and the two scaled copies.
#include "album_art.h"

#include "release_and_clear.h"

#include "device/imaging_factory.h"

#include <windows.h>

namespace tunora {

namespace {

// Pictures below this in both directions are decoded whole before they are scaled, which
// scales them more smoothly than scaling straight from the coded data.
constexpr UINT kDecodeFirstBelow = 500;
constexpr LONG kSmallBelowWidth = 210;
constexpr LONG kSmallBelowHeight = 270;

// A bitmap of the source at width x height, as an IImage; null on failure.
IImage* BitmapOf(IImage* source, UINT width, UINT height, bool* interfaceFailed = nullptr) {
    IImagingFactory* factory = GetImagingFactory();
    IBitmapImage* bitmap = nullptr;
    if (!factory ||
        FAILED(factory->CreateBitmapFromImage(source, width, height, PixelFormatDontCare,
                                              InterpolationHintAveraging, &bitmap)) ||
        !bitmap)
        return nullptr;
    IImage* image = nullptr;
    if (FAILED(bitmap->QueryInterface(IID_IImage, reinterpret_cast<void**>(&image))))
        image = nullptr;
    bitmap->Release();
    if (!image && interfaceFailed)
        *interfaceFailed = true;
    return image;
}

}  // namespace

AlbumArt::~AlbumArt() {
    Release();
}

void AlbumArt::Release() {
    ReleaseAndClear(m_large);
    ReleaseAndClear(m_small);
}

bool AlbumArt::LoadFromFile(const WCHAR* path) {
    Release();
    IImagingFactory* factory = GetImagingFactory();
    IImage* source = nullptr;
    if (!factory || !path || FAILED(factory->CreateImageFromFile(path, &source)) || !source)
        return false;
    return Scale(source);
}

bool AlbumArt::LoadFromMemory(const void* data, UINT size) {
    Release();
    IImagingFactory* factory = GetImagingFactory();
    IImage* source = nullptr;
    if (!factory || !data ||
        FAILED(factory->CreateImageFromBuffer(data, size, BufferDisposalFlagNone, &source)) ||
        !source)
        return false;
    return Scale(source);
}

// Takes over the source's reference.
bool AlbumArt::Scale(IImage* source) {
    ImageInfo info{};
    if (FAILED(source->GetImageInfo(&info))) {
        source->Release();
        return false;
    }
    if (info.Width < kDecodeFirstBelow && info.Height < kDecodeFirstBelow) {
        IImage* decoded = BitmapOf(source, info.Width, info.Height);
        source->Release();
        if (!decoded)
            return false;
        source = decoded;
    }
    m_large = BitmapOf(source, kLargeSide, kLargeSide);
    if (!m_large) {
        source->Release();
        return false;
    }
    bool interfaceFailed = false;
    m_small = BitmapOf(source, kSmallSide, kSmallSide, &interfaceFailed);
    if (!m_small)
        OutputDebugStringW(interfaceFailed ? u"Small Image loading  fail 2\n"
                                           : u"Small Image loading  fail\n");
    source->Release();
    return true;
}

bool AlbumArt::Draw(HDC dc, const RECT* destination, const RECT* source) {
    if (!destination)
        return false;
    LONG width = destination->right - destination->left;
    LONG height = destination->bottom - destination->top;
    IImage* image =
        m_small && width < kSmallBelowWidth && height < kSmallBelowHeight ? m_small : m_large;
    return image && image->Draw(dc, destination, source) == S_OK;
}

}  // namespace tunora
