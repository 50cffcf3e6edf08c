// The power-off pop-up's geometry and texts: where it sits, its three buttons, which button a
// point falls on, and the font face by the stored setting or the system language. The window
// paints and hit-tests with these; nothing here touches a window.
#pragma once

#include <windows.h>

#include <string>

namespace powerdown {

inline constexpr int kPopupWidth = 236;
inline constexpr int kPopupHeight = 167;
// The vertical centring uses 199, not the pop-up's height, so it sits a little higher.
inline constexpr int kCentringHeight = 199;

// The pop-up's top-left corner on a screen of that size.
POINT PopupOrigin(int screenWidth, int screenHeight);

// Buttons: 0 closes, 1 "Power Off", 2 "Sleep Mode".
inline constexpr int kNoButton = -1;
inline constexpr int kCloseButton = 0;
inline constexpr int kPowerOffButton = 1;
inline constexpr int kSleepButton = 2;
inline constexpr RECT kButtonRects[] = {{190, 0, 236, 45}, {11, 49, 225, 101}, {11, 104, 225, 156}};

// The first button whose rectangle holds the point, or kNoButton.
int ButtonAt(int x, int y);
bool InButton(int button, int x, int y);

// The face for the pop-up's texts: the stored one when there is one (at most 259 characters
// kept), else the default of the system language (primary and sub-language of a LANGID).
std::u16string DefaultFaceFor(LANGID language);
std::u16string PopupFontFace();

}  // namespace powerdown
