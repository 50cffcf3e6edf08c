// Pens, brushes, fonts and the object calls shared by every kind: GetStockObject,
// SelectObject, DeleteObject, GetObject, GetObjectType. Also the stock objects themselves.
#include "api_guard.h"
#include "device_context.h"
#include "drawing_objects.h"
#include "font.h"

#include <nemar/trace.h>

#include <cstring>

// Creates pens, brushes and fonts behind handles, and serves the calls that accept handles of more
// than one kind. A creation call checks and normalises the caller's description, then InsertObject
// turns the new object into a handle; later calls turn the handle back into an object with
// FindObject and branch on its Kind(). Selecting a pen, brush or font stores a shared_ptr in the
// DC's state and hands back the handle that was there before. Stock objects come from one table
// built on first use, and DeleteObject leaves them in place.
NEMAR_TRACE_CHANNEL(gdi);

namespace nemar::gdi {

namespace {

// DC_PEN is the highest stock index filled below, so the table is indexed directly by the stock
// constants. Indexes that get no object, such as DEFAULT_PALETTE, stay null.
constexpr int kStockCount = DC_PEN + 1;

// The font every DC starts with, and the stock font objects: the default UI face at 13 pixels.
LOGFONTW StockLogFont(bool fixedPitch) {
    LOGFONTW font{};
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = fixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    return font;
}

// Holds a reference to each stock object, so their handles stay usable when no DC has them
// selected. The bitmap sits outside the array because GetStockObject has no index for it.
struct StockObjects {
    std::shared_ptr<GdiObject> objects[kStockCount];
    std::shared_ptr<Bitmap> bitmap;

