// The drawing calls that Win32 declares in winuser.h but that work on DCs: window DCs, rectangle
// fills and frames, and (in the text part) DrawText (folder: platform/gdi). wingdi.h includes
// this header, so a program sees these calls through <windows.h> as on the device.
#pragma once

#include <windef.h>

// A DC for drawing into a window's client area (GetDC) or the whole window (GetWindowDC);
// GetDC(NULL) draws on the screen. ReleaseDC returns 1 when the DC was released, 0 otherwise.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// The brush may be a system colour index + 1 ((HBRUSH)(COLOR_WINDOW + 1)), as on the device.
// FillRect fills [left, right) x [top, bottom) regardless of the DC's ROP2 mode.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000

// Draws text in a rectangle with the DC's font, colours and background mode. count -1 means
// NUL-terminated. Lines break at CR, LF and CR LF (not with DT_SINGLELINE) and, with
// DT_WORDBREAK, between words that do not fit; DT_VCENTER and DT_BOTTOM place a single line.
// Without DT_NOPREFIX "&x" underlines x and "&&" shows "&". DT_CALCRECT only measures: it
// sets rect's right and bottom to the text's. Returns the text's height (0 on failure).
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
inline int DrawText(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    return DrawTextW(dc, text, count, rect, format);
}
