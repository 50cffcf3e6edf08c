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
