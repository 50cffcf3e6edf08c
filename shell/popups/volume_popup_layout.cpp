// The volume pop-up's rectangles and bitmap cells.
#include "popups/volume_popup_layout.h"

#include "popups/popup_art.h"

#include <algorithm>

namespace volume_layout {

namespace {

using namespace popup_art;

// The rows are indexed by the Button values, so their order must match the enum.
const ButtonArt kButtons[kButtonCount] = {
    {{264, 8, 309, 41}, {264, 8, 316, 41}, kVolumeMuteButton, 0, 53},
    {{316, 0, 362, 45}, {316, 0, 362, 45}, kVolumeCloseButton, 0, 47},
    {{104, 58, 136, 89}, {104, 58, 136, 89}, kVolumeOutputButtons, 33, 0},
    {{165, 58, 197, 89}, {165, 58, 197, 89}, kVolumeOutputButtons, 99, 66},
    {{225, 58, 257, 89}, {225, 58, 257, 89}, kVolumeOutputButtons, 165, 132},
    {{22, 100, 49, 125}, {22, 100, 49, 125}, kVolumeStepButtons, 0, 28},
    {{313, 100, 340, 125}, {313, 100, 340, 125}, kVolumeStepButtons, 56, 84},
};

constexpr int kIconStride = 47;

// PtInRect leaves out the right and bottom edges: a button ending at x 49 is hit up to 48.
bool Inside(const RECT& rect, POINT point) {
    return PtInRect(&rect, point) != FALSE;
}

}  // namespace

// Out-of-range numbers are clamped, so kNoButton yields the mute button's row, not an error.
const ButtonArt& ButtonAt(int button) {
    return kButtons[std::clamp(button, 0, kButtonCount - 1)];
}

// Tests the hit rectangles, not the drawn ones: (310, 20) is on the mute picture but gives
// kNoButton.
int ButtonAt(POINT point) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (Inside(kButtons[i].hit, point))
            return i;
    }
    return kNoButton;
}

bool InLevelBar(POINT point) {
    return Inside(kLevelBar, point);
}

bool InSliderArea(POINT point) {
    return Inside(kSliderArea, point);
}

// Rounds down, 6.5 px a level: x 57 gives 0, x 58 gives 1, and 40 needs x 311, just right of the
// bar.
int LevelFromX(int x) {
    const int barWidth = kLevelBar.right - kLevelBar.left;
    return std::clamp((x - kLevelBar.left) * kMaxLevel / barWidth, 0, kMaxLevel);
}

// Multiplies before dividing to keep the half pixels: level 1 fills 6 px, level 20 fills 130 and
// ends at x 181.
RECT FilledBar(int level) {
    const int barWidth = kLevelBar.right - kLevelBar.left;
    RECT filled = kLevelBar;
    filled.right = kLevelBar.left + barWidth * std::clamp(level, 0, kMaxLevel) / kMaxLevel;
    return filled;
}

int ModeOfButton(int button) {
    switch (button) {
    case kSpeakerOnly: return 1;
    case kEarphoneOnly: return 2;
    case kAutomatic: return 0;
    default: return -1;
    }
}

// Every path other than 2 counts as speaker. Earphone and muted: cell 3, x 141.
int OutputIconX(int outputPath, bool muted) {
    const int cell = (outputPath == 2 ? 2 : 0) + (muted ? 1 : 0);
    return cell * kIconStride;
}

}  // namespace volume_layout
