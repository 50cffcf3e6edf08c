// Where things are on the volume pop-up (362 x 149, window coordinates) and which bitmap cell
// each button shows; the level a point on the slider stands for. No window here: the pop-up
// and its tests share these.
#pragma once

#include <windows.h>

namespace volume_layout {

inline constexpr int kWidth = 362;
inline constexpr int kHeight = 149;
// The pop-up sits 16 px above the middle of the screen: centred as if it were 181 px tall.
inline constexpr int kCentringHeight = 181;
inline constexpr int kMaxLevel = 40;

inline constexpr RECT kOutputIcon = {0, 0, 46, 45};
inline constexpr RECT kSliderArea = {20, 98, 342, 127};
inline constexpr RECT kLevelBar = {51, 100, 311, 125};
inline constexpr RECT kLevelNumber = {166, 98, 196, 127};
inline constexpr COLORREF kSliderColour = 0xD8D8D8;
inline constexpr COLORREF kBarColour = 0x636363;

enum Button : int {
    kNoButton = -1,
    kMute = 0,
    kClose = 1,
    kSpeakerOnly = 2,
    kEarphoneOnly = 3,
    kAutomatic = 4,
    kVolumeDown = 5,
    kVolumeUp = 6,
};
inline constexpr int kButtonCount = 7;

struct ButtonArt {
    RECT hit;     // where a tap finds it
    RECT drawn;   // where its cell is drawn (the mute button is drawn 7 px wider)
    int bitmapId;
    int idleX;    // cell of the normal look
    int activeX;  // cell when pressed (or, for the output buttons, selected)
};

const ButtonArt& ButtonAt(int button);
// The button under the point, or kNoButton.
int ButtonAt(POINT point);
bool InLevelBar(POINT point);
bool InSliderArea(POINT point);
// The level a pointer at x stands for: (x - 51) x 40 / 260, kept within 0..40.
int LevelFromX(int x);
// The filled part of the level bar for a level.
RECT FilledBar(int level);
// The output mode (audioOutMode) an output button selects: 2 -> 1, 3 -> 2, 4 -> 0; -1 else.
int ModeOfButton(int button);
// The cell of the output icon: speaker 0 or earphone 2, plus 1 when muted, 47 px apart.
int OutputIconX(int outputPath, bool muted);

}  // namespace volume_layout
