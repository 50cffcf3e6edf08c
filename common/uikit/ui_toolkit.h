// CUIToolkit: the one object per program that paints control tables (ui_records.h), routes
// the pointer to them, draws their texts and gives click feedback. It keeps no handles and
// allocates nothing that outlives a call, except the fonts made for DC-attribute records,
// which it keeps (one per distinct LOGFONTW) until it is destroyed. All calls run on the
// thread that owns the windows; the tables are not locked.
//
// Programs include this as "uikit/ui_toolkit.h".
#pragma once

#include "uikit/ui_records.h"

#include <windows.h>

#include <vector>

class CUIToolkit {
public:
    // Zero state; screenW and screenH from the display's HORZRES and VERTRES.
    CUIToolkit();
    ~CUIToolkit();
    CUIToolkit(const CUIToolkit&) = delete;
    CUIToolkit& operator=(const CUIToolkit&) = delete;

    // Stores clientW, clientH; TRUE.
    BOOL SetScreenSize(int w, int h);
    // Click feedback of later presses posts the click sound while flag is nonzero.
    void SetButtonSound(DWORD flag);

    // --- Painting (ui_toolkit_paint.cpp) ---

    // Paints the table's visible records that meet `update` into `target`, in table order,
    // groups and face tables nested. `reference` is the DC memory DCs for bitmaps are made
    // compatible with (it may be `target`); `origin` places the table (null = 0, 0). True when
    // at least one record drew something. Null update or table: false.
    bool Paint(HDC reference, HDC target, const RECT* update, UICTRL* table,
               const XYWH* origin = nullptr);
    // Double-buffered paint: the table is painted off screen into a screenW x screenH bitmap
    // and only `update` is copied to `dc`; when nothing was drawn the window is left untouched.
    void PaintWindow(HDC dc, const RECT* update, UICTRL* table);
    // WM_PAINT: BeginPaint, PaintWindow of the paint rectangle (when table is not null),
    // EndPaint. 0.
    LRESULT OnPaint(HWND hwnd, UICTRL* table);
    LRESULT OnPaint(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table);
    // OnPaint unless paintSuspended is set. 0 either way.
    LRESULT OnPaintIfEnabled(HWND hwnd, UICTRL* table);
    LRESULT OnPaintIfEnabled(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table);

    // --- Images and lines (ui_toolkit_images.cpp) ---

    // Draws an image into `abs`, clipped to `update` unless it stretches; colour key first,
    // then (blitMode 2) the device-independent transfer, then alpha blend, then a blit. FALSE
    // when nothing could be drawn (a null argument, no bitmap, nothing of `abs` in `update`).
    BOOL DrawImageClipped(HDC reference, HDC target, const RECT* update, const UIIMAGE* image,
                          const XYWH* abs);
    // Draws an image into `dest` without clipping (the slider thumb).
    BOOL DrawImage(HDC reference, HDC target, const XYWH* dest, const UIIMAGE* image);
    // The line control: a pen of the record's style and colour, as wide as abs.w (vertical) or
    // abs.h (horizontal), along the control's left or top edge.
    void DrawLine(HDC target, const UILINE* line, const XYWH* abs);

    // --- Text (ui_toolkit_text.cpp) ---

    // Draws a text control or button label into `abs`: a string, or a byte or 32-bit number
    // shown with "%d"; at (left + dx, top + dy) with ExtTextOut when dx is nonzero, else with
    // DrawTextFit and the record's format.
    void PaintText(HDC reference, HDC target, const UITEXT* text, const XYWH* abs);
    // DrawText with character-level wrapping (DT_WORDBREAK) and vertical centring of wrapped
    // blocks (DT_VCENTER). `length` is not used: the string's own length is.
    void DrawTextFit(HDC dc, const WCHAR* text, int length, const RECT* rect, UINT format);
    // Breaks `text` by character for `maxWidth` pixels: *out receives a malloc'd copy with CR
    // inserted before each line that had to break (at most 20 breaks; the rest stays on the
    // last line), which the caller frees with free(). Returns the number of lines: 1 + the CRs
    // already in the text + the breaks made. 0, with nothing allocated, for a null text or out
    // pointer or when memory runs out. A surrogate pair is never split.
    static int WrapText(HDC dc, const WCHAR* text, int maxWidth, WCHAR** out);

    // --- Invalidation and geometry (ui_toolkit_geometry.cpp) ---

