// The skin view's state and its control operations by id: text, rectangle and the progress
// bar layout. Painting and press feedback live in skin_paint.cpp.
#include "skin/skin_view.h"

#include <algorithm>
#include <cstdint>

namespace skin {

namespace {

// Holds the view built last, whether it came from new, the stack or a member. DestroySkinView
// deletes whatever this points to, so call that only while the current view was made by
// CreateSkinView or otherwise by new.
CSkinView* g_view = nullptr;

// w * part / total in 64 bits: positions in milliseconds times a bar width overflow 32 bits
// after about 45 minutes.
LONG Scale(LONG width, int part, int total) {
    // The cast sits on the first factor so that the whole product is 64-bit: 80 * 36,000,000 is
    // 2,880,000,000, past the 32-bit limit, and over 72,000,000 gives 40. The division truncates,
    // and total must not be 0.
    return static_cast<LONG>(static_cast<std::int64_t>(width) * part / total);
}

}  // namespace

CSkinView::CSkinView() { g_view = this; }

CSkinView::~CSkinView() {
    // A newer view may have taken the pointer over; destroying the older one must then leave it in
    // place.
    if (g_view == this)
        g_view = nullptr;
}

CSkinView* CSkinView::Current() { return g_view; }

CSkinView* CreateSkinView() { return new CSkinView(); }

void DestroySkinView() {
    delete g_view;  // the destructor clears the pointer
    g_view = nullptr;
}

void CSkinView::SetControlText(int id, std::u16string_view text, bool invalidate) {
    CSkinStore* store = CSkinStore::Current();
    SkinControlInfo control;
    // invalidate is tested last, so the text is stored even when no repaint is wanted.
    if (!store || !store->SetControlText(id, text, &control, nullptr) || !invalidate)
        return;
    // The control's rect is read as left, top, width, height: {10, 16, 10, 12} invalidates x 10 to
    // 20 and y 16 to 28.
    const RECT area{control.rect.left, control.rect.top, control.rect.left + control.rect.right,
                    control.rect.top + control.rect.bottom};
    InvalidateRect(m_window, &area, FALSE);
}

bool CSkinView::GetControlRect(int id, RECT* rect) const {
    const CSkinStore* store = CSkinStore::Current();
    SkinControlInfo control;
    if (!store || !store->GetControlInfo(id, &control))
        return false;
    // With a null rect the call is a plain existence test, as SetBarRatio uses it.
    if (rect)
        *rect = control.rect;
    return true;
}

void CSkinView::SetControlRect(int id, const RECT& rect) {
    if (CSkinStore* store = CSkinStore::Current())
        store->SetControlRect(id, rect, nullptr);
}

void CSkinView::SetBarRatio(int backgroundId, int fillId, int markId, int rangeId, int thumbId,
                            int position, int total, int start, int end, int mode,
                            bool invalidate) {
    CSkinStore* store = CSkinStore::Current();
    RECT full;
    if (total == 0 || !store || !GetControlRect(backgroundId, &full))
        return;
    const LONG width = full.right - full.left;
    RECT fill = full;
    fill.right = fill.left + (position == total ? width : Scale(width, position, total));

    bool thumbMoved = false;
    RECT thumb = {};
    if (store->SetControlRect(fillId, fill, nullptr)) {
        RECT span = full;
        // Unlike the thumb, the bar parts are left, top, right, bottom. On a background from x 10
        // to 90, 25 and 75 of 100 give 30 and 70.
        span.left = full.left + Scale(width, start, total);
        span.right = full.left + Scale(width, end, total);
        const bool hasSpan = end > 0 && end > start;
        if (markId != -1 && GetControlRect(markId, nullptr))
            SetControlRect(markId, mode == 1 && hasSpan ? span : RECT{});
        if (rangeId != -1 && GetControlRect(rangeId, nullptr)) {
            // Mode 1 falls to the range control only when the caller has no mark control.
            const bool showRange = (markId == -1 && mode == 1) || mode == 2;
            SetControlRect(rangeId, showRange && hasSpan ? span : RECT{});
        }
        if (thumbId != -1 && GetControlRect(thumbId, &thumb)) {
            thumb.left = fill.right - thumb.right / 2;  // the thumb's rect is left, top, w, h
            thumbMoved = store->SetControlRect(thumbId, thumb, nullptr);
        }
    }
    if (!invalidate)
        return;
    if (thumbMoved) {
        // The thumb overhangs the bar by half its width at either end, so the area grows by that
        // much and covers both its old and new places.
        full.left -= thumb.right / 2;
        full.right += thumb.right / 2;
        full.top = std::min(full.top, thumb.top);
        full.bottom = std::max(full.bottom, thumb.top + thumb.bottom);
    }
    InvalidateRect(m_window, &full, FALSE);
}

}  // namespace skin
