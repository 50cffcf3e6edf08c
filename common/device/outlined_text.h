// Outlined caption text: the text in its colour over a one-pixel edge in another, with an
// optional drop shadow; and the audio player's font factory.
#pragma once

#include <windows.h>

void DrawTextOutlined(HDC dc, const WCHAR* text, RECT* rect, UINT format, COLORREF edge,
                      COLORREF colour, BOOL shadow);

// The same picture for large caption text: drawn once into a 16-bit bitmap and blitted with a
// colour key, instead of eight DrawText calls. count is the caller's measurement time, used
// only to choose the plain form for cheap text.
void DrawTextOutlinedFast(HDC dc, const WCHAR* text, RECT* rect, UINT format, COLORREF edge,
                          COLORREF colour, BOOL shadow, int width, int count);

// request "-1": the configured height, width and weight; any other request: the given height,
// width 0, weight 700 with flag 1 else 400. Flags 2, 4, 8: italic, underline, strike-out. The face
// is the program's configured face (NEMAR\CONFIG\FONT\Default "FaceName", read at start).
HFONT CreateFontFromSpec(HFONT* font, const WCHAR* request, int unused, int height, DWORD flags);

// The configured font the factory uses: the audio player reads NEMAR\CONFIG\FONT\Default
// ("FaceName", "Height", "Width", "Weight") at start and hands the values over here.
void SetConfiguredFont(const WCHAR* face, DWORD height, DWORD width, DWORD weight);
