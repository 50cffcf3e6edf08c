// The backlight power mode the audio player allows while a file plays: how far the panel may
// power down, by the file's kind and bit rate, the effects and speed in use, the model and the
// partner program. 0 allows nothing; 3, 4 and 8 allow more the less work the sound needs.
#pragma once

#include "tags/tag_info.h"

#include <windows.h>

namespace tunora {

struct PowerInputs {
    bool effectActive;
    int speedPercent;
    bool partnerRunning;
    MediaKind kind;
    bool variableBitRate;
    DWORD bitRateBps;
    DWORD usbProductId;
};

// The mode before the partner window is looked for.
BYTE ChoosePowerMode(const PowerInputs& in);

// The partner program's window, which needs the panel: class "알파브레인K1", title "알파브레인".
bool PartnerWindowExists();

}  // namespace tunora
