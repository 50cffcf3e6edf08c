// DC calls: memory DCs, saved states, the DC's colours and modes, its origin, and what the
// display reports through GetDeviceCaps.
#include "api_guard.h"
#include "device_context.h"

namespace nemar::gdi {

namespace {

// The panel: 800x480 pixels, about 3.2 inches wide at 96 dots per inch as the device reports.
constexpr int kPanelWidth = 800;
constexpr int kPanelHeight = 480;
constexpr int kPanelWidthMm = 154;
constexpr int kPanelHeightMm = 92;
constexpr int kLogPixels = 96;

// Runs `change` on the state of a DC and returns what it returns, or `failure` for a bad DC.
template <class Result, class Change>
Result WithState(HDC handle, Result failure, Change change) {
    // `change` works on the DC's live state, not on a copy, so what it assigns takes effect for
    // the next drawing call. Saved states are untouched.
    return WithDc<Result>(handle, failure, [&](DeviceContext& dc) { return change(dc.State()); });
}

// Gives the setters their "return the previous value" result. T is deduced from both arguments, so
// field and value must have exactly the same type.
template <class T>
T Exchange(T& field, T value) {
    T old = field;
    field = value;
    return old;
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

HDC CreateCompatibleDC(HDC dc) {
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        // A null `dc` is accepted; any other handle must name a DC. It is only checked: the new DC
        // takes nothing from it and starts with default state and the stock 1x1 monochrome bitmap,
        // so a bitmap must be selected before drawing is of use.
        if (dc && !FindDc(dc))
            return nullptr;
        return reinterpret_cast<HDC>(InsertObject(std::make_shared<DeviceContext>()));
    });
}

BOOL DeleteDC(HDC dc) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        // Takes the DC out of the handle table. Once the last reference goes, its destructor marks
        // the selected bitmap as free, and the bitmap can then be selected into another DC.
        RemoveObject(reinterpret_cast<HGDIOBJ>(dc));
        return TRUE;
    });
}

int SaveDC(HDC dc) {
    return Guarded<int>(0, [&]() -> int {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        // The result is the new depth of the save stack, 1 for the first save, and is the number
        // RestoreDC accepts. 0 is never a valid level, so it can mean failure.
        return context ? context->Save() : 0;
    });
}

BOOL RestoreDC(HDC dc, int savedDc) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        // Restoring a level also discards it and the levels above it. After two saves, -1 brings
        // back level 2 and leaves level 1, while 1 brings back the first save and leaves none.
        // Level 0 or one beyond the stack is refused with the state unchanged.
        if (!context.Restore(savedDc)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    });
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    return WithState<HGDIOBJ>(dc, nullptr, [&](DcState& state) -> HGDIOBJ {
        switch (type) {
        case OBJ_PEN: return state.pen->Handle();
        case OBJ_BRUSH: return state.brush->Handle();
        case OBJ_FONT: return state.font->Handle();
        // A window DC has no selected bitmap, since it draws on its window's surface; the test
        // keeps such a DC from dereferencing null.
        case OBJ_BITMAP: return state.bitmap ? state.bitmap->Handle() : nullptr;
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
        }
    });
}

int GetDeviceCaps(HDC dc, int index) {
    return WithDc<int>(dc, 0, [&](DeviceContext& context) -> int {
        const Surface& target = context.Target();
        // A memory DC reports the size of its selected bitmap, so the answers change with each
        // selection: a newly made DC gives 1 by 1 at 1 bit per pixel. A window DC reports the
        // panel, whatever the window's own size.
        bool memory = context.Type() == DcType::Memory;
        switch (index) {
        case TECHNOLOGY: return DT_RASDISPLAY;
        case HORZRES: return memory ? target.Width() : kPanelWidth;
        case VERTRES: return memory ? target.Height() : kPanelHeight;
        case HORZSIZE: return kPanelWidthMm;
        case VERTSIZE: return kPanelHeightMm;
        case BITSPIXEL: return target.Format().bitsPerPixel;
        case PLANES: return 1;
        // -1 says there is no fixed count of palette colours to report, in line with the palette
        // size of 0 below.
        case NUMCOLORS: return -1;
        case SIZEPALETTE: return 0;
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
        case LOGPIXELSX:
        case LOGPIXELSY: return kLogPixels;
        default: return 0;
        }
    });
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    // The colour is stored as given, without a check, so CLR_INVALID as a result normally means
    // that the DC was bad.
    return WithState<COLORREF>(dc, CLR_INVALID,
                               [&](DcState& s) { return Exchange(s.textColor, color); });
}

