// mmreg.h: wave format records (folder: platform/dshow). WAVEFORMATEX is the 18-byte record
// of a PCM or compressed audio format, packed as on the device.
#pragma once

#include <windef.h>

#define WAVE_FORMAT_PCM 1
#define WAVE_FORMAT_ADPCM 2
#define WAVE_FORMAT_IEEE_FLOAT 3
#define WAVE_FORMAT_EXTENSIBLE 0xFFFE

#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;        // 0
    WORD nChannels;         // 2
    DWORD nSamplesPerSec;   // 4
    DWORD nAvgBytesPerSec;  // 8
    WORD nBlockAlign;       // 12
    WORD wBitsPerSample;    // 14
    WORD cbSize;            // 16: bytes of format-specific data that follow
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
typedef WAVEFORMATEX* PWAVEFORMATEX;
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;
