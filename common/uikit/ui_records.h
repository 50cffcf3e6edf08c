// The records of the compact UI toolkit: a screen is a static, writable table of UICTRL
// records that the program edits in place (visible, position, state, the text a record points
// to) and hands to its one CUIToolkit for painting and pointer handling. Per-type records
// (buttons, images, texts, sliders, ...) hang off each control's `data` word.
//
// Field order is the device's. The records stay inside one process, so pointer fields keep
// the native pointer size: a UICTRL is 32 bytes where pointers are 4 bytes and 40 bytes where
// they are 8 (the data word is then aligned to 8). Programs include this as
// "uikit/ui_records.h".
#pragma once

#include "device/drawing_helpers.h"

#include <windows.h>

#include <cstddef>

// Rectangles of the toolkit are XYWH (x, y, width, height, from "device/drawing_helpers.h");
// RECT is the platform's (left, top, right, bottom).

// Type codes of UICTRL.type.
inline constexpr UINT kUiImage = 1;           // data: UIIMAGE*
inline constexpr UINT kUiBackgroundMode = 2;  // data: SetBkMode value (1 transparent, 2 opaque)
inline constexpr UINT kUiButton = 3;          // data: UIBUTTON*
inline constexpr UINT kUiFaceButton = 4;      // data: UIFACEBUTTON*
inline constexpr UINT kUiToggle = 5;          // data: UITOGGLE*
inline constexpr UINT kUiObject = 6;          // data: IUIObject*
inline constexpr UINT kUiGroup = 7;           // data: UICTRL*, a nested table at the group's x, y
inline constexpr UINT kUiHotspot = 8;         // data: UIHOTSPOT* (invisible; pointer only)
inline constexpr UINT kUiStockFill = 9;       // data: GetStockObject index (0 = white brush)
inline constexpr UINT kUiColorFill = 10;      // data: COLORREF (0 = black)
inline constexpr UINT kUiBrushFill = 11;      // data: HBRUSH*
inline constexpr UINT kUiOwnerDraw = 12;      // data: UIOwnerDraw
inline constexpr UINT kUiLine = 13;           // data: UILINE*
inline constexpr UINT kUiSlider = 14;         // data: UISLIDER*
inline constexpr UINT kUiRadio = 15;          // data: UITOGGLE*
inline constexpr UINT kUiFrame = 16;          // data: COLORREF of the outline
inline constexpr UINT kUiText = 19;           // data: UITEXT*
inline constexpr UINT kUiTextColor = 20;      // data: COLORREF, or kUiNoColor to keep the colour
inline constexpr UINT kUiTextColorRef = 21;   // data: COLORREF*
inline constexpr UINT kUiDcAttribute = 22;    // data: UIDCATTR*
inline constexpr UINT kUiSelectObject = 23;   // data: a pointer to a GDI handle (HFONT*)
inline constexpr UINT kUiPlaceholder = 24;    // skipped
inline constexpr UINT kUiEnd = 25;            // ends the table

// "No colour": a text colour that leaves the DC's colour as it is; an image without a
// transparent colour.
inline constexpr COLORREF kUiNoColor = 0xFFFFFFFF;

struct UICTRL;

// An owner-draw control (type 12): (reference DC, target DC, update rectangle, its own record,
// its absolute rectangle). The result is ignored.
using UIOwnerDraw = int (*)(HDC reference, HDC target, const RECT* update, UICTRL* self,
                            const XYWH* abs);

// The per-type word of a record: a pointer, an owner-draw callback, or a 32-bit value
// (COLORREF, stock index, background mode), in one pointer-sized slot. A value fills the whole
// slot (zero-extended), so a value record reads as a null pointer exactly when it is 0. The
// constructors are constexpr so that tables are constant data.
union UIData {
    constexpr UIData() : value(0) {}
    constexpr UIData(std::nullptr_t) : ptr(nullptr) {}
    constexpr UIData(int v) : value(static_cast<DWORD>(v)) {}
    constexpr UIData(DWORD v) : value(v) {}
    constexpr UIData(UIOwnerDraw callback) : draw(callback) {}
    template <class T>
    constexpr UIData(T* p) : ptr(const_cast<void*>(static_cast<const void*>(p))) {}

    template <class T>
    T* As() const {
        return static_cast<T*>(ptr);
    }
    DWORD Value() const { return static_cast<DWORD>(value); }

    void* ptr;
    UIOwnerDraw draw;
    UINT_PTR value;
};

// The control record. Offsets: id 0 (4), visible 4 (1), x 8, y 12, w 16, h 20 (4 each, relative
// to the enclosing table's origin), type 24 (4), data 28 (4-byte pointers) or 32 (8-byte
// pointers).
struct UICTRL {
    DWORD id;      // found by InvalidateControl; 0 in most tables
    BYTE visible;  // 0: skipped by painting and by every pointer walk
    INT x, y, w, h;
    UINT type;
    UIData data;
};
static_assert(offsetof(UICTRL, visible) == 4);
static_assert(offsetof(UICTRL, x) == 8 && offsetof(UICTRL, y) == 12);
static_assert(offsetof(UICTRL, w) == 16 && offsetof(UICTRL, h) == 20);
static_assert(offsetof(UICTRL, type) == 24);
static_assert(offsetof(UICTRL, data) == (sizeof(void*) == 4 ? 28 : 32));
static_assert(sizeof(UICTRL) == (sizeof(void*) == 4 ? 32 : 40));

