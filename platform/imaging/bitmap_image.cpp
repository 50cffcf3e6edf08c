// Bitmaps in memory and their operations.
#include "bitmap_image.h"
#include "resample.h"
#include "source_image.h"

#include <nemar/trace.h>

#include <cmath>
#include <new>

// Keeps one 32-bit picture with the facts that describe it, and answers size, format, lock and
// drawing calls from that pair. Each operation that yields a bitmap fills a separate Picture and
// passes it to Derived, which goes through Create, so the new facts always follow the new pixels.
// LockBits hands out the stored pixels themselves and m_locked keeps a second lock out until
// UnlockBits. Drawing and the picture-making operations turn bad_alloc into E_OUTOFMEMORY, because
// an exception leaving a noexcept method would end the process.
NEMAR_TRACE_CHANNEL(imaging);

namespace nemar::imaging {

namespace {

bool IsQuarterTurn(float angle, int* quarters) {
    const float turns = angle / 90.0f;
    const float whole = std::round(turns);
    // The tolerance is in turns, so an angle within about 0.009 degrees of a multiple of 90 still
    // counts.
    if (std::fabs(turns - whole) > 1e-4f)
        return false;
    *quarters = ((int(whole) % 4) + 4) % 4;
    return true;
}

// The picture turned clockwise by a number of quarter turns.
Picture Turned(const Picture& in, int quarters) {
    Picture out;
    const bool sideways = quarters % 2 != 0;
    // An odd number of quarter turns swaps the sides, so the target coordinates below fit only
    // this shape.
    out.Allocate(sideways ? in.height : in.width, sideways ? in.width : in.height);
    for (UINT y = 0; y < in.height; ++y) {
        const std::uint8_t* row = in.Row(y);
        for (UINT x = 0; x < in.width; ++x) {
            UINT ox = x, oy = y;
            switch (quarters) {
            // A 3x2 picture turned once becomes 2x3: its top left pixel (0,0) lands at (1,0), the
            // top right, and its bottom left (0,1) lands at (0,0).
            case 1: ox = in.height - 1 - y; oy = x; break;
            case 2: ox = in.width - 1 - x; oy = in.height - 1 - y; break;
            case 3: ox = y; oy = in.width - 1 - x; break;
            default: break;
            }
            std::copy_n(row + std::size_t(x) * 4, 4, out.Row(oy) + std::size_t(ox) * 4);
        }
    }
    return out;
}

}  // namespace

BitmapImage::BitmapImage(Picture picture, const SourceFacts& facts)
    : m_picture(std::move(picture)), m_facts(facts) {}

HRESULT BitmapImage::Create(Picture picture, const SourceFacts& facts, bool alpha,
                            IBitmapImage** bitmap) noexcept {
    if (!bitmap)
        return E_POINTER;
    *bitmap = nullptr;
    // The caller's facts supply the resolution and colour space; what depends on the pixels is
    // replaced. The size comes from the picture because a turned, cut or scaled one no longer
    // matches the source, and it must be read before the picture is moved from below.
    SourceFacts own = facts;
    own.format = ImageFormatMemoryBMP;
    own.pixelFormat = alpha ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    own.width = picture.width;
    own.height = picture.height;
    own.flags = (facts.flags & (ImageFlagsHasRealDPI | ImageFlagsColorSpaceRGB |
                                ImageFlagsColorSpaceGRAY)) |
                (alpha ? ImageFlagsHasAlpha : 0);
    own.decodable = true;
    auto* object = new (std::nothrow) BitmapImage(std::move(picture), own);
    if (!object)
        return E_OUTOFMEMORY;
    *bitmap = object;
    return S_OK;
}

// Alpha is recovered from the pixel format, which Create set to one of two values, so a derived
// bitmap keeps its parent's alpha setting.
HRESULT BitmapImage::Derived(Picture picture, IBitmapImage** out) const noexcept {
    return Create(std::move(picture), m_facts, m_facts.pixelFormat == PixelFormat32bppARGB, out);
}

STDMETHODIMP BitmapImage::GetSize(SIZE* size) noexcept {
    if (!size)
        return E_INVALIDARG;
    *size = SIZE{LONG(m_picture.width), LONG(m_picture.height)};
    return S_OK;
}

STDMETHODIMP BitmapImage::GetPixelFormatID(PixelFormat* format) noexcept {
    if (!format)
        return E_INVALIDARG;
    *format = m_facts.pixelFormat;
    return S_OK;
}

STDMETHODIMP BitmapImage::LockBits(const RECT* rect, UINT flags, PixelFormat format,
                                   BitmapData* data) noexcept {
    if (!data || !(flags & (ImageLockModeRead | ImageLockModeWrite)))
        return E_INVALIDARG;
    if (format != PixelFormatDontCare && format != PixelFormat32bppRGB &&
        format != PixelFormat32bppARGB) {
        NEMAR_FIXME("LockBits in pixel format 0x%x not provided", unsigned(format));
        return E_NOTIMPL;
    }
    if (flags & ImageLockModeUserInputBuf) {
        NEMAR_FIXME("LockBits into the caller's buffer not provided");
        return E_NOTIMPL;
    }
    RECT part = rect ? *rect : RECT{0, 0, LONG(m_picture.width), LONG(m_picture.height)};
    // Checked before the lock is taken, so a refused rectangle leaves the bitmap unlocked.
    if (!m_picture.Holds(part))
        return E_INVALIDARG;
    if (m_locked)
        return E_FAIL;  // one lock at a time, as the device's bitmaps allow
    m_locked = true;
    data->Width = UINT(part.right - part.left);
    data->Height = UINT(part.bottom - part.top);
    // The stride is that of the whole picture even for a partial lock, so a caller must step rows
    // by Stride, not by Width * 4.
    data->Stride = INT(m_picture.Stride());
    // The requested format is only reported back; the pixels are not converted, as both accepted
    // formats take four bytes.
    data->PixelFormat = format == PixelFormatDontCare ? m_facts.pixelFormat : format;
    // Points into m_picture at the rectangle's top left pixel, so writes change the bitmap at once
    // and UnlockBits has nothing to copy back.
    data->Scan0 = m_picture.Row(UINT(part.top)) + std::size_t(part.left) * 4;
    data->Reserved = 0;
    return S_OK;
}

STDMETHODIMP BitmapImage::UnlockBits(const BitmapData* data) noexcept {
    if (!data || !m_locked)
        return E_INVALIDARG;
    m_locked = false;
    return S_OK;
}

STDMETHODIMP BitmapImage::GetPalette(ColorPalette** palette) noexcept {
    if (palette)
        *palette = nullptr;
    return E_NOTIMPL;  // 32-bit bitmaps have no palette
}

STDMETHODIMP BitmapImage::SetPalette(const ColorPalette*) noexcept {
    return E_NOTIMPL;
}

STDMETHODIMP BitmapImage::GetPhysicalDimension(SIZE* size) noexcept {
    if (!size)
        return E_INVALIDARG;
    *size = PhysicalSizeOf(m_facts);
    return S_OK;
}

STDMETHODIMP BitmapImage::GetImageInfo(ImageInfo* info) noexcept {
    if (!info)
        return E_INVALIDARG;
    *info = InfoOf(m_facts);
    return S_OK;
}

// Accepts any flags and drops them; GetImageInfo goes on reporting those set by Create.
STDMETHODIMP BitmapImage::SetImageFlags(UINT) noexcept {
    return S_OK;
}

STDMETHODIMP BitmapImage::Draw(HDC dc, const RECT* dst, const RECT* src) noexcept {
    if (!dst)
        return E_INVALIDARG;
    try {
        return DrawPicture(dc, *dst, src, *this);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP BitmapImage::PushIntoSink(IImageSink*) noexcept {
    NEMAR_FIXME("PushIntoSink not provided");
    return E_NOTIMPL;
}

STDMETHODIMP BitmapImage::GetThumbnail(UINT, UINT, IImage** thumbnail) noexcept {
    NEMAR_FIXME("GetThumbnail not provided");
    if (thumbnail)
        *thumbnail = nullptr;
    return E_NOTIMPL;
}

// A null rect copies the whole picture. The property argument is ignored.
STDMETHODIMP BitmapImage::Clone(const RECT* rect, IBitmapImage** out, BOOL) noexcept {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    RECT part = rect ? *rect : RECT{0, 0, LONG(m_picture.width), LONG(m_picture.height)};
    if (!m_picture.Holds(part))
        return E_INVALIDARG;
    try {
        auto copy = Cut(m_picture, UINT(part.left), UINT(part.top), UINT(part.right - part.left),
                        UINT(part.bottom - part.top));
        if (!copy)
            return E_OUTOFMEMORY;
        return Derived(std::move(*copy), out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP BitmapImage::Flip(BOOL flipX, BOOL flipY, IBitmapImage** out) noexcept {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    try {
        Picture copy;
        if (!copy.Allocate(m_picture.width, m_picture.height))
            return E_OUTOFMEMORY;
        for (UINT y = 0; y < copy.height; ++y) {
            // Rows and columns are mirrored on the source side while the target fills in order.
            // With both flags set the result equals a half turn; with neither it is a plain copy.
            const std::uint8_t* row = m_picture.Row(flipY ? copy.height - 1 - y : y);
            std::uint8_t* target = copy.Row(y);
            for (UINT x = 0; x < copy.width; ++x)
                std::copy_n(row + std::size_t(flipX ? copy.width - 1 - x : x) * 4, 4,
                            target + std::size_t(x) * 4);
        }
        return Derived(std::move(copy), out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The pixel format and interpolation hint are ignored: the result keeps this bitmap's format, and
// Resample alone decides the filtering. An empty result from it is reported as a bad argument.
STDMETHODIMP BitmapImage::Resize(UINT width, UINT height, PixelFormat, InterpolationHint,
                                 IBitmapImage** out) noexcept {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    try {
        auto scaled = Resample(m_picture, width, height);
        if (!scaled)
            return E_INVALIDARG;
        return Derived(std::move(*scaled), out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP BitmapImage::Rotate(float angle, InterpolationHint, IBitmapImage** out) noexcept {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    int quarters = 0;
    if (!IsQuarterTurn(angle, &quarters)) {
        NEMAR_FIXME("Rotate by %g degrees: only quarter turns are provided", double(angle));
        return E_NOTIMPL;
    }
    try {
        // Zero quarters still makes a separate bitmap, so the caller gets a new object for a full
        // turn too.
        return Derived(Turned(m_picture, quarters), out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP BitmapImage::AdjustBrightness(float) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP BitmapImage::AdjustContrast(float, float) noexcept {
    return E_NOTIMPL;
}
STDMETHODIMP BitmapImage::AdjustGamma(float) noexcept {
    return E_NOTIMPL;
}

// The box is ignored: the pixels exist already at full size, so the whole picture is returned by
// value.
std::optional<Picture> BitmapImage::Render(UINT, UINT) const {
    return m_picture;
}

std::optional<Picture> BitmapImage::RenderScaled(UINT width, UINT height) const {
    return Resample(m_picture, width, height);
}

}  // namespace nemar::imaging
