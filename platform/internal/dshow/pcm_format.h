// The 16-bit PCM format of an audio media type, as the platform's audio filters take it (the
// renderer and the in-place effect filters): 1 or 2 channels, 16 bits, up to 192 kHz.
#pragma once

#include <mmreg.h>
#include <strmif.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

namespace nemar::dshow {

inline constexpr DWORD kMaxPcmSampleRate = 192000;

// The format block of a PCM audio type whose channels, bits and rate fit; false otherwise. The
// fields read (channels, rate, bits) lie in the first 16 bytes of the block.
inline bool ReadPcm16Format(const AM_MEDIA_TYPE& type, WAVEFORMATEX* format) {
    constexpr ULONG kMinFormatBytes = 16;
    if (type.majortype != MEDIATYPE_Audio || type.subtype != MEDIASUBTYPE_PCM ||
        type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < kMinFormatBytes)
        return false;
    *format = {};
    std::memcpy(format, type.pbFormat, std::min<std::size_t>(type.cbFormat, sizeof(*format)));
    return format->nChannels >= 1 && format->nChannels <= 2 && format->wBitsPerSample == 16 &&
           format->nSamplesPerSec >= 1 && format->nSamplesPerSec <= kMaxPcmSampleRate;
}

}  // namespace nemar::dshow
