// Bitmap creation: DDBs (CreateBitmap, CreateCompatibleBitmap) and DIB sections, and the
// colour tables of indexed DIB sections.
#include "api_guard.h"
#include "device_context.h"
#include "dib_layout.h"

#include <nemar/trace.h>

#include <cstdlib>
#include <cstring>

// Creates bitmaps and enters them in the GDI object table, the handle being what the caller gets.
// DDBs go through MakeDdb, which allocates a surface and gives indexed ones their colours; DIB
// sections wrap zeroed memory that the caller also writes to directly. The colour table calls work
// on the surface a memory DC currently targets. Work on objects runs inside Guarded, so it holds
// the GDI lock and an allocation failure becomes a null handle or a zero count.
NEMAR_TRACE_CHANNEL(gdi);

namespace nemar::gdi {

namespace {

// The layout of a DDB of the given depth. 16-bit DDBs are 565, the device's display layout.
std::optional<PixelFormat> DdbFormat(UINT planes, UINT bitsPerPixel) {
    if (planes != 1)
        return std::nullopt;
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8: return PixelFormat::Indexed(static_cast<int>(bitsPerPixel));
    case 16: return PixelFormat::Rgb565();
    case 24: return PixelFormat::Rgb24();
    case 32: return PixelFormat::Xrgb32();
    default: return std::nullopt;
    }
}

// The colour table a 4- or 8-bit DDB starts with: a grey ramp, since such a DDB has no table
// of its own on a true-colour display.
void SetGreyRamp(Surface& surface) {
    // The ramp spans black to white: 16 entries step by 17 (0, 17, ... 255), and with 256 entries
    // the level equals the index. MakeDdb keeps 1-bit surfaces away from here.
    int entries = 1 << surface.Format().bitsPerPixel;
    std::vector<RGBQUAD> ramp(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        auto level = static_cast<BYTE>(i * 255 / (entries - 1));
        ramp[static_cast<std::size_t>(i)] = RGBQUAD{level, level, level, 0};
    }
    surface.SetPaletteEntries(0, ramp.data(), ramp.size());
}

HBITMAP InsertBitmap(std::shared_ptr<Bitmap> bitmap) {
    return static_cast<HBITMAP>(InsertObject(std::move(bitmap)));
}

// Allocates the surface, sets its colours and returns a new handle, or null with the last error
// set if allocation fails. A null or empty `palette` means the grey ramp for 4 and 8 bits; a
// monochrome surface then keeps the table it was allocated with.
HBITMAP MakeDdb(int width, int height, const PixelFormat& format,
                const std::vector<RGBQUAD>* palette) {
    std::shared_ptr<Surface> surface = Surface::Allocate(width, height, format);
    if (!surface) {
        // Allocate reports failure only as null, so the size tells a bad argument from a lack of
        // memory.
        SetLastError(width <= 0 || height <= 0 ? ERROR_INVALID_PARAMETER
                                               : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (palette && !palette->empty())
        surface->SetPaletteEntries(0, palette->data(), palette->size());
    else if (format.Indexed() && format.bitsPerPixel > 1)
        SetGreyRamp(*surface);
    return InsertBitmap(std::make_shared<Bitmap>(std::move(surface), false));
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        std::optional<PixelFormat> format = DdbFormat(planes, bitsPerPixel);
        // Negative sizes are refused before zero is looked at, so -1 by 0 is an error and not the
        // stock bitmap.
        if (!format || width < 0 || height < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // A zero size gives the stock 1x1 monochrome bitmap, as on the device.
        if (width == 0 || height == 0)
            return static_cast<HBITMAP>(StockBitmap()->Handle());
        HBITMAP handle = MakeDdb(width, height, *format, nullptr);
        if (!handle || !bits)
            return handle;
        // The caller's rows are padded to 16 bits; ours to 32.
        auto bitmap = FindObjectAs<Bitmap>(handle, ObjectKind::Bitmap);
        Surface& pixels = bitmap->Pixels();
        // For 3 pixels of 24 bits the caller's stride is 10 bytes, of which 9 hold pixels. Only
        // those 9 are copied, so the caller's padding is never read and each row lands at the
        // surface's own stride.
        std::size_t sourceStride =
            ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.Row(y), static_cast<const std::uint8_t*>(bits) + y * sourceStride,
                        rowBytes);
        return handle;
    });
}

// The rows at bmBits are read with the 16-bit padding CreateBitmap assumes; bmWidthBytes is not
// consulted. No lock is needed here, since CreateBitmap takes it.
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes,
                        bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dcHandle, int width, int height) {
    return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        std::shared_ptr<DeviceContext> dc = FindDc(dcHandle);
        if (!dc)
            return nullptr;
        if (width < 0 || height < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (width == 0 || height == 0)
            return static_cast<HBITMAP>(StockBitmap()->Handle());
        // A memory DC gives its current bitmap's layout (monochrome for a fresh DC, as on the
        // device); a window DC the 32-bit layout of the window surfaces.
        if (dc->Type() == DcType::Memory) {
            // The palette goes along with the format, so an indexed bitmap made from a DIB
            // section's DC gets that section's colours and not the grey ramp.
            const Surface& current = dc->Target();
            return MakeDdb(width, height, current.Format(), &current.Palette());
        }
        return MakeDdb(width, height, PixelFormat::Xrgb32(), nullptr);
    });
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD offset) {
    return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        // Cleared first, so every later failure leaves the caller with a null pointer.
        if (bits)
            *bits = nullptr;
        if (section) {
            NEMAR_FIXME("DIB sections over a file mapping are not provided");
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        std::optional<DibLayout> layout = ReadDibLayout(info, SIZE_MAX, usage);
        if (!layout) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // Zeroed, so a new section starts with all pixel bits 0.
        void* memory = std::calloc(layout->ImageBytes(), 1);
        if (!memory) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // From here the memory is freed through `owner`, also when a later allocation throws.
        std::shared_ptr<void> owner(memory, std::free);
        std::shared_ptr<Surface> surface = WrapDibBits(*layout, memory, owner);
        auto bitmap = std::make_shared<Bitmap>(std::move(surface), true);
        // The stored header is cut to the plain BITMAPINFOHEADER, so biSize must say so even if
        // the caller passed a longer one. A biSizeImage of 0 is replaced by the computed size.
        BITMAPINFOHEADER& header = bitmap->DibHeader();
        header = info->bmiHeader;
        header.biSize = sizeof(BITMAPINFOHEADER);
        if (header.biSizeImage == 0)
            header.biSizeImage = static_cast<DWORD>(layout->ImageBytes());
        HBITMAP handle = InsertBitmap(std::move(bitmap));
        // This is the surface's own memory, so what the caller writes through it is in the bitmap
        // without a further copy.
        if (handle && bits)
            *bits = memory;
        return handle;
    });
}