    StockObjects() {
        auto brush = [](COLORREF color) {
            return std::make_shared<Brush>(LOGBRUSH{BS_SOLID, color, 0});
        };
        auto pen = [](UINT style, COLORREF color) {
            return std::make_shared<Pen>(LOGPEN{style, POINT{1, 0}, color});
        };
        objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = std::make_shared<Brush>(LOGBRUSH{BS_NULL, 0, 0});
        objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = pen(PS_NULL, 0);
        for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, SYSTEM_FIXED_FONT})
            objects[index] = std::make_shared<Font>(StockLogFont(true));
        for (int index : {ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, DEFAULT_GUI_FONT})
            objects[index] = std::make_shared<Font>(StockLogFont(false));
        // DC_BRUSH and DC_PEN draw with the DC's own colour (SetDCBrushColor, SetDCPenColor);
        // their objects only mark the selection.
        objects[DC_BRUSH] = brush(RGB(255, 255, 255));
        objects[DC_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        for (auto& object : objects) {
            if (object)
                InsertObject(object, true);
        }
        bitmap = std::make_shared<Bitmap>(Surface::Allocate(1, 1, PixelFormat::Indexed(1)), false);
        InsertObject(bitmap, true);
    }
};

// Built by the first caller, while other threads wait for that construction. The table is never
// deleted, so stock objects outlast static destructors at exit. The constructor must not reach
// Stock() again, since the static is still being initialised then.
StockObjects& Stock() {
    static StockObjects* stock = new StockObjects;
    return *stock;
}

// Copies an object's description into the caller's buffer: GetObject's shared rule (a null
// buffer asks for the size; a short buffer takes what fits, except for bitmaps).
template <class T>
int CopyOut(const T& value, int bufferBytes, void* buffer) {
    if (!buffer)
        return sizeof(T);
    int bytes = bufferBytes < static_cast<int>(sizeof(T)) ? bufferBytes : sizeof(T);
    // A zero or negative size must stop here: cast to size_t, -1 would become a huge copy length.
    // With a 16-byte LOGPEN, a buffer of 8 gets the first 8 bytes and the result 8; a buffer of
    // 100 gets 16.
    if (bytes <= 0)
        return 0;
    std::memcpy(buffer, &value, static_cast<std::size_t>(bytes));
    return bytes;
}

// Fills a BITMAP first, since both answers need it: alone, or as the first member of a DIBSECTION.
// Unlike CopyOut, it gives a buffer that is too small nothing at all.
int GetBitmapObject(const Bitmap& bitmap, int bufferBytes, void* buffer) {
    const Surface& pixels = bitmap.Pixels();
    BITMAP bm{};
    bm.bmWidth = pixels.Width();
    bm.bmHeight = pixels.Height();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(pixels.Format().bitsPerPixel);
    // The two kinds pad rows differently: for 10 pixels of 1 bit, a device bitmap reports ((10 +
    // 15) / 16) * 2 = 2 bytes, while a DIB row, padded to 32 bits, takes 4.
    if (bitmap.IsDibSection()) {
        bm.bmWidthBytes = static_cast<LONG>(DibStride(bm.bmWidth, bm.bmBitsPixel));
        // bmBits is the lowest address of the bits: the bottom row of a bottom-up DIB.
        bm.bmBits = pixels.Stride() < 0 ? pixels.Row(pixels.Height() - 1) : pixels.Row(0);
    } else {
        // A DDB reports rows rounded to 16 bits, as the device does; its bits are not shown.
        bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;
    }
    if (!buffer)
        return bitmap.IsDibSection() ? sizeof(DIBSECTION) : sizeof(BITMAP);
    // A DIB section whose caller offers less than a DIBSECTION falls through to the plain BITMAP
    // answer, so code that knows only BITMAP works with both kinds.
    if (bitmap.IsDibSection() && bufferBytes >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = bitmap.DibHeader();
        const PixelFormat& format = pixels.Format();
        if (format.bitsPerPixel == 16 || format.bitsPerPixel == 32) {
            ds.dsBitfields[0] = format.redMask;
            ds.dsBitfields[1] = format.greenMask;
            ds.dsBitfields[2] = format.blueMask;
        }
        std::memcpy(buffer, &ds, sizeof ds);
        return sizeof(DIBSECTION);
    }
    if (bufferBytes < static_cast<int>(sizeof(BITMAP))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof(BITMAP);
}

HGDIOBJ SelectBitmapInto(DeviceContext& dc, const std::shared_ptr<Bitmap>& bitmap) {
    std::shared_ptr<Bitmap> previous;
    // SelectBitmap can refuse, so `previous` is read only after it succeeds.
    if (!dc.SelectBitmap(bitmap, &previous)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return previous->Handle();
}

}  // namespace

// Null covers both an index out of range and one in range that has no object, so GetStockObject
// needs a single test.
std::shared_ptr<GdiObject> StockObject(int index) {
    if (index < 0 || index >= kStockCount)
        return nullptr;
    return Stock().objects[index];
}

std::shared_ptr<Bitmap> StockBitmap() {
    return Stock().bitmap;
}

HPEN InsertPen(const LOGPEN& pen) {
    return static_cast<HPEN>(InsertObject(std::make_shared<Pen>(pen)));
}

HBRUSH InsertBrush(const LOGBRUSH& brush) {
    return static_cast<HBRUSH>(InsertObject(std::make_shared<Brush>(brush)));
}

}  // namespace nemar::gdi

using namespace nemar::gdi;

HGDIOBJ GetStockObject(int object) {
    return Guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
        std::shared_ptr<GdiObject> stock = StockObject(object);
        if (!stock) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return stock->Handle();
    });
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return Guarded<HBRUSH>(nullptr, [&] { return InsertBrush(LOGBRUSH{BS_SOLID, color, 0}); });
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    return Guarded<HBRUSH>(nullptr, [&]() -> HBRUSH {
        if (!brush) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) {
            NEMAR_FIXME("brush style %u not provided", brush->lbStyle);
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        return InsertBrush(*brush);
    });
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // A negative style becomes a very large UINT, so the single upper bound in CreatePenIndirect
    // rejects it: -1 turns into 0xFFFFFFFF.
    LOGPEN pen{static_cast<UINT>(style), POINT{width, 0}, color};
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return Guarded<HPEN>(nullptr, [&]() -> HPEN {
        if (!pen || pen->lopnStyle > PS_INSIDEFRAME) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // Adjustments go into a copy, as the caller's struct is const. A width of -3 is stored as
        // 0; a dashed pen keeps its style at width 1 and becomes solid at width 2.
        LOGPEN copy = *pen;
        if (copy.lopnWidth.x < 0)
            copy.lopnWidth.x = 0;
        // Styled pens draw solid when wider than one pixel, as on the device.
        if (copy.lopnWidth.x > 1 && copy.lopnStyle >= PS_DASH && copy.lopnStyle <= PS_DASHDOTDOT)
            copy.lopnStyle = PS_SOLID;
        return InsertPen(copy);
    });
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    return Guarded<HFONT>(nullptr, [&]() -> HFONT {
        if (!font) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        LOGFONTW copy = *font;
        copy.lfFaceName[LF_FACESIZE - 1] = 0;  // an unterminated name is cut, not overrun
        return static_cast<HFONT>(InsertObject(std::make_shared<Font>(copy)));
    });
}

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ objectHandle) {
    return Guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
        std::shared_ptr<DeviceContext> dc = FindDc(dcHandle);
        if (!dc)
            return nullptr;
        std::shared_ptr<GdiObject> object = FindObject(objectHandle);
        if (!object) {
            SetInvalidHandle();
            return nullptr;
        }
        // The pen, brush and font cases read the old handle before overwriting the slot, because
        // the slot may hold the last reference to the old object.
        DcState& state = dc->State();
        HGDIOBJ previous = nullptr;
        switch (object->Kind()) {
        case ObjectKind::Pen:
            previous = state.pen->Handle();
            state.pen = std::static_pointer_cast<Pen>(object);
            return previous;
        case ObjectKind::Brush:
            previous = state.brush->Handle();
            state.brush = std::static_pointer_cast<Brush>(object);
            return previous;
        case ObjectKind::Font:
            previous = state.font->Handle();
            state.font = object;
            return previous;
        case ObjectKind::Bitmap:
            return SelectBitmapInto(*dc, std::static_pointer_cast<Bitmap>(object));
        // The region is copied into the clip, not held by the DC, and the result is a complexity
        // code such as SIMPLEREGION cast to a handle. Passing it back to SelectObject does not
        // restore the earlier clip.
        case ObjectKind::Region: {
            int result = SelectClipRgn(dcHandle, static_cast<HRGN>(objectHandle));
            return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(result));
        }
        default:
            SetInvalidHandle();
            return nullptr;
        }
    });
}

