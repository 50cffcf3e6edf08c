// Drawing the folder tree's rows: the visible rows off screen (markers, folder icons, names,
// the selected row in its own colours), the scroll indicator over them, then one copy into
// the target.
#include "folder_tree_view.h"

#include <nemar/gdi_owners.h>

namespace foldernav {
namespace {

// Turns the model's flat row list and the view's scroll position into pixels. The toolkit reaches
// it through RowsArea::Paint, which passes the area on to PaintRows. There everything is drawn in
// coordinates relative to the area, and the area's own offset enters only in the final copy.
// Selection, scroll and drag state are read here but not changed.
constexpr COLORREF kRowsColour = 0xC1C1C1;
constexpr COLORREF kRowTextColour = 0xF4F4F4;
constexpr COLORREF kSelectedRowColour = 0xD9D9D9;
constexpr COLORREF kSelectedTextColour = 0x777777;
constexpr COLORREF kThumbColour = 0x797979;
constexpr int kIndent = 20;  // per depth
constexpr int kMarkerSize = 7;
constexpr int kIconWidth = 20;
constexpr int kIconHeight = 19;
// The indicator: an 8 x 270 track 17 px from the right, 72 px below the rows' top.
constexpr int kTrackRight = 17;
constexpr int kTrackTop = 72;
constexpr int kTrackWidth = 8;
constexpr int kTrackHeight = 270;
constexpr BYTE kTrackAlpha = 200;

// The marker's place in bitmap 101: minus for an expanded folder, plus for a collapsed one,
// each with a face for the selected row; -1 for none.
int MarkerSourceX(int state, bool selected) {
    // The faces start 8 px apart and are 7 px wide, so a selected collapsed folder takes columns
    // 24 to 30.
    if (state == kFolderExpanded)
        return selected ? 8 : 0;
    if (state == kFolderCollapsed)
        return selected ? 24 : 16;
    return -1;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    nemar::UniqueBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void Blit(HDC target, int x, int y, int w, int h, HDC source, HBITMAP bitmap, int sourceX) {
    // Without its bitmap a marker or icon is left out and the row still gets its name.
    if (!bitmap)
        return;
    nemar::ObjectSelection picture(source, bitmap);
    BitBlt(target, x, y, w, h, source, sourceX, 0, SRCCOPY);
}

}  // namespace

int CFolderTreeView::RowsArea::Paint(HDC reference, HDC target, const RECT*, UICTRL*,
                                     const XYWH* abs) {
    view->PaintRows(reference, target, *abs);
    return 0;
}

void CFolderTreeView::PaintRows(HDC reference, HDC target, const XYWH& area) {
    int w = area.width, h = area.height;
    nemar::UniqueDC memory(CreateCompatibleDC(reference));
    // Made from the reference DC, because a new memory DC holds a monochrome bitmap and would give
    // a monochrome canvas.
    nemar::UniqueBitmap bitmap(CreateCompatibleBitmap(reference, w, h));
    nemar::UniqueDC pictures(CreateCompatibleDC(reference));
    if (!memory || !bitmap || !pictures)
        return;
    nemar::ObjectSelection canvas(memory.get(), bitmap.get());
    HDC dc = memory.get();
    Fill(dc, {0, 0, w, h}, kRowsColour);
    nemar::ObjectSelection font(
        dc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, kRowTextColour);
    SetBkMode(dc, TRANSPARENT);

    // The position can hold a fraction, so it is rounded to whole pixels and then split: the
    // quotient is the first row, the remainder the part of it hidden above the area, which makes
    // top zero or negative.
    int scrolled = static_cast<int>(m_scrollPos + 0.5);
    int first = scrolled / kTreeRowHeight;
    int top = -(scrolled % kTreeRowHeight);
    int count = m_model->RowCount();
    // One row more than a page is drawn, since a partly hidden first row uncovers part of another
    // at the bottom.
    for (int row = first; row <= first + kTreeRowsPerPage && row < count; ++row) {
        const FolderNode* node = m_model->RowAt(row);
        bool selected = node == m_selected;
        if (selected) {
            Fill(dc, {0, top, w, top + kTreeRowHeight}, kSelectedRowColour);
            SetTextColor(dc, kSelectedTextColour);
        }
        // At depth 2 the indent is 40, which puts the marker at 45, the icon at 65 and the name at
        // 90.
        int indent = node->depth * kIndent;
        int marker = MarkerSourceX(node->state, selected);
        if (marker >= 0)
            Blit(dc, indent + 5, top + (kTreeRowHeight - kMarkerSize) / 2, kMarkerSize, kMarkerSize,
                 pictures.get(), m_markerBitmap.bitmap, marker);
        Blit(dc, indent + 25, top + (kTreeRowHeight - kIconHeight) / 2, kIconWidth, kIconHeight,
             pictures.get(), m_iconBitmap.bitmap, selected ? 22 : 0);
        RECT text{indent + 50, top, w, top + kTreeRowHeight};
        DrawTextW(dc, node->name.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (selected)
            SetTextColor(dc, kRowTextColour);
        top += kTreeRowHeight;
    }

    bool scrolling = m_indicatorOn || m_dragState != 0 || m_velocity != 0;
    if (count > kTreeRowsPerPage && scrolling) {
        if (m_scrollBitmap.bitmap) {
            nemar::ObjectSelection track(pictures.get(), m_scrollBitmap.bitmap);
            BLENDFUNCTION blend{AC_SRC_OVER, 0, kTrackAlpha, 0};
            AlphaBlend(dc, w - kTrackRight, kTrackTop, kTrackWidth, kTrackHeight, pictures.get(), 0,
                       0, kTrackWidth, kTrackHeight, blend);
        }
        // Multiplying before dividing keeps the integer result exact to a pixel: with 40 rows and
        // row 20 first, the thumb starts at 72 + 135 = 207 and is 67 px high.
        int thumbTop = kTrackTop + first * kTrackHeight / count;
        Fill(dc,
             {w - kTrackRight, thumbTop, w - kTrackRight + kTrackWidth,
              thumbTop + kTrackHeight * 10 / count},
             kThumbColour);
    }
    BitBlt(target, area.x, area.y, w, h, dc, 0, 0, SRCCOPY);
}

}  // namespace foldernav