// A message triple posted to the window the pointer operations were given; message 0 posts
// nothing. lParam is a 32-bit word as on the device, so 0xFFFFFFFF arrives as -1.
struct UIMSG {
    UINT message;
    DWORD wParam;
    DWORD lParam;
};

struct UICMD {
    UIMSG down;
    UIMSG up;
};

// A bitmap the program loads (LoadBitmap) and, for the device-independent transfer, its
// header and bits. The toolkit only reads it.
struct UIBITMAP {
    UINT resourceId;
    HBITMAP bitmap;
    BITMAPINFO* info;
    void* bits;
};

struct UIIMAGE {
    UIBITMAP* bitmap;
    INT srcX, srcY, srcW, srcH;  // source rectangle in the bitmap
    DWORD rop;                   // raster operation (SRCCOPY in every table of the set)
    COLORREF transparent;        // colour key, kUiNoColor for none
    BYTE stretch;                // nonzero: scale the source rectangle to the control
    BYTE alpha;                  // nonzero: per-pixel alpha blend
};

struct UITEXT;

// Button and face-button states.
inline constexpr UINT kUiNormal = 0;
inline constexpr UINT kUiPressed = 1;
inline constexpr UINT kUiHeld = 2;
inline constexpr UINT kUiDisabled = 3;

struct UIBUTTON {
    UINT state;
    UICMD* cmd;  // may be null
    UIIMAGE* normal;
    UIIMAGE* pressed;
    UIIMAGE* disabled;
    INT labelIndent;
    UITEXT* label;  // may be null
};

// A button whose faces are whole tables, one painted per state, placed at the button.
struct UIFACEBUTTON {
    UINT state;
    UICMD* cmd;
    UICTRL* normalFace;
    UICTRL* pressedFace;
    UICTRL* disabledFace;
};

// Toggle (type 5) and radio (type 15). A toggle posts onMsg when it turns on and offMsg when
// it turns off; a radio posts offMsg when it turns on and is never turned off by the toolkit.
struct UITOGGLE {
    BYTE state;
    UIMSG* onMsg;
    UIMSG* offMsg;
    UIIMAGE* onImage;
    UIIMAGE* offImage;
};

struct UIHOTSPOT {
    UIMSG down;
    UIMSG up;
    UIMSG doubleClick;
};

inline constexpr UINT kUiHorizontal = 2;  // UISLIDER.orientation; any other value is vertical

struct UISLIDER {
    UINT orientation;
    UINT state;    // 0 normal, 1 dragging, 2 held, 3 disabled
    INT thumbLen;  // thumb length along the track
    INT pos;       // the thumb's leading edge in window coordinates
    UIMSG down;
    UIMSG move;
    UIMSG up;
    UIIMAGE* normal;  // thumb images
    UIIMAGE* pressed;
    UIIMAGE* disabled;
};

struct UILINE {
    UINT vertical;  // 1 vertical, anything else horizontal
    UINT penStyle;  // CreatePen style
    COLORREF colour;
};

// DC attribute kinds of UIDCATTR.kind; the value points to a COLORREF, an int, a LOGFONTW or
// an alignment value.
inline constexpr UINT kUiAttrBkColor = 0;
inline constexpr UINT kUiAttrBkMode = 1;
inline constexpr UINT kUiAttrFont = 2;
inline constexpr UINT kUiAttrTextAlign = 3;

struct UIDCATTR {
    UINT kind;
    const void* value;
};

// Text kinds of UITEXT.kind.
inline constexpr UINT kUiTextString = 0;
inline constexpr UINT kUiTextByte = 2;
inline constexpr UINT kUiTextInt = 3;
inline constexpr UINT kUiTextInt32 = 4;

// A text control (type 19) or a button label.
struct UITEXT {
    UINT kind;
    const void* value;            // kind 0: the string (or null); kinds 2-4: the number's address
    const WCHAR* const* textRef;  // kind 0, when value is null: where the shown string is
    UINT format;                  // DrawText flags, used when dx is 0
    COLORREF colour;              // kUiNoColor: keep the current colour
    INT dx, dy;                   // nonzero dx: ExtTextOut at (left + dx, top + dy)
};

// An object control (type 6): the toolkit hands it the pointer events and the paint of its
// rectangle and ignores every result. The default operations do nothing.
struct IUIObject {
    // The object's own table, searched by InvalidateControl only; null for none.
    virtual UICTRL* GetControls() { return nullptr; }
    virtual int OnLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam, const XYWH* abs) {
        return 0;
    }
    virtual int OnLButtonDblClk(HWND hwnd, WPARAM wParam, LPARAM lParam, const XYWH* abs) {
        return 0;
    }
    virtual int OnLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam, const XYWH* abs) { return 0; }
    virtual int OnMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam, const XYWH* abs) { return 0; }
    virtual int Paint(HDC reference, HDC target, const RECT* update, UICTRL* self,
                      const XYWH* abs) {
        return 0;
    }

protected:
    ~IUIObject() = default;
};
