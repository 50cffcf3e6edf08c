// mmsystem.h: the wave audio calls (folder: platform/dshow/wave). The master volume is the
// device's: set by one program (the shell), it applies to every program's sound output,
// together with each graph's own IBasicAudio volume.
#pragma once

#include <mmreg.h>
#include <windef.h>

typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11

#define WAVE_MAPPER ((UINT)-1)

// Master volume: the left channel in the low word and the right in the high word, each
// 0 (silent) to 0xFFFF (full), applied linearly. The handle is not looked at (0 and the
// mapper name the device's output). Until a program sets it, the volume is 0xFFFFFFFF.
// MMSYSERR_INVALPARAM for a null pointer.
MMRESULT waveOutSetVolume(HWAVEOUT waveOut, DWORD volume);
MMRESULT waveOutGetVolume(HWAVEOUT waveOut, LPDWORD volume);
