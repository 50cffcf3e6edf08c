// Where the effect panel's parts lie, relative to its top-left corner: a title strip, then the
// rows of the view shown (the list's nine presets or the edit view's ten values).
#pragma once

#include <windef.h>

namespace sonafx_panel {

inline constexpr int kTitleTop = 28;
inline constexpr int kTitleHeight = 40;
inline constexpr int kRowsTop = kTitleTop + kTitleHeight;
inline constexpr int kListRowHeight = 38;
inline constexpr int kEditRowHeight = 36;
inline constexpr int kRowLeft = 8;
inline constexpr int kRowRight = 292;

}  // namespace sonafx_panel
