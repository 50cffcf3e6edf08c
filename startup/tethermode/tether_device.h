// The USB screen's driver calls: the key code and the host test (BTN1:, UFN1:), the backlight
// (BKL1:), the speaker amplifier (SPK1:) and the power-off type the boot loader reads. Each
// opens its device for the call and traces failures with the "[USB APP] " tag.
#pragma once

#include "tether_session.h"

#include <windows.h>

#include <optional>

namespace tethermode {

// Byte 0 of the key status; none when the driver does not answer.
std::optional<BYTE> ReadKeyCode();

// The USB cable bit, a 50 ms pause for the function driver to settle, then the current client.
HostTest TestHost();

void SetBacklightLevel(DWORD driverValue);
void SwitchBacklight(bool on);
// True when the backlight reports on; also when it cannot be asked.
bool BacklightIsOn();

void SetSpeakerRoute0();
void PowerSpeakerOff();

// HKLM "Drivers\Builtin\Pio" "OffType" = 1: the next power-off is a full one.
void WritePowerOffType();

}  // namespace tethermode