    // InvalidateRect of the rectangle (x, y, x + w, y + h), or of the whole client area for
    // null.
    void InvalidateXYWH(HWND hwnd, const XYWH* rect, BOOL erase);
    // Finds the first record with this id, depth first through groups and object tables
    // (visibility is not considered; a group or object with the id is itself the hit), and
    // invalidates its window rectangle. TRUE when found, FALSE (nothing invalidated) when not.
    BOOL InvalidateControl(HWND hwnd, UICTRL* table, DWORD id, BOOL erase,
                           const XYWH* origin = nullptr);
    // x <= px < x + w and y <= py < y + h.
    static BOOL PtInControl(const XYWH* rect, int px, int py);
    // Fills *out; 1.
    static int MakeRect(XYWH* out, int x, int y, int w, int h);
    // The rectangles overlap; touching edges do not.
    static bool RectsIntersect(const RECT* a, const RECT* b);

    // --- Pointer (ui_toolkit_pointer.cpp) ---
    //
    // The window procedure hands WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE and
    // WM_LBUTTONUP of a screen to these with the screen's table; the point is lParam's low
    // (x) and high (y) unsigned halves. Controls answer by posting their UIMSG triples to
    // hwnd. A press goes to the topmost visible control under the point (the last in paint
    // order); a pressed button that the pointer leaves is released without its command, and a
    // release fires a button's or hotspot's message only when the point still lies on the
    // control that took the press. All return 0.

    LRESULT OnLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                          const XYWH* origin = nullptr);
    // A press with message 515; lastDownTable stays.
    LRESULT OnLButtonDblClk(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                            const XYWH* origin = nullptr);
    LRESULT OnLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                        const XYWH* origin = nullptr);
    LRESULT OnMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                        const XYWH* origin = nullptr);
    // The press walk for message 513 (WM_LBUTTONDOWN) or 515 (WM_LBUTTONDBLCLK).
    LRESULT DispatchDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UICTRL* table,
                         const XYWH* origin = nullptr);
    // The release walk.
    LRESULT DispatchUp(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                       const XYWH* origin = nullptr);

    // --- Click feedback (ui_toolkit_feedback.cpp) ---

    // The click sound when buttonSound is set, then a vibration pulse when vibrate is set.
    void ClickFeedback();
    // The click sound alone (when buttonSound is set).
    void ClickSound();

    // The toolkit's state, in the device's order and under its names, which programs set
    // directly (paintSuspended, vibrate, blitMode). All zero at construction except the
    // screen size.
    INT screenW = 0, screenH = 0;  // display size; size of the back buffer
    INT clientW = 0, clientH = 0;  // set by SetScreenSize; not read by the toolkit
    DWORD paintSuspended = 0;      // nonzero: OnPaintIfEnabled does nothing
    DWORD blitMode = 0;            // 2: device-independent transfer for plain images
    BYTE tracking = 0;             // a press armed the move walk; a release disarms it
    BYTE vibrate = 0;              // nonzero: feedback also pulses the vibration motor
    COLORREF lastTextColor = 0;    // last colour given to SetTextColor; reset by PaintWindow
    DWORD buttonSound = 0;         // nonzero: feedback posts the click sound
    UICTRL* lastDownTable = nullptr;

private:
    struct HitControl;

    bool PaintRecord(HDC reference, HDC target, const RECT* update, UICTRL* control,
                     const XYWH& origin);
    bool PaintControl(HDC reference, HDC target, const RECT* update, UICTRL* control,
                      const XYWH& abs);
    void PaintButton(HDC reference, HDC target, const RECT* update, const UIBUTTON* button,
                     const XYWH& abs);
    void PaintSlider(HDC reference, HDC target, UISLIDER* slider, const XYWH& abs);
    void ApplyDcAttribute(HDC target, const UIDCATTR* attribute);
    void SetTextColorCached(HDC dc, COLORREF color);
    HFONT FontFor(const LOGFONTW& font);

    void PressControl(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const HitControl& hit);
    void ReleaseWalk(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table, const XYWH& origin,
                     int px, int py);
    void MoveWalk(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table, const XYWH& origin,
                  int px, int py);
    void Redraw(HWND hwnd, const XYWH& rect, bool now);

    struct CachedFont {
        LOGFONTW font;
        HFONT handle;
    };
    std::vector<CachedFont> m_fonts;
    // The control that took the last press, until the release: only it may answer the release
    // with a hotspot's message.
    const UICTRL* m_pressed = nullptr;
};
