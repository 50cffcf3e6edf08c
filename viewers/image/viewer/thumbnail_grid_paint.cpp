// The thumbnail grid's paint: background and column lines, the row separators, each visible
// cell's thumbnail or icon (the selected one on its band, icons with their names) and the
// scroll bar, drawn off screen and copied to the grid's rectangle.
#include "thumbnail_browser.h"

#include "thumbnail_icons.h"
#include "thumbnail_motion.h"

#include "device/drawing_helpers.h"

#include <nemar/gdi_owners.h>

#include <cmath>

namespace pictora {
namespace {

// Composes the grid in an off-screen bitmap and copies it to the target in one step, so half-drawn
// states don't show. PaintGrid lays down background, column lines and row strips, then walks the
// entries from the first visible row, choosing a thumbnail or an icon for each and handing it to
// PlaceInBox. The scroll bar goes on top. Thumbnails may be published by the worker while this
// runs, so each cell reads its bitmap once, before its size. While a visible cell is pending, a
// timer asks for another paint.
constexpr COLORREF kBackground = 0xC1C1C1;
constexpr COLORREF kColumnLine = 0xDDDDDD;
constexpr COLORREF kSelectedCell = 0xE7E7E7;
constexpr COLORREF kScrollThumb = 0x969696;
constexpr COLORREF kItemText = 0xFFFFFF;
constexpr int kBoxW = 87, kBoxH = 57;
constexpr int kBoxLeft = 7;
constexpr int kStripH = 13;
constexpr int kTrackW = 8, kTrackH = 270, kTrackTop = 72;
constexpr BYTE kTrackAlpha = 200;
constexpr UINT kRepaintMs = 1000;
constexpr UINT kNameFormat = DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    FillRectColor(dc, &rect, FALSE, 0, colour);
}

// Copies a w x h bitmap into the 87 x 57 box at (x, y): a full-width or full-height one as it
// is, centred on the other axis; any other size scaled to fit, centred.
void PlaceInBox(HDC target, HDC source, int x, int y, int w, int h) {
    // The caller guarantees positive sizes, which the divisions below need. A 40 x 50 bitmap is
    // narrower than the box, so it becomes 40 * 57 / 50 = 45 wide and starts 21 pixels in. The
    // lower limit of 1 keeps a very thin picture visible where the division gives 0.
    if (w == kBoxW) {
        BitBlt(target, x, y + (kBoxH - h) / 2, w, h, source, 0, 0, SRCCOPY);
    } else if (h == kBoxH) {
        BitBlt(target, x + (kBoxW - w) / 2, y, w, h, source, 0, 0, SRCCOPY);
    } else if (static_cast<double>(w) / h < static_cast<double>(kBoxW) / kBoxH) {
        int fitW = std::max(1, w * kBoxH / h);
        StretchBlt(target, x + (kBoxW - fitW) / 2, y, fitW, kBoxH, source, 0, 0, w, h, SRCCOPY);
    } else {
        int fitH = std::max(1, h * kBoxW / w);
        StretchBlt(target, x, y + (kBoxH - fitH) / 2, kBoxW, fitH, source, 0, 0, w, h, SRCCOPY);
    }
}

}  // namespace

