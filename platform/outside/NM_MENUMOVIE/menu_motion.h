// The menu's animation, counted in frames: icons that bob gently while the movie plays, the
// slide of a page coming in from the side after a page change, and the flash of a tapped tile.
// The control's window advances it one frame per timer tick while the movie plays; a held or
// stopped movie shows its frame unchanged.
#pragma once

#include <windef.h>

namespace menu_movie {

class MenuMotion {
public:
    static constexpr UINT kFramePeriodMs = 40;  // 25 frames a second
    static constexpr int kSlideFrames = 8;      // a page change takes about a third of a second
    static constexpr int kFlashFrames = 6;      // a tapped tile lights up this long
    static constexpr int kBobPixels = 4;        // how far an icon rises and sinks
    static constexpr int kBobFrames = 50;       // one rise and sink, two seconds

    // Back to the first frame with nothing in motion.
    void Rewind();
    // One frame on.
    void Tick();
    // The page changes: the new one comes in from the right (direction > 0) or the left.
    void StartSlide(int direction, int distance);
    // Ends any slide at once (a page change while the movie does not play).
    void Settle();
    // The tile `slot` lights up for a few frames.
    void Flash(int slot);

    unsigned Frame() const { return m_frame; }
    // The x offset at which the current page is drawn now: 0 once the slide is over.
    int SlideOffset() const;
    bool Sliding() const { return m_slideLeft > 0; }
    // The y offset of slot's icon in this frame; neighbours move out of step.
    int Bob(int slot) const;
    // The slot that lights up in this frame, or -1.
    int FlashedSlot() const { return m_flashLeft > 0 ? m_flashSlot : -1; }

private:
    unsigned m_frame = 0;
    int m_slideFrom = 0;  // the offset the slide started at
    int m_slideLeft = 0;  // frames of the slide still to run
    int m_flashSlot = -1;
    int m_flashLeft = 0;
};

}  // namespace menu_movie
