// ChoosePowerMode: the table of modes, and the models whose effect engine changes it.
#include "power_mode.h"

#include "media_control.h"

namespace tunora {

namespace {

constexpr DWORD kLowBitRateBps = 128000;

}  // namespace

BYTE ChoosePowerMode(const PowerInputs& in) {
    const bool plain = !in.effectActive && in.speedPercent == 100 && !in.partnerRunning;
    const bool mpeg = in.kind == MediaKind::Mpeg;
    BYTE mode = 0;
    if (plain)
        mode = !mpeg ? 8 : (!in.variableBitRate && in.bitRateBps <= kLowBitRateBps ? 3 : 4);
    if (_Audio::HasFullEffectEngine(in.usbProductId)) {
        // These models' effect engine runs on the MPEG path alone.
        if (!mpeg)
            mode = 0;
        else if (in.effectActive && in.speedPercent == 100 && !in.partnerRunning)
            mode = 8;
    }
    return mode;
}

bool PartnerWindowExists() {
    return FindWindowW(u"알파브레인K1", u"알파브레인") != nullptr;
}

}  // namespace tunora