BOOL DeleteObject(HGDIOBJ objectHandle) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<GdiObject> object = FindObject(objectHandle);
        if (!object || object->Kind() == ObjectKind::Dc) {
            SetInvalidHandle();
            return FALSE;
        }
        // Stock objects report success and stay in the table, so a program may delete whatever
        // handle it got without harming other users of it.
        if (object->IsStock())
            return TRUE;
        // A DC that has the pen, brush or font selected keeps its own shared_ptr, so the object
        // outlives its handle until another is selected there.
        RemoveObject(objectHandle);
        return TRUE;
    });
}

int GetObjectW(HGDIOBJ objectHandle, int bufferBytes, LPVOID buffer) {
    return Guarded<int>(0, [&]() -> int {
        std::shared_ptr<GdiObject> object = FindObject(objectHandle);
        if (!object) {
            SetInvalidHandle();
            return 0;
        }
        // CopyOut takes its size from the type Log() returns, so each kind reports its own struct.
        // Regions, palettes and DCs have no description here and fail as invalid handles.
        switch (object->Kind()) {
        case ObjectKind::Pen:
            return CopyOut(static_cast<Pen&>(*object).Log(), bufferBytes, buffer);
        case ObjectKind::Brush:
            return CopyOut(static_cast<Brush&>(*object).Log(), bufferBytes, buffer);
        case ObjectKind::Font:
            return CopyOut(static_cast<Font&>(*object).Log(), bufferBytes, buffer);
        case ObjectKind::Bitmap:
            return GetBitmapObject(static_cast<Bitmap&>(*object), bufferBytes, buffer);
        default:
            SetInvalidHandle();
            return 0;
        }
    });
}

DWORD GetObjectType(HGDIOBJ objectHandle) {
    return Guarded<DWORD>(0, [&]() -> DWORD {
        std::shared_ptr<GdiObject> object = FindObject(objectHandle);
        if (!object) {
            SetInvalidHandle();
            return 0;
        }
        switch (object->Kind()) {
        case ObjectKind::Pen: return OBJ_PEN;
        case ObjectKind::Brush: return OBJ_BRUSH;
        case ObjectKind::Font: return OBJ_FONT;
        case ObjectKind::Bitmap: return OBJ_BITMAP;
        case ObjectKind::Region: return OBJ_REGION;
        case ObjectKind::Palette: return OBJ_PAL;
        case ObjectKind::Dc:
            return static_cast<DeviceContext&>(*object).Type() == DcType::Memory ? OBJ_MEMDC
                                                                                 : OBJ_DC;
        }
        return 0;
    });
}
