// GDI helpers every program of the set links: double buffers for flicker-free painting (the
// shell's compatible-bitmap form and the video player's DIB form with optional 16-bit pixels),
// transparent blits with the magenta key, fills, redraws and the skin kit's small geometry.
#pragma once

#include <windows.h>

// Shell form: a memory DC holding a bitmap as large as the window's client area.
struct BackBuffer {
    HDC memoryDC = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
};

void CreateBackBuffer(HWND window, BackBuffer* buffer);
void ReleaseBackBuffer(BackBuffer* buffer);
// BeginPaint, copies the paint rectangle from the memory DC to the same place, EndPaint.
void PaintFromBackBuffer(HWND window, HDC memoryDC);

// Video player form: the window DC is held from creation until release.
struct DIBBackBuffer {
    HWND window = nullptr;
    HDC windowDC = nullptr;
    HDC memoryDC = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    void* pixels = nullptr;  // the first row of a 16-bit buffer
};

// A top-down RGB565 DIB section of the size, its pixels in *pixels.
HBITMAP CreateRgb565Dib(HDC dc, int width, int height, void** pixels);

// TRUE once the window DC was obtained. With sixteenBit the bitmap is a top-down RGB565 DIB
// section; with fill it is filled with fillColour.
BOOL CreateDIBBackBuffer(DIBBackBuffer* buffer, HWND window, int left, int top, int right,
                         int bottom, BOOL fill, COLORREF fillColour, BOOL sixteenBit);
void ReleaseDIBBackBuffer(DIBBackBuffer* buffer);

// The colour key of the set's artwork.
inline constexpr COLORREF kTransparentKey = 0xFF00FF;

void DrawTransparent(HDC dest, HANDLE source, int left, int top, int right, int bottom,
                     int sourceX, int sourceY, int sourceWidth, int sourceHeight);

// FillRect with a stock brush (useStock) or with a solid brush of colour made for the call.
void FillRectColor(HDC dc, const RECT* rect, BOOL useStock, int stockIndex, COLORREF colour);

// Fills the window's client area with black at once (no paint message): the picture while an
// output switches.
void FillClientBlack(HWND window);

// Invalidates the whole client area (whole) or rect without erasing, then updates at once.
void RedrawWindowRect(HWND window, BOOL whole, const RECT* rect);

// The skin kit's geometry: points and rectangles given as {x, y, width, height}.
struct XYWH {
    int x, y, width, height;
};
BOOL RectsIntersect(const RECT* a, const RECT* b);
void SetPoint(POINT* point, int x, int y);
RECT RectFromXYWH(const XYWH& box);
BOOL RectOverlapsXYWH(const RECT* rect, const XYWH& box);
