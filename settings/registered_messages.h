// The registered messages setdesk broadcasts and receives, registered once per process by name.
#pragma once

#include <windows.h>

namespace setdesk {

UINT ChangeBrightnessMessage();
UINT ChangeThemeMessage();
UINT ChangeButtonEffectMessage();

}  // namespace setdesk
