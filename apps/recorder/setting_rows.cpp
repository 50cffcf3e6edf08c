// The setting rows' values.
#include "setting_rows.h"

#include <nemar/driver_contract.h>

#include <algorithm>

namespace voxcap {

namespace {
constexpr DWORD kSecondsPerHour = 3600;
constexpr WORD kGermanLanguage = 7;
constexpr DWORD kDisplayEnglish = 1;
}  // namespace

int SplitIndexFromSeconds(DWORD seconds) {
    // Starts at 1 because 0 doubles as the fallback: 3600 matches nothing here and still gives 0,
    // as 5000 does.
    for (int index = 1; index <= kLastSplitIndex; ++index)
        if (seconds == SplitSecondsOf(index))
            return index;
    return 0;
}

DWORD SplitSecondsOf(int index) {
    // The index is clamped before the multiplication, so -1 gives 3600 and 9 gives 21600.
    return DWORD(std::clamp(index, 0, kLastSplitIndex) + 1) * kSecondsPerHour;
}

std::u16string SplitText(int index, WORD systemPrimaryLanguage, DWORD displayLanguage) {
    bool hoursInGerman =
        systemPrimaryLanguage == kGermanLanguage && displayLanguage != kDisplayEnglish;
    WCHAR text[16];
    wsprintfW(text, hoursInGerman ? u"%d Std." : u"%d H", index + 1);
    return text;
}

int MicLevelFromStored(DWORD stored) {
    if (stored == 0)
        return kMinMicLevel;
    // Compared unsigned before the cast, so 0xFFFFFFFF gives 10 instead of turning into -1.
    return stored > DWORD(kMaxMicLevel) ? kMaxMicLevel : int(stored);
}

DWORD MicGainWord(int level) {
    // Each level adds 2: level 1 sends 25, level 10 sends 43.
    return SpeakerModeWord(SPK_SETTING_MIC_GAIN, DWORD(2 * level + 23));
}

int StepSplitIndex(int index, bool up) {
    if (up)
        return index >= kLastSplitIndex ? 0 : index + 1;
    return index <= 0 ? kLastSplitIndex : index - 1;
}

int StepMicLevel(int level, bool up) {
    if (up)
        return level >= kMaxMicLevel ? kMinMicLevel : level + 1;
    // The wrap also catches levels below the minimum: both 1 and 0 step down to 10.
    return level <= kMinMicLevel ? kMaxMicLevel : level - 1;
}

}  // namespace voxcap
