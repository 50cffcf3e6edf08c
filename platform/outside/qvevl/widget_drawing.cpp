// Drawing helpers of the widgets: pictures and fills go straight into the back buffer's
// AImage; text goes through GDI on the buffer's device context, after a flush so both kinds
// of drawing land in order.
#include "widget_drawing.h"

#include "qvevl/aimage.h"

#include <windows.h>

#include <algorithm>

namespace qvevl {

namespace {

// A missing or invalid picture counts as zero wide, so the layout code below treats it as a part
// that takes no room and needs no null check of its own.
int Width(const AImage* picture) {
    return picture && picture->IsValid() ? picture->GetWidth() : 0;
}

int Height(const AImage* picture) {
    return picture && picture->IsValid() ? picture->GetHeight() : 0;
}

// `paint` narrowed to `rect`; empty when they do not meet.
EvlPaint Clip(const EvlPaint& paint, const Rect& rect) {
    // The result keeps the device context and target and changes only the painted area, so it can
    // be handed to DrawPicture as a tighter clip.
    Rect area = PaintArea(paint).Intersect(rect);
    return {paint.dc, paint.target, area.GetX(), area.GetY(), area.GetWidth(), area.GetHeight()};
}

HFONT FontOf(EvlManager* manager) {
    HFONT font = manager ? manager->GetFont() : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

}  // namespace

Rect PaintArea(const EvlPaint& paint) {
    return {paint.x, paint.y, paint.width, paint.height};
}

// The result says whether there was something to draw with, not whether pixels changed: a picture
// that lies wholly outside the painted area still gives true, so a caller does not fall back to
// plain drawing.
bool DrawPicture(const EvlPaint& paint, const AImage* picture, int x, int y, int alpha) {
    if (!Width(picture) || !paint.target)
        return false;
    // The source offset follows the clipping. A picture 10 wide at x = 5, in an area that starts
    // at 8, is drawn at 8, 7 wide, from its own column 3.
    Rect area = PaintArea(paint).Intersect({x, y, picture->GetWidth(), picture->GetHeight()});
    if (!area.IsEmpty())
        paint.target->AlphaBlt(area.GetX(), area.GetY(), area.GetWidth(), area.GetHeight(), picture,
                               area.GetX() - x, area.GetY() - y, alpha);
    return true;
}

void FillArea(const EvlPaint& paint, const Rect& rect, DWORD rgb, int alpha) {
    Rect area = PaintArea(paint).Intersect(rect);
    if (!area.IsEmpty() && paint.target)
        paint.target->FillRect(area.GetX(), area.GetY(), area.GetWidth(), area.GetHeight(), rgb,
                               alpha);
}

void FrameArea(const EvlPaint& paint, const Rect& rect, DWORD rgb) {
    int x = rect.GetX(), y = rect.GetY(), w = rect.GetWidth(), h = rect.GetHeight();
    FillArea(paint, {x, y, w, 1}, rgb);
    FillArea(paint, {x, y + h - 1, w, 1}, rgb);
    FillArea(paint, {x, y, 1, h}, rgb);
    FillArea(paint, {x + w - 1, y, 1, h}, rgb);
}

void DrawBar(const EvlPaint& paint, const Rect& rect, const AImage* nearEnd, const AImage* middle,
             const AImage* farEnd) {
    // For a rect from 10 to 110 with ends 8 and 12 wide, the middle runs from 18 to 98. A middle
    // picture 30 wide is placed at 18, 48 and 78, and `between` cuts the last one at 98.
    int left = rect.GetX() + Width(nearEnd), right = rect.GetRight() - Width(farEnd);
    EvlPaint between = Clip(paint, {left, rect.GetY(), right - left, rect.GetHeight()});
    // The step must not be zero, or the loop would never advance.
    if (int step = Width(middle); step && between.width > 0)
        for (int x = left; x < right; x += step)
            DrawPicture(between, middle, x, rect.GetY());
    EvlPaint inside = Clip(paint, rect);
    DrawPicture(inside, nearEnd, rect.GetX(), rect.GetY());
    DrawPicture(inside, farEnd, right, rect.GetY());
}

void DrawColumn(const EvlPaint& paint, const Rect& rect, const AImage* nearEnd,
                const AImage* middle, const AImage* farEnd) {
    // Same layout as DrawBar, with heights in place of widths.
    int top = rect.GetY() + Height(nearEnd), bottom = rect.GetBottom() - Height(farEnd);
    EvlPaint between = Clip(paint, {rect.GetX(), top, rect.GetWidth(), bottom - top});
    if (int step = Height(middle); step && between.height > 0)
        for (int y = top; y < bottom; y += step)
            DrawPicture(between, middle, rect.GetX(), y);
    EvlPaint inside = Clip(paint, rect);
    DrawPicture(inside, nearEnd, rect.GetX(), rect.GetY());
    DrawPicture(inside, farEnd, rect.GetX(), bottom);
}

void DrawLabel(const EvlPaint& paint, EvlManager* manager, const Rect& rect, const WCHAR* text,
               DWORD rgb, UINT format) {
    // The intersection only limits what is painted. The text is laid out in the whole `rect`
    // below, so a partial repaint puts the letters where a full one does.
    Rect area = PaintArea(paint).Intersect(rect);
    if (!paint.dc || !text || !*text || area.IsEmpty())
        return;
    GdiFlush();
    // Clip region, font, background mode and colour all change below; RestoreDC puts them back
    // together, so the next user of the device context sees none of them.
    int saved = SaveDC(paint.dc);
    RECT clip = area.ToRECT();
    IntersectClipRect(paint.dc, clip.left, clip.top, clip.right, clip.bottom);
    SelectObject(paint.dc, FontOf(manager));
    SetBkMode(paint.dc, TRANSPARENT);
    SetTextColor(paint.dc, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    RECT box = rect.ToRECT();
    DrawTextW(paint.dc, text, -1, &box, format);
    RestoreDC(paint.dc, saved);
    // The text must reach the bitmap before a later picture or fill writes to the same pixels
    // directly.
    GdiFlush();
}

int MeasureText(EvlManager* manager, const WCHAR* text) {
    if (!text || !*text)
        return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, FontOf(manager));
    SIZE size{};
    // If the call fails, `size` keeps its zeros and the width comes out as 0.
    GetTextExtentPoint32W(dc, text, int(std::char_traits<char16_t>::length(text)), &size);
    // The font is the manager's or a stock one, so it is selected out and left alone; only the
    // device context belongs to this function.
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

DWORD RgbFromColorref(COLORREF color) {
    // Swaps the outer bytes and leaves green in place: 0x00302010 becomes 0x00102030. Applying it
    // twice gives the first value back.
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

}  // namespace qvevl
