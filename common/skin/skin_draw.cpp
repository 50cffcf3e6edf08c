// The blit helpers and the composition rules of one control; the first rule that applies
// draws it.
#include "skin/skin_draw.h"

#include "skin/skin_store.h"

namespace skin {

namespace {

// A memory DC holding one bitmap for the length of a blit.
class BitmapDc {
public:
    BitmapDc(HDC reference, HBITMAP bitmap)
        : m_dc(CreateCompatibleDC(reference)),
          m_old(m_dc ? SelectObject(m_dc, bitmap) : nullptr) {}
    ~BitmapDc() {
        if (m_dc) {
            // The old bitmap goes back first: a bitmap still selected in a DC cannot be selected
            // into another one or deleted properly.
            SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    BitmapDc(const BitmapDc&) = delete;
    BitmapDc& operator=(const BitmapDc&) = delete;
    // Both are needed: SelectObject gives null when it cannot select the bitmap, and a blit would
    // then copy the DC's default bitmap.
    explicit operator bool() const { return m_dc && m_old; }
    HDC Get() const { return m_dc; }

private:
    // Declared before m_old because members are initialised in this order, and m_old is obtained
    // by selecting into this DC.
    HDC m_dc;
    HGDIOBJ m_old;
};

bool Has(std::uint32_t bits, std::uint32_t flag) { return (bits & flag) != 0; }

// Null without a store, which the blit helpers take as nothing to draw.
HBITMAP SecondImage(const SkinControlInfo& c) {
    const CSkinStore* store = CSkinStore::Current();
    return store ? store->GetBitmap(c.bitmap[2]) : nullptr;
}

void Fill(HDC dc, const SkinControlInfo& c) {
    // A fill's rect is left, top, right, bottom; the audio player's build reads it as every
    // other control's: left, top, width, height.
    RECT area = c.rect;
    const CSkinStore* store = CSkinStore::Current();
    if (store && store->Build() == SkinKitBuild::AudioPlayer) {
        // The area is a local copy, so the record keeps its form. A rect of 10, 20, 100, 50 is
        // filled here from (10, 20) to (110, 70).
        area.right += area.left;
        area.bottom += area.top;
    }
    // -1 marks no stock brush because 0 is a real index, the white brush. Stock brushes belong to
    // the system and are not deleted, unlike the solid brush made below.
    if (c.stockBrush != -1) {
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(c.stockBrush)));
        return;
    }
    HBRUSH brush = CreateSolidBrush(c.colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

}  // namespace

// The rect gives left, top, width and height, and its size is also the size read from the source.
// With stretch, width and height set the drawn size, and 0 falls back to the rect's: a rect 100 by
// 50 with width 200 and height 0 is drawn 200 by 50. Without stretch both are ignored.
void BlitBitmap(HDC referenceDc, HDC targetDc, const RECT& rect, POINT source, HBITMAP bitmap,
                bool stretch, int width, int height) {
    if (!bitmap)
        return;
    BitmapDc memory(referenceDc, bitmap);
    if (!memory)
        return;
    if (stretch)
        StretchBlt(targetDc, rect.left, rect.top, width ? width : rect.right,
                   height ? height : rect.bottom, memory.Get(), source.x, source.y, rect.right,
                   rect.bottom, SRCCOPY);
    else
        BitBlt(targetDc, rect.left, rect.top, rect.right, rect.bottom, memory.Get(), source.x,
               source.y, SRCCOPY);
}

void BlitBitmapDC(HDC dc, const RECT& rect, POINT source, HBITMAP bitmap, bool stretch, int width,
                  int height) {
    BlitBitmap(dc, dc, rect, source, bitmap, stretch, width, height);
}

// Here -1, not 0 as in BlitBitmap, stands for the rect's own size; a 0 is passed on as it is.
// Source pixels of the key colour are left out, so the target shows through.
void BlitTransparentSized(HDC referenceDc, HDC targetDc, const RECT& rect, POINT source,
                          HBITMAP bitmap, COLORREF key, int width, int height) {
    if (!bitmap)
        return;
    TransparentImage(targetDc, rect.left, rect.top, width == -1 ? rect.right : width,
                     height == -1 ? rect.bottom : height, bitmap, source.x, source.y, rect.right,
                     rect.bottom, key);
}

void BlitTransparent(HDC dc, const RECT& rect, POINT source, HBITMAP bitmap, COLORREF key) {
    BlitTransparentSized(dc, dc, rect, source, bitmap, key, -1, -1);
}

void AlphaBlendBitmap(HDC referenceDc, HDC targetDc, const RECT& rect, POINT source,
                      HBITMAP bitmap, int alpha, BYTE format) {
    // Like the other helpers, a null bitmap draws nothing (rather than blending whatever the
    // fresh memory DC holds).
    if (!bitmap)
        return;
    BitmapDc memory(referenceDc, bitmap);
    if (!memory)
        return;
    // The cast keeps the low eight bits, so alpha belongs in 0 to 255, where 255 adds no fading.
    // With AC_SRC_ALPHA the bitmap's own per-pixel alpha counts as well, and its colours must
    // already be multiplied by it.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), format};
    AlphaBlend(targetDc, rect.left, rect.top, rect.right, rect.bottom, memory.Get(), source.x,
               source.y, rect.right, rect.bottom, blend);
}

void BlitAlpha(HDC dc, const RECT& rect, POINT source, HBITMAP bitmap, int alpha) {
    AlphaBlendBitmap(dc, dc, rect, source, bitmap, alpha, AC_SRC_ALPHA);
}

void DrawControlText(HDC dc, const SkinControlInfo& c, HFONT font) {
    // DrawText wants right and bottom edges, while the record holds width and height.
    RECT area{c.rect.left, c.rect.top, c.rect.left + c.rect.right, c.rect.top + c.rect.bottom};
    // A null font leaves whatever font the DC has, and there is then nothing to restore. The
    // background mode and text colour set below stay on the DC.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, c.colour);
    // DT_NOPREFIX is added whatever the script's flags say, so an "&" in a text is shown instead
    // of underlining the next letter.
    DrawText(dc, c.text.text.CStr(), static_cast<int>(c.text.text.Size()), &area,
             c.text.drawFlags | DT_NOPREFIX);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// The order of the rules decides, since a control can satisfy several: each special case returns
// before the general style chain at the end. The bitmap and font come from the caller; only the
// second image of a two-image control is fetched here.
void DrawSkinControl(HDC referenceDc, HDC targetDc, const SkinControlInfo& c, HBITMAP bitmap,
                     HFONT font) {
    const std::uint32_t s = c.style;
    // The audio player's build draws a hidden control: the bit only keeps it from being hit.
    const CSkinStore* store = CSkinStore::Current();
    const bool drawsHidden = store && store->Build() == SkinKitBuild::AudioPlayer;
    if (Has(c.role, kRoleHidden) && !drawsHidden)
        return;
    // Only the image kind scales a colour-keyed bitmap. Other kinds with both bits reach a rule
    // that ignores the stretch size.
    if (c.kind == kKindImage && Has(s, kStyleStretch) && Has(s, kStyleTransparent)) {
        BlitTransparentSized(referenceDc, targetDc, c.rect, c.src1, bitmap, c.transparentColour,
                             c.stretchW, c.stretchH);
        return;
    }
    if (c.kind == kKindTextButton && Has(s, kStyleTransparent)) {
        // The image goes first, as the text is drawn over it with a transparent background.
        BlitTransparent(targetDc, c.rect, c.src1, bitmap, c.transparentColour);
        DrawControlText(targetDc, c, font);
        return;
    }
    // The role is compared as a whole, so an overlay with a further role bit goes on to the later
    // rules. Standing before the colour-key test, this rule draws an overlay opaque even with the
    // transparent style. It is the only rule here that looks at the state; the others draw the
    // normal image.
    if (c.kind == kKindButton && c.role == kRoleOverlay) {
        // An overlay shows its pressed state.
        BlitBitmap(referenceDc, targetDc, c.rect, c.state == kStatePressed ? c.src2 : c.src1,
                   bitmap, false, 0, 0);
        return;
    }
    if (c.kind == kKindButton && Has(s, kStyleTransparent)) {
        BlitTransparent(targetDc, c.rect, c.src1, bitmap, c.transparentColour);
        return;
    }
    if (c.kind == kKindTwoImages) {
        const HBITMAP second = SecondImage(c);
        if (Has(s, kStyleTransparent)) {
            BlitTransparent(targetDc, c.rect, c.src1, bitmap, c.transparentColour);
            // The second image has its own rectangle and source point but shares the first one's
            // key colour, and it lands on top where the two overlap.
            BlitTransparent(targetDc, c.rect2, c.src3, second, c.transparentColour);
        } else {
            BlitBitmap(referenceDc, targetDc, c.rect, c.src1, bitmap, false, 0, 0);
            BlitBitmap(referenceDc, targetDc, c.rect2, c.src3, second, false, 0, 0);
        }
        return;
    }
    if (c.kind == kKindText) {
        DrawControlText(targetDc, c, font);
        return;
    }
    // The first style bit that matches wins: transparent, then fill, stretch and alpha. A control
    // with both fill and stretch is filled and its bitmap is not used; one with none of these bits
    // is copied at its own size.
    if (Has(s, kStyleTransparent))
        BlitTransparent(targetDc, c.rect, c.src1, bitmap, c.transparentColour);
    else if (Has(s, kStyleFill))
        Fill(targetDc, c);
    else if (Has(s, kStyleStretch))
        BlitBitmap(referenceDc, targetDc, c.rect, c.src1, bitmap, true, c.stretchW, c.stretchH);
    else if (Has(s, kStyleAlpha))
        AlphaBlendBitmap(referenceDc, targetDc, c.rect, c.src1, bitmap, c.alpha, AC_SRC_ALPHA);
    else
        BlitBitmap(referenceDc, targetDc, c.rect, c.src1, bitmap, false, 0, 0);
}

}  // namespace skin
