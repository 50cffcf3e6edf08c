// EvlScrollControl: the pen and keys of the slider and the scroll bar. A pen down on an arrow
// sends a line code, on the track beside the thumb a page code, on the thumb starts a drag
// that sends 5 for each new position and 4 where it is lifted. Keys on the focused control:
// the arrows of its direction send line codes, Page Up and Page Down page codes, Home and End
// the start and end codes.
#include "qvevl/evl_scroll.h"
#include "scroll_model.h"

#include <windows.h>

namespace {

// Turns pen and key events into scroll codes for the notify target, over a range, page and
// position held in m_model. Input does not change the model's position: the receiver of a code has
// to answer with SetScrollPos or SetScrollInfo, or the thumb returns to its old place after a
// drag. While a drag lasts, m_dragPosition stands in for the model's position in everything drawn.
// ThumbRect serves both painting and hit testing, through the track that the derived class
// supplies.
struct KeyCode {
    WPARAM key;
    bool vertical;  // the key belongs to this direction (the page and end keys to both)
    bool horizontal;
    int code;
};

const KeyCode kKeyCodes[] = {
    {VK_UP, true, false, SB_LINEUP},   {VK_DOWN, true, false, SB_LINEDOWN},
    {VK_LEFT, false, true, SB_LINEUP}, {VK_RIGHT, false, true, SB_LINEDOWN},
    {VK_PRIOR, true, true, SB_PAGEUP}, {VK_NEXT, true, true, SB_PAGEDOWN},
    {VK_HOME, true, true, SB_TOP},     {VK_END, true, true, SB_BOTTOM},
};

}  // namespace

EvlScrollControl::EvlScrollControl(EvlManager* manager, const WCHAR* name, Evl* parent,
                                   const Rect& rect, AImage** pictures, int count, Evl* notify,
                                   EVLEVENT event, bool vertical, bool pageEndsRange)
    : Evl(manager, name, parent, rect, pictures, count, nullptr),
      m_model(std::make_unique<qvevl::ScrollModel>()),
      m_notify(notify),
      m_event(event),
      m_vertical(vertical) {
    m_model->pageEndsRange = pageEndsRange;
}

// Defined here because deleting the model through its unique_ptr needs the complete ScrollModel
// type.
EvlScrollControl::~EvlScrollControl() = default;

int EvlScrollControl::SetScrollInfo(const SCROLLINFO* info, BOOL redraw) {
    if (!info)
        return m_model->pos;
    if (info->fMask & SIF_RANGE) {
        m_model->min = info->nMin;
        // A reversed range collapses to the single value nMin.
        m_model->max = std::max(info->nMax, info->nMin);
    }
    if (info->fMask & SIF_PAGE)
        m_model->page = int(info->nPage);
    if (info->fMask & SIF_POS)
        m_model->pos = info->nPos;
    // Clamped last, and even when SIF_POS is absent, since a new range or page alone can leave the
    // old position outside.
    m_model->pos = m_model->Clamp(m_model->pos);
    if (redraw)
        Update();
    return m_model->pos;
}

BOOL EvlScrollControl::GetScrollInfo(SCROLLINFO* info) const {
    if (!info)
        return FALSE;
    info->nMin = m_model->min;
    info->nMax = m_model->max;
    info->nPage = UINT(m_model->page);
    info->nPos = m_model->pos;
    info->nTrackPos = ShownPosition();
    return TRUE;
}

// Returns the position before the call, unlike SetScrollInfo, which returns the resulting one.
int EvlScrollControl::SetScrollPos(int position, BOOL redraw) {
    int previous = m_model->pos;
    m_model->pos = m_model->Clamp(position);
    if (redraw && previous != m_model->pos)
        Update();
    return previous;
}

int EvlScrollControl::GetScrollPos() const {
    return m_model->pos;
}

int EvlScrollControl::ShownPosition() const {
    return m_dragging ? m_dragPosition : m_model->pos;
}

Rect EvlScrollControl::ThumbRect() const {
    Rect track = TrackRect();
    int length = m_vertical ? track.GetHeight() : track.GetWidth();
    int thumb = m_model->ThumbLength(length, FixedThumbLength());
    int offset = m_model->ThumbOffset(length, thumb, ShownPosition());
    if (m_vertical)
        return {track.GetX(), track.GetY() + offset, track.GetWidth(), thumb};
    return {track.GetX() + offset, track.GetY(), thumb, track.GetHeight()};
}

void EvlScrollControl::Report(int code, int position) {
    Evl* target = m_notify ? m_notify : GetParent();
    // The code goes in the low word and the position in the high word: code 5 at position 12 is
    // sent as 0x000C0005. The second argument tells the receiver which control sent it.
    if (target)
        target->SendEvent(m_event, LPARAM(MAKELONG(WORD(code), WORD(position))),
                          reinterpret_cast<LPARAM>(this));
}

int EvlScrollControl::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    if (Evl::OnEvent(event, a, b))
        return 1;
    EvlManager* manager = GetManager();
    int x = int(a), y = int(b);
    switch (event) {
    case EVL_PENDOWN: {
        // Captured so that the moves and the lift still arrive when the pen slides off the
        // control; EVL_PENUP gives it back.
        manager->SetCapture(this);
        if (int arrow = ArrowAt(x, y); arrow >= 0) {
            m_pressedArrow = arrow;
            Update();
            Report(arrow == 0 ? SB_LINEUP : SB_LINEDOWN, m_model->pos);
            return 1;
        }
        Rect thumb = ThumbRect();
        if (thumb.Contains(x, y)) {
            m_dragging = true;
            m_dragPosition = m_model->pos;
            // Remembers where on the thumb the pen landed, so the thumb does not jump to it. With
            // the thumb at 100 and the pen at 112 this is 12; a move to 132 on a track starting at
            // 40 then puts the thumb at offset 80.
            m_grabOffset = Along(x, y) - Along(thumb.GetX(), thumb.GetY());
            Update();
        } else if (TrackRect().Contains(x, y)) {
            bool before = Along(x, y) < Along(thumb.GetX(), thumb.GetY());
            Report(before ? SB_PAGEUP : SB_PAGEDOWN, m_model->pos);
        }
        return 1;
    }
    case EVL_PENMOVE: {
        if (!m_dragging)
            return 1;
        Rect track = TrackRect();
        int length = m_vertical ? track.GetHeight() : track.GetWidth();
        int thumb = m_model->ThumbLength(length, FixedThumbLength());
        int offset = Along(x, y) - Along(track.GetX(), track.GetY()) - m_grabOffset;
        int position = m_model->PositionAt(offset, length, thumb);
        // Moves too small to reach another position send nothing.
        if (position != m_dragPosition) {
            m_dragPosition = position;
            Update();
            Report(SB_THUMBTRACK, position);
        }
        return 1;
    }
    case EVL_PENUP:
        if (manager->GetCapture() == this)
            manager->ReleaseCapture();
        if (m_dragging) {
            // Cleared before the report, so a position the receiver sets in answer is the one
            // ThumbRect shows.
            m_dragging = false;
            Update();
            Report(SB_THUMBPOSITION, m_dragPosition);
        }
        if (m_pressedArrow >= 0) {
            m_pressedArrow = -1;
            Update();
        }
        return 1;
    case EVL_KEYDOWN:
        // An arrow key of the other direction matches no entry and goes back as unhandled.
        for (const KeyCode& k : kKeyCodes)
            if (WPARAM(a) == k.key && (m_vertical ? k.vertical : k.horizontal)) {
                Report(k.code, m_model->pos);
                return 1;
            }
        return 0;
    default:
        return 0;
    }
}
