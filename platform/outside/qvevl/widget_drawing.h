// Drawing helpers the framework's widgets share (folder: platform/outside/qvevl): a picture
// or a fill clipped to the painted area, a three-part bar (near end, repeated middle, far
// end) and a line of text in the manager's font. Each widget draws with its pictures when
// the tool gave them and with plain fills and text when it did not, so a tool without a skin
// picture still shows a usable control.
#pragma once

#include "qvevl/evl.h"
#include "qvevl/qv_rect.h"

#include <windef.h>

class AImage;

namespace qvevl {

// The painted part of `paint` as a Rect.
Rect PaintArea(const EvlPaint& paint);
// Draws `picture` with its top left corner at x, y, clipped to the painted area; false when
// there is no picture.
bool DrawPicture(const EvlPaint& paint, const AImage* picture, int x, int y, int alpha = -1);
// Fills the part of `rect` inside the painted area (rgb is 0x00RRGGBB).
void FillArea(const EvlPaint& paint, const Rect& rect, DWORD rgb, int alpha = 255);
// A one-pixel frame around `rect`, inside it.
void FrameArea(const EvlPaint& paint, const Rect& rect, DWORD rgb);
// `near` at the left end, `far` at the right end and `middle` repeated between them, all of
// `rect`'s height; a missing middle leaves the gap as it was.
void DrawBar(const EvlPaint& paint, const Rect& rect, const AImage* nearEnd, const AImage* middle,
             const AImage* farEnd);
// The vertical form: `near` at the top, `far` at the bottom.
void DrawColumn(const EvlPaint& paint, const Rect& rect, const AImage* nearEnd,
                const AImage* middle, const AImage* farEnd);
// Text in `rect` with DrawTextW's `format`, transparent, in the manager's font (the system
// font when it has none); rgb is 0x00RRGGBB. Nothing happens without a device context.
void DrawLabel(const EvlPaint& paint, EvlManager* manager, const Rect& rect, const WCHAR* text,
               DWORD rgb, UINT format);
// The width of `text` in the manager's font, measured on the screen.
int MeasureText(EvlManager* manager, const WCHAR* text);
// 0x00BBGGRR (the tools' colour words) to 0x00RRGGBB (AImage's).
DWORD RgbFromColorref(COLORREF color);

}  // namespace qvevl
