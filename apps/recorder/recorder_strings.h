// The recorder's texts from the language library and its message boxes through NM_MSGBOX.dll.
#pragma once

#include <windows.h>

namespace voxcap {

inline constexpr int kSplitLabelString = 101;
inline constexpr int kMicLabelString = 102;
inline constexpr int kSecondInstanceString = 239;
inline constexpr int kSkinFailureString = 242;

// The boxes that close by themselves: type 0x30 for 3000 ms.
inline constexpr int kTimedBoxType = 0x30;
inline constexpr int kTimedBoxMs = 3000;

// Loads the library of the Display "language" setting (again on a language change).
void LoadRecorderStrings();
// The text of an id; null without a library.
const WCHAR* RecorderString(int id);
// Shows a box of the text of `id` (the library NM_MSGBOX.dll of "\Program Files\NemarApp" is
// loaded on first use) and returns its result; 0 when the library, its export or the text is
// missing.
int ShowRecorderBox(int id, int type, int timeoutMs);

}  // namespace voxcap
