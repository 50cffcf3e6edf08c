// Painting of the skinned window: the full repaint composed off screen and copied once, the
// overlay controls drawn into any DC, and the press and release feedback drawn straight to
// the window so a tap needs no repaint.
#include "skin/skin_view.h"

#include "skin/skin_dispatcher.h"
#include "skin/skin_draw.h"

namespace skin {

namespace {

bool Has(std::uint32_t bits, std::uint32_t flag) { return (bits & flag) != 0; }

bool IsButton(const SkinControlInfo& c) {
    return c.kind == kKindButton || c.kind == kKindTextButton || c.kind == kKindTwoImages;
}

// The area a repaint tests against the update rectangle: a stretched image at its drawn size,
// anything else as left, top, width, height (so a fill's area reaches further than the fill).
bool MeetsUpdate(const SkinControlInfo& c, const RECT& update) {
    const LONG width = Has(c.style, kStyleStretch) ? c.stretchW : c.rect.right;
    const LONG height = Has(c.style, kStyleStretch) ? c.stretchH : c.rect.bottom;
    return c.rect.left + width > update.left && update.right > c.rect.left &&
           c.rect.top + height > update.top && update.bottom > c.rect.top;
}

// The window's DC for the length of a feedback drawing.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDc() {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// Background under the control, then the control's image blended over it: the look of an
// alpha image that is drawn again on its own.
void BlendOverBackground(HDC dc, const CSkinStore& store, const RECT& rect, POINT source,
                         HBITMAP bitmap, int alpha) {
    BlitBitmap(dc, dc, rect, POINT{rect.left, rect.top}, store.GetBackgroundImage(), false, 0, 0);
    BlitAlpha(dc, rect, source, bitmap, alpha);
}

// The normal look of a button that is let go.
void DrawReleased(HDC dc, const CSkinStore& store, const SkinControlInfo& c) {
    auto drawImage = [&](const RECT& rect, POINT source, HBITMAP bitmap) {
        if (Has(c.style, kStyleAlpha))
            BlendOverBackground(dc, store, rect, source, bitmap, c.alpha);
        else if (Has(c.style, kStyleTransparent))
            BlitTransparent(dc, rect, source, bitmap, c.transparentColour);
        else
            BlitBitmap(dc, dc, rect, source, bitmap, false, 0, 0);
    };
    drawImage(c.rect, c.src1, store.GetBitmap(c.bitmap[0]));
    if (c.kind == kKindTextButton)
        DrawControlText(dc, c, store.GetFont(c.text.fontIndex));
    if (c.kind == kKindTwoImages)
        drawImage(c.rect2, c.src3, store.GetBitmap(c.bitmap[2]));
}

}  // namespace

void CSkinView::Paint(HWND window, WPARAM wParam, LPARAM lParam) {
    CSkinStore* store = CSkinStore::Current();
    PAINTSTRUCT paint;
    HDC paintDc = BeginPaint(window, &paint);
    if (!paintDc)
        return;
    RECT client = {};
    GetClientRect(window, &client);
    HDC memoryDc = CreateCompatibleDC(paintDc);
    HBITMAP canvas = CreateCompatibleBitmap(paintDc, client.right, client.bottom);
    HGDIOBJ oldCanvas = SelectObject(memoryDc, canvas);

    RECT update = paint.rcPaint;
    if (store) {
        for (const SkinControlInfo& c : store->Visible()) {
            if (c.role == kRoleOverlay || (c.page == -1 && !m_showCommon))
                continue;
            if (MeetsUpdate(c, update))
                DrawSkinControl(paintDc, memoryDc, c, store->GetBitmap(c.bitmap[0]),
                                store->GetFont(c.text.fontIndex));
        }
    }
    if (CSkinEventDispatcher* dispatcher = CSkinEventDispatcher::Current())
        dispatcher->Dispatch(window, SKIN_AFTER_PAINT, wParam, lParam, false, false, &paintDc,
                             &memoryDc, &update);
    BitBlt(paintDc, 0, 0, client.right, client.bottom, memoryDc, 0, 0, SRCCOPY);

    SelectObject(memoryDc, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(memoryDc);
    EndPaint(window, &paint);

    if (store && store->ReloadPending()) {
        ContinueLoading();
        PostMessage(window, WM_SKIN_REDRAW, 0, 0);
    }
}

void CSkinView::DrawOverlayControls(HDC referenceDc, HDC targetDc) {
    const CSkinStore* store = CSkinStore::Current();
    if (!store)
        return;
    for (const SkinControlInfo& c : store->Visible())
        if (c.role == kRoleOverlay && c.page != -1)
            DrawSkinControl(referenceDc, targetDc, c, store->GetBitmap(c.bitmap[0]),
                            store->GetFont(c.text.fontIndex));
}

void CSkinView::OnPressRelease(HWND window, int id, bool released) {
    const CSkinStore* store = CSkinStore::Current();
    SkinControlInfo c;
    HBITMAP bitmap = nullptr;
    if (!store || !store->GetControlById(id, !released, &c, &bitmap))
        return;
    const std::uint32_t s = c.style;
    // A control hidden while touchable still answers taps, but its feedback would draw it on
    // the screen; it stays invisible.
    const bool hidden = Has(c.role, kRoleHidden);
    // "B" means no feedback for a stretched or plain image.
    const bool noFeedback = Has(s, kStyleNoFeedback) && !Has(s, kStyleAlpha) &&
                            !Has(s, kStyleTransparent);
    if (noFeedback)
        return;

    WindowDc dc(window);
    if (!dc.Get())
        return;
    const POINT source = released ? c.src1 : c.src2;
    if (!hidden) {
        // Feedback keys out pure green whatever the control's own key colour is.
        constexpr COLORREF kFeedbackKey = RGB(0, 255, 0);
        if (Has(s, kStyleAlpha))
            BlendOverBackground(dc.Get(), *store, c.rect, source, bitmap, c.alpha);
        else if (Has(s, kStyleTransparent))
            BlitTransparent(dc.Get(), c.rect, source, bitmap, kFeedbackKey);
        else if (Has(s, kStyleStretch))
            BlitBitmap(dc.Get(), dc.Get(), c.rect, c.src1, bitmap, true, c.stretchW, c.stretchH);
        else
            BlitBitmap(dc.Get(), dc.Get(), c.rect, source, bitmap, false, 0, 0);

        if (c.kind == kKindTextButton)
            DrawControlText(dc.Get(), c, store->GetFont(c.text.fontIndex));
        if (c.kind == kKindTwoImages) {
            const HBITMAP second = store->GetBitmap(c.bitmap[2]);
            const POINT source2 = released ? c.src3 : c.src4;
            if (Has(s, kStyleAlpha))
                BlendOverBackground(dc.Get(), *store, c.rect2, source2, second, c.alpha);
            else if (Has(s, kStyleTransparent))
                BlitTransparent(dc.Get(), c.rect2, source2, second, c.transparentColour);
            else
                BlitBitmap(dc.Get(), dc.Get(), c.rect2, source2, second, false, 0, 0);
        }
    }
    if (released)
        ReleaseAllPressed(dc.Get());
}

void CSkinView::ReleaseAllPressed(HDC dc) {
    CSkinStore* store = CSkinStore::Current();
    if (!store)
        return;
    for (SkinControlInfo& c : store->Visible()) {
        if (!IsButton(c) || c.role == kRoleHidden || c.state != kStatePressed)
            continue;
        c.state = kStateUp;
        // A hidden control goes up without being drawn.
        if (!Has(c.role, kRoleHidden))
            DrawReleased(dc, *store, c);
    }
}

void CSkinView::ReleaseAllPressed(HWND window) {
    WindowDc dc(window);
    if (dc.Get())
        ReleaseAllPressed(dc.Get());
}

}  // namespace skin
