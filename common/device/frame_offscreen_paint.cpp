// The off-screen paint of a program's window.
#include "frame_offscreen_paint.h"

#include <nemar/gdi_owners.h>

namespace frame {

void PaintOffscreen(HWND window, int width, int height, const OffscreenDraw& draw) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    {
        // Destruction runs in reverse: the selection ends before the bitmap is deleted, then the
        // memory DC goes, all before EndPaint.
        nemar::UniqueDC memory(CreateCompatibleDC(dc));
        nemar::UniqueBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
        if (memory && bitmap) {
            nemar::ObjectSelection canvas(memory.get(), bitmap.get());
            draw(dc, memory.get(), paint.rcPaint);
            const RECT& r = paint.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.get(), r.left,
                   r.top, SRCCOPY);
        }
    }
    // Needed even when nothing was drawn, because every successful BeginPaint must be paired with
    // EndPaint.
    EndPaint(window, &paint);
}

}  // namespace frame
