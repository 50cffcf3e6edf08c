// What the status strip shows, read from the device: clock, battery and charger, the hold
// switch and the USB cable. The volume comes from the shell (strip_volume.h) and WiFi only as
// its broadcast.
#pragma once

#include <windows.h>

namespace nm_taskbar {

struct StripStatus {
    WORD hour = 0;
    WORD minute = 0;
    int batteryPercent = -1;  // -1: unknown (no battery or no power status)
    bool charging = false;
    bool externalPower = false;
    int volumeLevel = 20;     // the shell's level, 0..40
    bool muted = false;
    bool hold = false;
    bool usb = false;
    int wifi = -1;            // -1 unknown / not on this model, 0 off, 1 on

    bool operator==(const StripStatus&) const = default;
};

// Fills everything except the volume and `wifi`, which the caller keeps from the shell.
void ReadStripStatus(StripStatus* status);

}  // namespace nm_taskbar
