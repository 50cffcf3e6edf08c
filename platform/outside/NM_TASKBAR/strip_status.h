// What the status strip shows, read from the device: clock, battery and charger, volume, the
// hold switch and the USB cable. WiFi arrives only as the shell's broadcast.
#pragma once

#include <windows.h>

namespace nm_taskbar {

struct StripStatus {
    WORD hour = 0;
    WORD minute = 0;
    int batteryPercent = -1;  // -1: unknown (no battery or no power status)
    bool charging = false;
    bool externalPower = false;
    int volumePercent = 0;    // 0..100 of the left channel of the master volume
    bool hold = false;
    bool usb = false;
    int wifi = -1;            // -1 unknown / not on this model, 0 off, 1 on

    bool operator==(const StripStatus&) const = default;
};

// Fills everything except `wifi`, which the caller keeps from the broadcasts.
void ReadStripStatus(StripStatus* status);

}  // namespace nm_taskbar
