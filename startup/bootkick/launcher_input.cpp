// Keys and taps of the launcher's message window (see launcher_input.h).
#include "launcher_input.h"

namespace bootkick {

namespace {

enum Corner { kNone, kTopLeft, kTopRight, kBottomRight, kBottomLeft };

constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 107;
constexpr int kCornerSize = 20;

// The ranges include their lower bound and exclude the upper one: the right edge is x 380 to 399
// and the bottom edge y 87 to 106. Points outside the window, negative ones included, give kNone.
Corner CornerAt(int x, int y) {
    bool left = x >= 0 && x < kCornerSize;
    bool right = x >= kWindowWidth - kCornerSize && x < kWindowWidth;
    bool top = y >= 0 && y < kCornerSize;
    bool bottom = y >= kWindowHeight - kCornerSize && y < kWindowHeight;
    if (top && left)
        return kTopLeft;
    if (top && right)
        return kTopRight;
    if (bottom && right)
        return kBottomRight;
    if (bottom && left)
        return kBottomLeft;
    return kNone;
}

}  // namespace

bool PowerKeyHold::Poll(BYTE keyCode) {
    if (keyCode != kPowerKeyCode) {
        m_polls = 0;
        return false;
    }
    // Equality makes a hold report once: the seventh poll returns true, the eighth and later ones
    // false until another code resets the count.
    return ++m_polls == kPowerOffPolls;
}

bool CornerSequence::Press(int x, int y) {
    Corner corner = CornerAt(x, y);
    if (corner == kTopLeft) {
        // The first corner always starts the sequence again.
        m_step = 1;
        return false;
    }
    // Also accepted at steps 2 and 3, where it sets the sequence back to two corners instead of
    // dropping it.
    if (corner == kTopRight && m_step >= 1) {
        m_step = 2;
        return false;
    }
    if (corner == kBottomRight && m_step == 2) {
        m_step = 3;
        return false;
    }
    if (corner == kBottomLeft && m_step == 3) {
        m_step = 0;
        return true;
    }
    // A press out of order or outside the corners loses all progress.
    m_step = 0;
    return false;
}

bool InOkButton(int x, int y) {
    return x >= kOkButton.left && x < kOkButton.right && y >= kOkButton.top &&
           y < kOkButton.bottom;
}

}  // namespace bootkick
