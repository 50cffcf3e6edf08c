// Drawing of skin controls: the blit helpers that the kit and the players' own drawing use,
// and the composition of one control record. Each helper makes a memory DC compatible with a
// reference DC, selects the bitmap, draws and lets go; a null bitmap draws nothing.
// Rectangles are left, top, width, height.
#pragma once

#include "skin/skin_control_info.h"

#include <windows.h>

namespace skin {

// SRCCOPY of the rect's size from source to (left, top); with stretch, StretchBlt of that
// source to width x height (0 = the rect's width or height).
void BlitBitmap(HDC referenceDc, HDC targetDc, const RECT& rect, POINT source, HBITMAP bitmap,
                bool stretch, int width, int height);
void BlitBitmapDC(HDC dc, const RECT& rect, POINT source, HBITMAP bitmap, bool stretch, int width,
                  int height);
// Colour-keyed copy of the rect's size to width x height (-1 = the rect's).
void BlitTransparentSized(HDC referenceDc, HDC targetDc, const RECT& rect, POINT source,
                          HBITMAP bitmap, COLORREF key, int width, int height);
void BlitTransparent(HDC dc, const RECT& rect, POINT source, HBITMAP bitmap, COLORREF key);
// Source-over blend of the rect's size with a constant alpha and the given alpha format.
void AlphaBlendBitmap(HDC referenceDc, HDC targetDc, const RECT& rect, POINT source,
                      HBITMAP bitmap, int alpha, BYTE format);
// The same with the bitmap's own per-pixel alpha (AC_SRC_ALPHA).
void BlitAlpha(HDC dc, const RECT& rect, POINT source, HBITMAP bitmap, int alpha);

// Draws the control's text in its rectangle: transparent background, the control's colour,
// its DrawText flags with DT_NOPREFIX.
void DrawControlText(HDC dc, const SkinControlInfo& control, HFONT font);

// Draws one control by its kind and style; bitmap is the control's bitmap[0] (the second
// rectangle's image is looked up in the store). A hidden control draws nothing.
void DrawSkinControl(HDC referenceDc, HDC targetDc, const SkinControlInfo& control,
                     HBITMAP bitmap, HFONT font);

}  // namespace skin
