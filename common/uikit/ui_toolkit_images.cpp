// Image and line drawing of the toolkit. An image is a source rectangle of a program-loaded
// bitmap drawn into a control's rectangle: with a colour key (TransparentImage), with per-pixel
// alpha (AlphaBlend), stretched, or as a plain blit; a failed keyed or alpha draw falls through
// to the next way. Plain images may go straight from the program's DIB bits (blitMode 2).
#include "uikit/ui_toolkit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Where an image lands and which part of the bitmap it shows.
struct Transfer {
    XYWH dest;
    XYWH source;
};

// The bitmap holder and its HBITMAP, or null when there is nothing to draw from.
HBITMAP ImageBitmap(const UIIMAGE* image) {
    if (!image || !image->bitmap)
        return nullptr;
    return image->bitmap->bitmap;
}

bool HasColorKey(const UIIMAGE* image) {
    return image->transparent != kUiNoColor;
}

// The program's DIB drawn directly. The whole DIB is handed over (first scan 0, all its rows),
// and the source row is given in the DIB's own coordinates, which for a bottom-up DIB count
// from its last row: a partial repaint then shows the same rows as a blit of the bitmap.
void SetDibBits(HDC target, const UIBITMAP* bitmap, const Transfer& t) {
    const BITMAPINFOHEADER& header = bitmap->info->bmiHeader;
    int rows = std::abs(header.biHeight);
    int sourceY = header.biHeight > 0 ? rows - t.source.y - t.dest.height : t.source.y;
    SetDIBitsToDevice(target, t.dest.x, t.dest.y, static_cast<DWORD>(t.dest.width),
                      static_cast<DWORD>(t.dest.height), t.source.x, sourceY, 0,
                      static_cast<UINT>(rows), bitmap->bits, bitmap->info, DIB_RGB_COLORS);
}

// Colour key, then (when allowed) the DIB transfer, then alpha, then a blit or stretch with the
// image's raster operation, in that order.
BOOL DrawTransfer(HDC reference, HDC target, const UIIMAGE* image, const Transfer& t,
                  bool allowDib) {
    HBITMAP bitmap = image->bitmap->bitmap;
    const XYWH& d = t.dest;
    const XYWH& s = t.source;
    if (HasColorKey(image) && TransparentImage(target, d.x, d.y, d.width, d.height, bitmap, s.x,
                                               s.y, s.width, s.height, image->transparent))
        return TRUE;
    if (allowDib && image->bitmap->info && image->bitmap->bits && !image->alpha &&
        !image->stretch && !HasColorKey(image)) {
        SetDibBits(target, image->bitmap, t);
        return TRUE;  // the transfer counts as drawn whatever it reports
    }
    HDC memory = CreateCompatibleDC(reference);
    if (!memory)
        return FALSE;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BOOL done = FALSE;
    if (image->alpha)
        done = AlphaBlend(target, d.x, d.y, d.width, d.height, memory, s.x, s.y, s.width, s.height,
                          BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    if (!done) {
        if (image->stretch)
            done = StretchBlt(target, d.x, d.y, d.width, d.height, memory, s.x, s.y, s.width,
                              s.height, image->rop);
        else
            done = BitBlt(target, d.x, d.y, d.width, d.height, memory, s.x, s.y, image->rop);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    return done;
}

XYWH WholeSource(const UIIMAGE* image) {
    return XYWH{image->srcX, image->srcY, image->srcW, image->srcH};
}

}  // namespace

BOOL CUIToolkit::DrawImageClipped(HDC reference, HDC target, const RECT* update,
                                  const UIIMAGE* image, const XYWH* abs) {
    if (!update || !abs || !ImageBitmap(image))
        return FALSE;
    Transfer t;
    if (image->stretch) {
        // A stretched image is drawn whole: its scaling ignores the update rectangle.
        t = {*abs, WholeSource(image)};
    } else {
        LONG left = std::max<LONG>(update->left, abs->x);
        LONG top = std::max<LONG>(update->top, abs->y);
        LONG right = std::min<LONG>(update->right, abs->x + abs->width);
        LONG bottom = std::min<LONG>(update->bottom, abs->y + abs->height);
        if (right <= left || bottom <= top)
            return FALSE;
        XYWH dest{left, top, right - left, bottom - top};
        t = {dest, XYWH{left + image->srcX - abs->x, top + image->srcY - abs->y, dest.width,
                        dest.height}};
    }
    return DrawTransfer(reference, target, image, t, blitMode == 2);
}

BOOL CUIToolkit::DrawImage(HDC reference, HDC target, const XYWH* dest, const UIIMAGE* image) {
    if (!dest || !ImageBitmap(image))
        return FALSE;
    Transfer t{*dest, image->stretch ? WholeSource(image)
                                     : XYWH{image->srcX, image->srcY, dest->width, dest->height}};
    return DrawTransfer(reference, target, image, t, false);
}

void CUIToolkit::DrawLine(HDC target, const UILINE* line, const XYWH* abs) {
    if (!line || !abs)
        return;
    bool vertical = line->vertical == 1;
    HPEN pen = CreatePen(static_cast<int>(line->penStyle), vertical ? abs->width : abs->height,
                         line->colour);
    if (!pen)
        return;
    HGDIOBJ previous = SelectObject(target, pen);
    MoveToEx(target, abs->x, abs->y, nullptr);
    if (vertical)
        LineTo(target, abs->x, abs->y + abs->height);
    else
        LineTo(target, abs->x + abs->width, abs->y);
    SelectObject(target, previous);
    DeleteObject(pen);
}