void ThumbnailBrowser::PaintGrid(HDC reference, HDC target, const XYWH& grid) {
    const int width = grid.width, height = grid.height;
    nemar::UniqueDC memory(CreateCompatibleDC(reference));
    // Made from the reference DC, because a fresh memory DC holds a monochrome bitmap and would
    // give a monochrome canvas.
    nemar::UniqueBitmap canvas(CreateCompatibleBitmap(reference, width, height));
    nemar::UniqueDC source(CreateCompatibleDC(reference));
    if (!memory || !canvas || !source)
        return;
    HGDIOBJ oldCanvas = SelectObject(memory.get(), canvas.get());
    HGDIOBJ oldSource = GetCurrentObject(source.get(), OBJ_BITMAP);
    Fill(memory.get(), {0, 0, width, height}, kBackground);
    for (int x = 0; x < width; x += 100)
        Fill(memory.get(), {x, 0, x + 1, height}, kColumnLine);

    const int s = static_cast<int>(std::lround(m_scroll));
    if (m_icons->strip) {
        SelectObject(source.get(), m_icons->strip.get());
        // A strip starts 6 pixels above its row's origin and is 13 high, so it ends just where the
        // thumbnails begin, at 7. One that would start above the grid is left out.
        for (int y = -6 - s; y < 449; y += kCellHeight)
            if (y >= 0)
                BitBlt(memory.get(), 0, y, width, kStripH, source.get(), 0, 0, SRCCOPY);
    }

    SetBkMode(memory.get(), TRANSPARENT);
    SetTextColor(memory.get(), kItemText);
    // The font is reached through a pointer and may not exist yet; the DC's own font is used then
    // and nothing needs restoring.
    HGDIOBJ oldFont = m_font && *m_font ? SelectObject(memory.get(), *m_font) : nullptr;
    bool pending = false;
    const int first = (s / kCellHeight) * kGridColumns;
    for (int index = first; index < Count(); ++index) {
        // Negative for a row partly scrolled out at the top; GDI clips it to the canvas. Rows only
        // go down from here, so the first one past the limit ends the loop.
        const int y = (index / kGridColumns) * kCellHeight - s + 7;
        if (y >= 448)
            break;
        const int x = (index % kGridColumns) * 100;
        const BrowserEntry& entry = *m_entries[index];
        // Pairs with the thread's release store: once the bitmap is seen, the size read below is
        // complete. The single load also keeps the image and the name test further down in
        // agreement.
        HBITMAP thumb = entry.thumb.load(std::memory_order_acquire);
        int w = kBoxW, h = kBoxH;
        HBITMAP image = thumb;
        if (thumb) {
            w = entry.thumbW.load(std::memory_order_relaxed);
            h = entry.thumbH.load(std::memory_order_relaxed);
        } else if (entry.IsFolder()) {
            image = m_icons->folder.get();
        } else if (entry.thumbW.load() != -1 || entry.thumbH.load() != -1) {
            image = m_icons->pending.get();
            pending = true;
        } else {
            image = m_icons->failed.get();
        }
        // Drawn before the image so that it lies behind it, and from x + 1 so that the column line
        // stays visible.
        if (index == m_selected)
            Fill(memory.get(), {x + 1, y - 6, x + 99, y + 62}, kSelectedCell);
        if (image && w > 0 && h > 0) {
            SelectObject(source.get(), image);
            PlaceInBox(memory.get(), source.get(), x + kBoxLeft, y, w, h);
        }
        if (!thumb) {
            // A first entry that is a folder with the current folder's own path stands for the way
            // up and is labelled with two dots.
            const bool parent = index == 0 && entry.IsFolder() && entry.path == m_savedFolder;
            RECT label{x + kBoxLeft, y + 35, x + 94, y + 57};
            DrawTextW(memory.get(), parent ? u".." : entry.name.c_str(), -1, &label, kNameFormat);
        }
    }
    if (oldFont)
        SelectObject(memory.get(), oldFont);

    bool touching = m_touchState != 0 || m_velocity != 0;
    if (Count() >= 19 && (m_scrollBarShown || touching) && m_icons->track) {
        SelectObject(source.get(), m_icons->track.get());
        BLENDFUNCTION blend{AC_SRC_OVER, 0, kTrackAlpha, 0};
        AlphaBlend(memory.get(), width - 17, kTrackTop, kTrackW, kTrackH, source.get(), 0, 0,
                   kTrackW, kTrackH, blend);
        // Rows are rounded up. For 30 entries there are 10 rows and a length of 162; with row 4
        // first, the position is 4 * 270 / 10 = 108, and 108 + 162 ends exactly at the track's
        // bottom.
        int rows = (Count() + 2) / kGridColumns;
        int length = 1620 / rows;
        int position = (first / kGridColumns) * kTrackH / rows;
        // Above 162 rows the bar would shrink below 10 pixels. Its position then moves in tens, at
        // most 260, so the longer bar still fits the track of 270.
        if (length < 10) {
            length = 10;
            position = position / 10 * 10;
        }
        Fill(
            memory.get(),
            {width - 17, kTrackTop + position, width - 17 + kTrackW, kTrackTop + position + length},
            kScrollThumb);
    }
    BitBlt(target, grid.x, grid.y, width, height, memory.get(), 0, 0, SRCCOPY);
    // Both DCs get their old bitmaps back before the owners clean up, because GDI won't delete a
    // bitmap that is still selected. It also frees the entries' bitmaps for deletion.
    SelectObject(source.get(), oldSource);
    SelectObject(memory.get(), oldCanvas);
    // OnTimer kills this timer and invalidates the grid, so the paint sets it again as long as a
    // pending cell is in view.
    if (pending && m_hwnd)
        SetTimer(m_hwnd, kBrowserRepaintTimer, kRepaintMs, nullptr);
}

}  // namespace pictora
