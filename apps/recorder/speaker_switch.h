// The recorder's calls of the speaker driver "SPK1:": the microphone input switch and gain and
// the speaker route. Each call opens the driver, sends one 4-byte word and closes it; a failure
// changes nothing and is not reported.
#pragma once

#include <windows.h>

namespace voxcap {

// Microphone input on (code 0x80002002 with 0), then the gain of `level`.
void MicrophoneOn(int level);
// Microphone input off (code 0x80002002 with 3).
void MicrophoneOff();
void SetMicrophoneGain(int level);
// IOCTL_SPK_SET_MODE with a route word (0 off, 1 by the earphone jack, 2 on).
void SetSpeakerRoute(DWORD route);
// The route after a recording, from "Audio Out Mode": 0 gives route 1, 1 gives route 2, any
// other value leaves the route as it is.
void RestoreSpeakerRoute(DWORD audioOutMode);

}  // namespace voxcap
