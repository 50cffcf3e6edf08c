// The recorder's two setting rows as values: the split time (index 0..5 for 1 to 6 hours per
// file) and the microphone level (1..10), their texts, how stored values choose them and how
// "<" and ">" step them with wrapping. No registry, driver or window here; the control applies
// the results.
#pragma once

#include <windows.h>

#include <string>

namespace voxcap {

enum class SettingRow { Split = 1, Microphone = 2 };

inline constexpr int kLastSplitIndex = 5;
inline constexpr int kMinMicLevel = 1;
inline constexpr int kMaxMicLevel = 10;

// 7200 gives 1, 10800 gives 2 ... 21600 gives 5, any other value 0.
int SplitIndexFromSeconds(DWORD seconds);
DWORD SplitSecondsOf(int index);
// "%d Std." when the system's primary language is German (7) and the Display language is not 1,
// else "%d H", of index + 1.
std::u16string SplitText(int index, WORD systemPrimaryLanguage, DWORD displayLanguage);

// 0 gives 1, values above 10 (unsigned) give 10.
int MicLevelFromStored(DWORD stored);
// The gain word of the microphone level for the speaker driver: 0x20000000 | (2 x level + 23).
DWORD MicGainWord(int level);

// One step of a row: down wraps from the first value to the last, up from the last to the first.
int StepSplitIndex(int index, bool up);
int StepMicLevel(int level, bool up);

}  // namespace voxcap
