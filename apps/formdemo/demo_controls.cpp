// formdemo's control classes.
#include "demo_controls.h"

#include "event_log.h"

#include <algorithm>
#include <string>

namespace formdemo {

// Two edits write what they receive to the shared event log before acting on it, and a button
// paints itself from the item state it is handed. The message maps route WM_CHAR and WM_VSCROLL to
// their handlers. SetExtent stores the sizes OnVScroll clamps against, so until it runs the first
// line stays 0.
IMPLEMENT_DYNAMIC(CTypedEdit, CEdit)
IMPLEMENT_DYNAMIC(CCanvasEdit, CEdit)
IMPLEMENT_DYNAMIC(CPlayButton, CButton)

void CTypedEdit::OnChar(UINT c, UINT, UINT) {
    // Logged before the edit inserts the character, so its EN_CHANGE comes after this line.
    Events().Add("WM_CHAR " + std::string(1, c < 0x80 ? static_cast<char>(c) : '?'));
    Default();
}

BEGIN_MESSAGE_MAP(CTypedEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CCanvasEdit::SetExtent(int lines, int shown) {
    m_lines = lines;
    m_shown = std::max(1, shown);
    // The range's end is inclusive, hence lines - 1: with 40 lines and 10 shown, the thumb stops
    // at 39 - 10 + 1 = 30, the same limit OnVScroll computes.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                    std::max(0, m_lines - 1), static_cast<UINT>(m_shown), m_first, 0};
    SetScrollInfo(SB_VERT, &info);
}

void CCanvasEdit::OnVScroll(UINT code, UINT pos, CWnd*) {
    // Indexed by the scroll code itself, so the order must follow the SB_ values 0 to 8.
    static const char* const kNames[] = {"SB_LINEUP",        "SB_LINEDOWN",   "SB_PAGEUP",
                                         "SB_PAGEDOWN",      "SB_THUMBPOSITION", "SB_THUMBTRACK",
                                         "SB_TOP",           "SB_BOTTOM",     "SB_ENDSCROLL"};
    std::string line = "WM_VSCROLL ";
    line += code < std::size(kNames) ? kNames[code] : std::to_string(code);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        line += " " + std::to_string(pos);
    Events().Add(line);
    const int last = std::max(0, m_lines - m_shown);
    switch (code) {
        case SB_LINEUP: m_first -= 1; break;
        case SB_LINEDOWN: m_first += 1; break;
        case SB_PAGEUP: m_first -= m_shown; break;
        case SB_PAGEDOWN: m_first += m_shown; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: m_first = static_cast<int>(pos); break;
        default: return;
    }
    // With 40 lines, 10 shown and 25 first, a page down gives 35, held to 30.
    m_first = std::clamp(m_first, 0, last);
    SetScrollPos(SB_VERT, m_first);
}

BEGIN_MESSAGE_MAP(CCanvasEdit, CEdit)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CPlayButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC dc;
    dc.Attach(item->hDC);
    CRect rect(item->rcItem);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    dc.FillSolidRect(rect, pressed ? RGB(0, 96, 0) : RGB(0, 160, 0));
    dc.DrawEdge(rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(u"Play", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item->itemState & ODS_FOCUS) {
        CRect inner(rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3);
        dc.DrawFocusRect(inner);
    }
    // The caller owns the DC; still attached, it would be deleted by CDC's destructor.
    dc.Detach();
}

}  // namespace formdemo
