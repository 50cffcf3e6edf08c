// EvlComboList: the open rows. The pen chooses the entry it is lifted on after being put down
// on it; a pen down outside the list (and its scroll bar) closes it with no choice. Up and down
// move the marked entry, Enter chooses it, Escape closes. The scroll bar's codes move the first
// row shown: a line, a page of rows, or the dragged position.
#include "combo_list.h"

#include "qvevl/aimage.h"
#include "qvevl/evl_combo_box.h"
#include "qvevl/evl_scroll.h"
#include "widget_drawing.h"

#include <windows.h>

namespace {

constexpr int kPlainScrollWidth = 24;

// The bar is as wide as its first picture, or the plain width if that picture is missing or not
// valid.
int ScrollWidth(AImage** pictures, int count) {
    AImage* up = pictures && count > 0 ? pictures[0] : nullptr;
    return up && up->IsValid() ? up->GetWidth() : kPlainScrollWidth;
}

}  // namespace

// With no parent given, Evl hangs the list under the manager's root as its newest child, so it
// paints over the widgets already there. The box's selected entry starts out marked.
EvlComboList::EvlComboList(EvlComboBox* box, const Rect& rect, int rows, AImage** scrollPictures,
                           int scrollCount)
    : Evl(box->GetManager(), u"ComboList", nullptr, rect, nullptr, 0, nullptr),
      m_box(box),
      m_rows(rows) {
    m_hot = box->GetCurSel();
    if (box->GetCount() > rows) {
        int width = ScrollWidth(scrollPictures, scrollCount);
        // One pixel is left free at the top, right and bottom for the frame that PaintDefault
        // draws.
        m_scrollBar = std::make_unique<EvlScrollBar>(
            GetManager(), u"ComboScroll", this,
            Rect(rect.GetRight() - 1 - width, rect.GetY() + 1, width, rect.GetHeight() - 2),
            scrollPictures, scrollCount, this);
        // The range ends at the last entry and the page is the rows shown. By the usual Win32 rule
        // 20 entries in 6 rows scroll to 19 - 6 + 1 = 14 at most, the same limit as in ScrollTo.
        SCROLLINFO info{sizeof(info), SIF_ALL, 0, box->GetCount() - 1, UINT(rows), 0, 0};
        m_scrollBar->SetScrollInfo(&info, FALSE);
    }
}

EvlComboList::~EvlComboList() {
    m_scrollBar.reset();  // before the list itself leaves the tree
}

int EvlComboList::RowWidth() const {
    return GetRect().GetWidth() - 2 - (m_scrollBar ? m_scrollBar->GetRect().GetWidth() : 0);
}

// In the same coordinates as GetRect, inside the one-pixel frame. Painting and EntryAt both use
// it, so the pen hits what is drawn.
Rect EvlComboList::RowRect(int row) const {
    int height = GetManager()->GetItemHeight();
    return {GetRect().GetX() + 1, GetRect().GetY() + 1 + row * height, RowWidth(), height};
}

// Gives -1 on the frame, on the scroll bar and on a row past the last entry.
int EvlComboList::EntryAt(int x, int y) const {
    for (int row = 0; row < m_rows; ++row)
        if (RowRect(row).Contains(x, y))
            return m_top + row < m_box->GetCount() ? m_top + row : -1;
    return -1;
}

void EvlComboList::ScrollTo(int top) {
    // The inner max keeps the upper limit from going below 0 when the entries all fit.
    top = std::clamp(top, 0, std::max(m_box->GetCount() - m_rows, 0));
    // Set even if the top row stays the same, so the bar goes back to the clamped position after a
    // request past either end.
    if (m_scrollBar)
        m_scrollBar->SetScrollPos(top, TRUE);
    if (top != m_top) {
        m_top = top;
        Update();
    }
}

// Moves no further than needed: with 5 rows from entry 0, entry 7 makes 3 the top row. An entry
// already in view moves nothing.
void EvlComboList::ShowEntry(int index) {
    if (index < m_top)
        ScrollTo(index);
    else if (index >= m_top + m_rows)
        ScrollTo(index - m_rows + 1);
}

// The outcome is left in m_done and m_chosen; the list does not close itself here. m_chosen stays
// -1 unless an entry is picked.
int EvlComboList::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    int x = int(a), y = int(b);
    switch (event) {
    case EVL_PENDOWN:
        if (m_scrollBar && m_scrollBar->GetRect().Contains(x, y))
            return m_scrollBar->SendEvent(event, a, b);
        if (!GetRect().Contains(x, y)) {
            m_done = true;
            return 1;
        }
        m_hot = EntryAt(x, y);
        Update();
        return 1;
    case EVL_PENMOVE:
        // Sliding off the entry drops the mark for good: coming back does not restore it, and
        // lifting the pen then leaves the list open.
        if (m_hot >= 0 && EntryAt(x, y) != m_hot) {
            m_hot = -1;
            Update();
        }
        return 1;
    case EVL_PENUP:
        if (m_hot >= 0 && EntryAt(x, y) == m_hot) {
            m_chosen = m_hot;
            m_done = true;
        }
        return 1;
    case EVL_KEYDOWN:
        if (a == VK_ESCAPE) {
            m_done = true;
        } else if (a == VK_RETURN && m_hot >= 0) {
            m_chosen = m_hot;
            m_done = true;
        } else if (a == VK_UP || a == VK_DOWN) {
            // With nothing marked (-1), either key marks entry 0, because -2 and 0 both clamp to
            // it.
            m_hot = std::clamp(m_hot + (a == VK_UP ? -1 : 1), 0, m_box->GetCount() - 1);
            ShowEntry(m_hot);
            Update();
        }
        return 1;
    case EVL_SCROLLBAR: {
        int code = LOWORD(a), position = short(HIWORD(a));
        // Indexed by the Win32 SB_ codes, from SB_LINEUP (0) to SB_BOTTOM (7), so the order
        // matters. Targets may lie out of range, as ScrollTo clamps them; SB_ENDSCROLL (8) falls
        // outside the table and moves nothing.
        int moves[] = {m_top - 1, m_top + 1, m_top - m_rows,   m_top + m_rows, position,
                       position,  0,         m_box->GetCount()};
        if (code >= 0 && code < int(std::size(moves)))
            ScrollTo(moves[code]);
        return 1;
    }
    default:
        return 0;
    }
}

void EvlComboList::PaintDefault(const EvlPaint& paint) {
    EvlManager* manager = GetManager();
    DWORD ink = qvevl::RgbFromColorref(manager->GetAppearance(EvlManager::kTextColourWord));
    DWORD back = qvevl::RgbFromColorref(manager->GetAppearance(EvlManager::kBackColourWord));
    qvevl::FillArea(paint, GetRect(), back);
    qvevl::FrameArea(paint, GetRect(),
                     qvevl::RgbFromColorref(manager->GetAppearance(EvlManager::kFrameColourWord)));
    int pad = int(manager->GetAppearance(EvlManager::kPaddingWord));
    // Stops at the last entry, leaving the rows below it as plain background.
    for (int row = 0; row < m_rows && m_top + row < m_box->GetCount(); ++row) {
        Rect r = RowRect(row);
        // The marked row swaps the two colours: text colour behind, background colour for the
        // label.
        bool hot = m_top + row == m_hot;
        if (hot)
            qvevl::FillArea(paint, r, ink);
        qvevl::DrawLabel(paint, manager,
                         {r.GetX() + pad, r.GetY(), r.GetWidth() - pad, r.GetHeight()},
                         m_box->GetItemText(m_top + row), hot ? back : ink,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}