COLORREF GetTextColor(HDC dc) {
    return WithState<COLORREF>(dc, CLR_INVALID, [&](DcState& s) { return s.textColor; });
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    return WithState<COLORREF>(dc, CLR_INVALID,
                               [&](DcState& s) { return Exchange(s.bkColor, color); });
}

COLORREF GetBkColor(HDC dc) {
    return WithState<COLORREF>(dc, CLR_INVALID, [&](DcState& s) { return s.bkColor; });
}

int SetBkMode(HDC dc, int mode) {
    return WithState<int>(dc, 0, [&](DcState& s) -> int {
        // Both valid modes are nonzero, so a result of 0 can only mean failure. A refused mode
        // leaves the old one in force.
        if (mode != TRANSPARENT && mode != OPAQUE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return Exchange(s.bkMode, mode);
    });
}

int GetBkMode(HDC dc) {
    return WithState<int>(dc, 0, [&](DcState& s) { return s.bkMode; });
}

int SetROP2(HDC dc, int mode) {
    return WithState<int>(dc, 0, [&](DcState& s) -> int {
        // The sixteen binary raster operations are numbered without gaps from R2_BLACK to
        // R2_WHITE, so a range test is enough.
        if (mode < R2_BLACK || mode > R2_WHITE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return Exchange(s.rop2, mode);
    });
}

int GetROP2(HDC dc) {
    return WithState<int>(dc, 0, [&](DcState& s) { return s.rop2; });
}

int SetStretchBltMode(HDC dc, int mode) {
    return WithState<int>(dc, 0, [&](DcState& s) -> int {
        // The stored mode is read at each blit, where StretchModeFilters turns it into the choice
        // between filtering and the nearest pixel.
        if (mode < BLACKONWHITE || mode > BILINEAR) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return Exchange(s.stretchMode, mode);
    });
}

int GetStretchBltMode(HDC dc) {
    return WithState<int>(dc, 0, [&](DcState& s) { return s.stretchMode; });
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
    return WithState<COLORREF>(dc, CLR_INVALID,
                               [&](DcState& s) { return Exchange(s.dcBrushColor, color); });
}

COLORREF SetDCPenColor(HDC dc, COLORREF color) {
    return WithState<COLORREF>(dc, CLR_INVALID,
                               [&](DcState& s) { return Exchange(s.dcPenColor, color); });
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return WithState<BOOL>(dc, FALSE, [&](DcState& s) {
        // This origin is added to the DC's own: with the DC at (100, 50) and a viewport origin of
        // (10, 5), logical (0, 0) lands on device (110, 55). The clip region is kept in device
        // coordinates and does not move along.
        POINT old = Exchange(s.viewportOrigin, POINT{x, y});
        if (previous)
            *previous = old;
        return TRUE;
    });
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
    return WithState<BOOL>(dc, FALSE, [&](DcState& s) -> BOOL {
        // Unlike the setter, where `previous` is optional, a null pointer fails here, and without
        // setting an error code.
        if (!origin)
            return FALSE;
        *origin = s.viewportOrigin;
        return TRUE;
    });
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return WithState<BOOL>(dc, FALSE, [&](DcState& s) {
        // Set apart from the viewport origin; DeviceX and DeviceY do not use it, so changing it
        // moves no shapes.
        POINT old = Exchange(s.brushOrigin, POINT{x, y});
        if (previous)
            *previous = old;
        return TRUE;
    });
}
