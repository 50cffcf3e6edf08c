// EvlScrollBar: the vertical form, with an arrow at each end as high as its picture (else as
// the bar is wide) and a thumb as long as the page's share of the range.
#include "qvevl/evl_scroll.h"
#include "qvevl/aimage.h"
#include "widget_drawing.h"

#include <windows.h>

namespace {

// Lays out and paints a vertical scroll bar from the pictures numbered below, or from plain fills
// where they are missing. ArrowHeight is the base measure: TrackRect, ArrowAt and PaintDefault all
// take it, so what is drawn and what the pen hits stay the same. The pen handling in
// EvlScrollControl asks ArrowAt and TrackRect, and its ThumbRect places the thumb inside that
// track.
enum ScrollPicture {
    kUp = 0,    // +1 pressed, +2 focused, +3 disabled
    kDown = 4,  // likewise
    kTrackTop = 8,
    kTrackMiddle = 9,
    kTrackBottom = 10,
    kThumbTop = 11,
    kThumbMiddle = 13,
    kThumbGrip = 15,
    kThumbBottom = 17,  // +1 while held
};

// An arrow drawn without pictures: a small triangle pointing up or down.
void DrawArrowGlyph(const EvlPaint& paint, const Rect& box, bool up, DWORD rgb) {
    // A 40 by 40 box gives a size of 10: the rows of an up arrow are 1, 3 and so on to 19 pixels
    // wide, those of a down arrow the reverse.
    int cx = box.GetX() + box.GetWidth() / 2, size = std::min(box.GetWidth(), box.GetHeight()) / 4;
    int top = box.GetY() + (box.GetHeight() - size) / 2;
    for (int row = 0; row < size; ++row) {
        int half = up ? row : size - 1 - row;
        qvevl::FillArea(paint, {cx - half, top + row, 2 * half + 1, 1}, rgb);
    }
}

}  // namespace

EvlScrollBar::EvlScrollBar(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                           AImage** pictures, int count, Evl* notify)
    : EvlScrollControl(manager, name, parent, rect, pictures, count, notify, EVL_SCROLLBAR, true,
                       true) {}

int EvlScrollBar::ArrowHeight() const {
    AImage* up = GetImage(kUp);
    int height = up && up->IsValid() ? up->GetHeight() : GetRect().GetWidth();
    // Half the height is the limit, so the two arrows cannot overlap: a bar 40 wide and 60 high
    // without pictures gets arrows of 30 and a track of 0.
    return std::min(height, GetRect().GetHeight() / 2);
}

Rect EvlScrollBar::TrackRect() const {
    const Rect& r = GetRect();
    int arrow = ArrowHeight();
    return {r.GetX(), r.GetY() + arrow, r.GetWidth(), std::max(r.GetHeight() - 2 * arrow, 0)};
}

// Returns 0 for the up arrow, 1 for the down arrow and -1 elsewhere; PaintDefault compares the
// same numbers with PressedArrow.
int EvlScrollBar::ArrowAt(int x, int y) const {
    const Rect& r = GetRect();
    int arrow = ArrowHeight();
    if (Rect(r.GetX(), r.GetY(), r.GetWidth(), arrow).Contains(x, y))
        return 0;
    if (Rect(r.GetX(), r.GetBottom() - arrow, r.GetWidth(), arrow).Contains(x, y))
        return 1;
    return -1;
}

void EvlScrollBar::PaintDefault(const EvlPaint& paint) {
    const Rect& r = GetRect();
    Rect track = TrackRect(), thumb = ThumbRect();
    int arrow = ArrowHeight();
    Rect arrows[2] = {{r.GetX(), r.GetY(), r.GetWidth(), arrow},
                      {r.GetX(), r.GetBottom() - arrow, r.GetWidth(), arrow}};
    bool disabled = !IsEnabled();
    for (int i = 0; i < 2; ++i) {
        int base = i == 0 ? kUp : kDown;
        int state = disabled ? 3 : PressedArrow() == i ? 1 : 0;
        // A state without its own picture falls back to the normal one: a pressed down arrow tries
        // 5, then 4.
        AImage* picture = GetImage(base + state) ? GetImage(base + state) : GetImage(base);
        if (!qvevl::DrawPicture(paint, picture, arrows[i].GetX(), arrows[i].GetY())) {
            qvevl::FillArea(paint, arrows[i], state == 1 ? 0x3D8BFD : 0x2B4A73);
            DrawArrowGlyph(paint, arrows[i], i == 0, disabled ? 0x7D8590 : 0xFFFFFF);
        }
    }
    if (GetImage(kTrackMiddle))
        qvevl::DrawColumn(paint, track, GetImage(kTrackTop), GetImage(kTrackMiddle),
                          GetImage(kTrackBottom));
    else
        qvevl::FillArea(paint, track, 0x1B2A3D);
    int held = IsDragging() ? 1 : 0;
    if (GetImage(kThumbMiddle + held) || GetImage(kThumbMiddle)) {
        auto pick = [&](int base) {
            return GetImage(base + held) ? GetImage(base + held) : GetImage(base);
        };
        qvevl::DrawColumn(paint, thumb, pick(kThumbTop), pick(kThumbMiddle), pick(kThumbBottom));
        AImage* grip = pick(kThumbGrip);
        // The grip's size is read for centring before DrawPicture gets it, hence the check here.
        if (grip && grip->IsValid())
            qvevl::DrawPicture(paint, grip,
                               thumb.GetX() + (thumb.GetWidth() - grip->GetWidth()) / 2,
                               thumb.GetY() + (thumb.GetHeight() - grip->GetHeight()) / 2);
    } else if (!disabled) {
        // Without thumb pictures a disabled bar shows a bare track.
        qvevl::FillArea(
            paint,
            {thumb.GetX() + 3, thumb.GetY() + 1, thumb.GetWidth() - 6, thumb.GetHeight() - 2},
            held ? 0xFFD166 : 0x9FB3CF);
    }
}
