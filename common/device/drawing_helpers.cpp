/*
 * Drawing goes into a memory DC and reaches the window in one blit, which keeps painting free of
 * flicker. Both buffer forms share one lifecycle: create selects a new bitmap into the memory DC
 * and remembers the one it displaced, and release undoes that in reverse and zeroes the struct.
 * The remaining functions are thin wrappers over GDI calls for fills, colour-keyed blits and
 * redraws, plus rectangle arithmetic in which right and bottom are exclusive.
 */
#include "device/drawing_helpers.h"

#include <cstring>

void CreateBackBuffer(HWND window, BackBuffer* buffer) {
    if (!window || !buffer) return;
    RECT client;
    GetClientRect(window, &client);
    HDC windowDC = GetDC(window);
    buffer->memoryDC = CreateCompatibleDC(windowDC);
    // The bitmap is made compatible with the window DC because a fresh memory DC holds a 1x1
    // monochrome bitmap, and matching that would lose all colour.
    buffer->bitmap = CreateCompatibleBitmap(windowDC, client.right - client.left,
                                            client.bottom - client.top);
    buffer->previousBitmap = SelectObject(buffer->memoryDC, buffer->bitmap);
    ReleaseDC(window, windowDC);
}

// The old bitmap goes back in first, since GDI does not delete a bitmap that is still selected
// into a DC. Clearing the struct makes a second release do nothing.
void ReleaseBackBuffer(BackBuffer* buffer) {
    if (!buffer) return;
    if (buffer->memoryDC) SelectObject(buffer->memoryDC, buffer->previousBitmap);
    if (buffer->bitmap) DeleteObject(buffer->bitmap);
    if (buffer->memoryDC) DeleteDC(buffer->memoryDC);
    *buffer = BackBuffer{};
}

void PaintFromBackBuffer(HWND window, HDC memoryDC) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const RECT& r = paint.rcPaint;
    // Source and destination share coordinates, so the buffer must have the client area's origin.
    // A paint rectangle of {10, 20, 110, 70} copies 100x50 pixels from (10, 20) to (10, 20).
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDC, r.left, r.top,
           SRCCOPY);
    EndPaint(window, &paint);
}

// BI_BITFIELDS expects three DWORD masks right behind the header, more than the single colour
// entry of BITMAPINFO, hence the local struct. biSize still counts the header alone.
HBITMAP CreateRgb565Dib(HDC dc, int width, int height, void** pixels) {
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.header.biSizeImage = static_cast<DWORD>(width * height * 2);
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    return CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels,
                            nullptr, 0);
}

BOOL CreateDIBBackBuffer(DIBBackBuffer* buffer, HWND window, int left, int top, int right,
                         int bottom, BOOL fill, COLORREF fillColour, BOOL sixteenBit) {
    if (!buffer || !window) return FALSE;
    HDC windowDC = GetDC(window);
    if (!windowDC) return FALSE;
    const int width = right - left;
    const int height = bottom - top;
    // The fields are overwritten without releasing what they held, so a buffer in use has to pass
    // through ReleaseDIBBackBuffer first.
    buffer->window = window;
    buffer->windowDC = windowDC;
    buffer->memoryDC = CreateCompatibleDC(windowDC);
    if (sixteenBit) {
        buffer->bitmap = CreateRgb565Dib(windowDC, width, height, &buffer->pixels);
    } else {
        buffer->bitmap = CreateCompatibleBitmap(windowDC, width, height);
    }
    buffer->previousBitmap = SelectObject(buffer->memoryDC, buffer->bitmap);
    if (fill) {
        RECT all{0, 0, width, height};
        FillRectColor(buffer->memoryDC, &all, FALSE, 0, fillColour);
    }
    return TRUE;
}

void ReleaseDIBBackBuffer(DIBBackBuffer* buffer) {
    if (!buffer || !buffer->window || !buffer->windowDC) return;
    SelectObject(buffer->memoryDC, buffer->previousBitmap);
    DeleteObject(buffer->bitmap);
    DeleteDC(buffer->memoryDC);
    ReleaseDC(buffer->window, buffer->windowDC);
    *buffer = DIBBackBuffer{};
}

void DrawTransparent(HDC dest, HANDLE source, int left, int top, int right, int bottom,
                     int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
    if (!dest || !source) return;
    TransparentImage(dest, left, top, right - left, bottom - top, source, sourceX, sourceY,
                     sourceWidth, sourceHeight, kTransparentKey);
}

void FillRectColor(HDC dc, const RECT* rect, BOOL useStock, int stockIndex, COLORREF colour) {
    if (useStock) {
        FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(stockIndex)));
        return;
    }
    // Only this brush is deleted, because the call made it; stock brushes belong to the system.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

void FillClientBlack(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
}

void RedrawWindowRect(HWND window, BOOL whole, const RECT* rect) {
    // A null rectangle invalidates the whole client area, so rect is ignored when whole is set.
    InvalidateRect(window, whole ? nullptr : rect, FALSE);
    UpdateWindow(window);
}

BOOL RectsIntersect(const RECT* a, const RECT* b) {
    RECT overlap;
    return IntersectRect(&overlap, a, b);
}

void SetPoint(POINT* point, int x, int y) {
    point->x = x;
    point->y = y;
}

RECT RectFromXYWH(const XYWH& box) {
    return RECT{box.x, box.y, box.x + box.width, box.y + box.height};
}

BOOL RectOverlapsXYWH(const RECT* rect, const XYWH& box) {
    // The comparisons are strict, so touching edges do not overlap: a box with x 10 and width 30
    // ends at 40 and misses a rect whose left is 40.
    return box.x + box.width > rect->left && rect->right > box.x &&
           box.y + box.height > rect->top && rect->bottom > box.y;
}
