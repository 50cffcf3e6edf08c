// QvEvl.dll's slider and scroll bar (folder: platform/outside/qvevl). Both hold a range, a
// page and a position and move nothing by themselves: a tap or key sends a scroll code to the
// widget they report to (given at creation, else the parent), which answers by setting the
// position. Only a dragged thumb follows the pen until it is lifted.
//
// Codes, in the low word of the event's first argument with a position in the high word (the
// second argument is the control): 0 line left/up, 1 line right/down, 2 page left/up, 3 page
// right/down, 4 the position where the thumb was lifted, 5 the position of a thumb being
// dragged, 6 the start, 7 the end. The slider sends event 16, the scroll bar event 15.
#pragma once

#include "qvevl/evl.h"

#include <winuser.h>

#include <memory>

namespace qvevl {
struct ScrollModel;
}

// What the two controls share: the model, the thumb drag and the keys.
class EvlScrollControl : public Evl {
public:
    ~EvlScrollControl() override;
    // Sets what info's fMask names (SIF_RANGE, SIF_PAGE, SIF_POS); the position is clamped to
    // the range. Returns the position.
    int SetScrollInfo(const SCROLLINFO* info, BOOL redraw);
    // Fills min, max, page, pos and the thumb's place during a drag (nTrackPos).
    BOOL GetScrollInfo(SCROLLINFO* info) const;
    // The position clamped to the range; returns the previous position.
    int SetScrollPos(int position, BOOL redraw);
    int GetScrollPos() const;
    bool IsDragging() const { return m_dragging; }

protected:
    EvlScrollControl(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                     AImage** pictures, int count, Evl* notify, EVLEVENT event, bool vertical,
                     bool pageEndsRange);
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;

    // The pixels the thumb runs on, in client coordinates.
    virtual Rect TrackRect() const = 0;
    // The thumb's length fixed by a picture, 0 for a length in proportion to the page.
    virtual int FixedThumbLength() const = 0;
    // 0 for the line-back arrow under x, y, 1 for the line-on arrow, -1 for none.
    virtual int ArrowAt(int x, int y) const { return -1; }
    // The thumb's rectangle for the shown position.
    Rect ThumbRect() const;
    // The position shown: the dragged thumb's while dragging.
    int ShownPosition() const;
    const qvevl::ScrollModel& Model() const { return *m_model; }
    int PressedArrow() const { return m_pressedArrow; }

private:
    void Report(int code, int position);
    int Along(int x, int y) const { return m_vertical ? y : x; }

    std::unique_ptr<qvevl::ScrollModel> m_model;
    Evl* m_notify;
    EVLEVENT m_event;
    bool m_vertical;
    bool m_dragging = false;
    int m_dragPosition = 0;
    int m_grabOffset = 0;  // where on the thumb the pen holds it
    int m_pressedArrow = -1;
};

// A horizontal slider. Pictures (10): 0 left side, 1 right side, the groove's left, middle and
// right parts (2-4 normal, 5-7 while held), 8 thumb, 9 thumb while held. The thumb is as wide
// as its picture (else as the slider is high). The last position is the range's end.
class EvlSlider : public EvlScrollControl {
public:
    EvlSlider(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
              AImage** pictures, int count, WORD id, Evl* notify = nullptr);
    WORD GetId() const { return m_id; }
    // Range min..max and the page the page codes move by; the position is clamped.
    void SetSliderSize(int min, int max, int page);
    BOOL GetSliderInfo(SCROLLINFO* info) const { return GetScrollInfo(info); }
    int SetSliderPos(int position, BOOL redraw) { return SetScrollPos(position, redraw); }
    int GetSliderPos() const { return GetScrollPos(); }

protected:
    Rect TrackRect() const override;
    int FixedThumbLength() const override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    WORD m_id;
};

// A vertical scroll bar. Pictures (19): the up arrow normal, pressed, focused, disabled (0-3),
// the down arrow likewise (4-7), the track's top, middle and bottom (8-10), the thumb's top
// (11 normal, 12 held), middle (13, 14), grip (15, 16) and bottom (17, 18). The thumb's
// length follows the page; the last position leaves a page showing.
class EvlScrollBar : public EvlScrollControl {
public:
    EvlScrollBar(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                 AImage** pictures, int count, Evl* notify = nullptr);

protected:
    Rect TrackRect() const override;
    int FixedThumbLength() const override { return 0; }
    int ArrowAt(int x, int y) const override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    int ArrowHeight() const;
};