UINT GetDIBColorTable(HDC dcHandle, UINT start, UINT count, RGBQUAD* colors) {
    return Guarded<UINT>(0, [&]() -> UINT {
        std::shared_ptr<DeviceContext> dc = FindDc(dcHandle);
        if (!dc || !colors)
            return 0;
        const std::vector<RGBQUAD>& palette = dc->Target().Palette();
        // A start past the end, or a surface without a table, gives 0. The test also keeps the
        // subtraction below from wrapping: with 16 entries, start 10 and count 20, 6 are copied.
        if (dc->Type() != DcType::Memory || start >= palette.size())
            return 0;
        UINT n = std::min<UINT>(count, static_cast<UINT>(palette.size() - start));
        std::memcpy(colors, palette.data() + start, n * sizeof(RGBQUAD));
        return n;
    });
}

UINT SetDIBColorTable(HDC dcHandle, UINT start, UINT count, const RGBQUAD* colors) {
    return Guarded<UINT>(0, [&]() -> UINT {
        std::shared_ptr<DeviceContext> dc = FindDc(dcHandle);
        // As with reading, only a memory DC's table can be reached; the result is the count
        // SetPaletteEntries reports.
        if (!dc || !colors || dc->Type() != DcType::Memory)
            return 0;
        return static_cast<UINT>(dc->Target().SetPaletteEntries(start, colors, count));
    });
}
