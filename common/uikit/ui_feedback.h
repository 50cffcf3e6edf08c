// The vibration half of the toolkit's click feedback (the sound half is PlayClickSound of
// "device/shell_link.h"): one pulse of the motor through the key driver, as long as the
// "Motor On Time" setting says.
//
// Programs include this as "uikit/ui_feedback.h".
#pragma once

#include <windows.h>

// HKLM "NEMAR\CONFIG\Sound" "Motor On Time"; 60 when it is missing or stored as 65535.
DWORD GetMotorOnTime();

// Opens "BTN1:", sends one vibration request with GetMotorOnTime() and closes it. A missing
// device or a failed request is silent.
void NM_SetVibration();
