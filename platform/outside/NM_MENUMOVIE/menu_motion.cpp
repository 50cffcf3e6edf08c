// Frame arithmetic of the menu's animation (see menu_motion.h).
#include "menu_motion.h"

#include <cmath>

namespace menu_movie {

void MenuMotion::Rewind() { *this = MenuMotion(); }

void MenuMotion::Tick() {
    ++m_frame;
    if (m_slideLeft > 0) --m_slideLeft;
    if (m_flashLeft > 0) --m_flashLeft;
}

void MenuMotion::StartSlide(int direction, int distance) {
    m_slideFrom = direction > 0 ? distance : -distance;
    m_slideLeft = kSlideFrames;
}

void MenuMotion::Settle() { m_slideLeft = 0; }

void MenuMotion::Flash(int slot) {
    m_flashSlot = slot;
    m_flashLeft = kFlashFrames;
}

// Eases out: the page moves fast at first and slows as it arrives (quadratic in the frames left).
int MenuMotion::SlideOffset() const {
    if (m_slideLeft <= 0) return 0;
    return m_slideFrom * m_slideLeft * m_slideLeft / (kSlideFrames * kSlideFrames);
}

int MenuMotion::Bob(int slot) const {
    constexpr double kTurn = 6.283185307179586;
    // Each slot is a seventh of a cycle behind the one before it, so the tiles ripple.
    double phase = kTurn * double((m_frame + unsigned(slot) * kBobFrames / 7) % kBobFrames) /
                   kBobFrames;
    return int(std::lround(kBobPixels * std::sin(phase)));
}

}  // namespace menu_movie
