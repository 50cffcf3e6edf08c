// setdesk's registered messages (see registered_messages.h).
#include "registered_messages.h"

#include "device/program_messages.h"

namespace setdesk {

// Each function registers its message name on first use and keeps the id in a static, so later
// calls return the same value without asking the system again.
UINT ChangeBrightnessMessage() {
    static const UINT message = RegisterWindowMessageW(kChangeBrightnessMessage);
    return message;
}

UINT ChangeThemeMessage() {
    static const UINT message = RegisterWindowMessageW(kChangeThemeMessage);
    return message;
}

UINT ChangeButtonEffectMessage() {
    static const UINT message = RegisterWindowMessageW(kChangeButtonEffectMessage);
    return message;
}

}  // namespace setdesk
