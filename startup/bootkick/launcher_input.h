// What the launcher makes of keys and taps while its message shows: the held power key that
// switches the device off, the OK button, and the corner sequence that ends the launcher.
// Plain state, no windows: the window feeds it polls and presses.
#pragma once

#include <windows.h>

namespace bootkick {

// Counts consecutive 100 ms polls with the power key down.
class PowerKeyHold {
public:
    // The key code of one poll (byte 0 of the key status). True on the poll that makes the
    // hold long enough to power off (the seventh in a row).
    //
    // The code is compared with the power key's code (1) as a whole. Testing only bit 0 would
    // also take the volume-up key (3) for the power key and switch the device off while the
    // user changes the volume.
    bool Poll(BYTE keyCode);

private:
    int m_polls = 0;
};

inline constexpr BYTE kPowerKeyCode = 1;
inline constexpr int kPowerOffPolls = 7;

// The four corners of the message window, pressed in turn: top-left, top-right, bottom-right,
// bottom-left (each 20 x 20 inside the 400 x 107 window).
class CornerSequence {
public:
    // True when the press completes the sequence.
    bool Press(int x, int y);

private:
    int m_step = 0;  // corners pressed so far in order
};

// The OK button of the message window.
inline constexpr RECT kOkButton = {155, 63, 245, 96};
bool InOkButton(int x, int y);

}  // namespace bootkick
