// EvlSlider: the horizontal form. The groove runs between the two side pictures; the thumb
// keeps its picture's width.
#include "qvevl/evl_scroll.h"
#include "qvevl/aimage.h"
#include "scroll_model.h"
#include "widget_drawing.h"

#include <windows.h>

namespace {

// Lays out and paints a horizontal slider whose track is what the two side pictures leave free.
// The thumb has a fixed length from FixedThumbLength, which ThumbRect in EvlScrollControl uses
// together with TrackRect. PaintDefault draws sides and groove first and the thumb over them, with
// fills in place of missing pictures.
enum SliderPicture {
    kSideNear = 0,
    kSideFar = 1,
    kGrooveNear = 2,
    kGrooveMiddle = 3,
    kGrooveFar = 4,  // +3 while held
    kThumb = 8,      // +1 while held
};

int WidthOf(const AImage* picture) {
    return picture && picture->IsValid() ? picture->GetWidth() : 0;
}

}  // namespace

EvlSlider::EvlSlider(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                     AImage** pictures, int count, WORD id, Evl* notify)
    : EvlScrollControl(manager, name, parent, rect, pictures, count, notify, EVL_SLIDER, false,
                       false),
      m_id(id) {}

void EvlSlider::SetSliderSize(int min, int max, int page) {
    // A negative page becomes 0, because nPage is unsigned. The position is not given, but
    // SetScrollInfo clamps it into the new range.
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, min, max, UINT(std::max(page, 0)), 0, 0};
    SetScrollInfo(&info, TRUE);
}

Rect EvlSlider::TrackRect() const {
    const Rect& r = GetRect();
    int left = WidthOf(GetImage(kSideNear)), right = WidthOf(GetImage(kSideFar));
    // With a width of 300 and side pictures of 20 and 30, the track starts 20 in and is 250 wide.
    return {r.GetX() + left, r.GetY(), std::max(r.GetWidth() - left - right, 0), r.GetHeight()};
}

int EvlSlider::FixedThumbLength() const {
    int width = WidthOf(GetImage(kThumb));
    // Without a thumb picture the thumb is as wide as the slider is high.
    return width ? width : GetRect().GetHeight();
}

void EvlSlider::PaintDefault(const EvlPaint& paint) {
    const Rect& r = GetRect();
    Rect track = TrackRect(), thumb = ThumbRect();
    // The groove shows its held pictures, 5 to 7, for the focus as well as for a drag; the thumb
    // below changes for a drag only.
    int held = IsDragging() || (GetManager() && GetManager()->GetFocus() == this) ? 3 : 0;
    AImage* sideNear = GetImage(kSideNear);
    if (!sideNear && !GetImage(kGrooveMiddle + held)) {
        qvevl::FillArea(paint, r, 0x1B2A3D);
        qvevl::FillArea(paint,
                        {track.GetX(), r.GetY() + r.GetHeight() / 2 - 3, track.GetWidth(), 6},
                        held ? 0x3D8BFD : 0x5C6B7E);
    } else {
        qvevl::DrawPicture(paint, sideNear, r.GetX(), r.GetY());
        qvevl::DrawPicture(paint, GetImage(kSideFar), track.GetRight(), r.GetY());
        qvevl::DrawBar(paint, track, GetImage(kGrooveNear + held), GetImage(kGrooveMiddle + held),
                       GetImage(kGrooveFar + held));
    }
    AImage* grip = GetImage(kThumb + (IsDragging() ? 1 : 0));
    // A held thumb without its own picture keeps the normal one.
    if (!grip)
        grip = GetImage(kThumb);
    if (!qvevl::DrawPicture(paint, grip, thumb.GetX(), thumb.GetY()))
        qvevl::FillArea(
            paint,
            {thumb.GetX() + 2, thumb.GetY() + 2, thumb.GetWidth() - 4, thumb.GetHeight() - 4},
            IsDragging() ? 0xFFD166 : 0xE6EDF7);
}
