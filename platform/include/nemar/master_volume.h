// The device's master volume as the platform's sound outputs apply it (folder:
// platform/dshow/wave); programs set it with waveOutSetVolume.
#pragma once

#include <windef.h>

namespace nemar::audio {

// The volume word waveOutGetVolume gives.
DWORD MasterVolume();
// The same as linear gains, 0..1 per channel.
void MasterGains(float* left, float* right);

}  // namespace nemar::audio
