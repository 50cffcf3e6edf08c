// WAV files as PCM: read by SDL2 (any WAV it reads: PCM, float, ADPCM) and converted to the
// 8- or 16-bit PCM a consumer asks for, for waveIn's file source and PlaySound's sounds.
#pragma once

#include <mmreg.h>

#include <cstddef>
#include <vector>

namespace nemar::dshow {

// Converts the WAV into `format` (PCM, 8 or 16 bits, mono or stereo). A `format` whose
// nSamplesPerSec is 0 asks for the file's own rate and channel count (at most two) in 16 bits
// and is filled in. False, with a warning naming `what`, when SDL cannot read or convert it.
bool DecodeWaveFile(const char* hostPath, WAVEFORMATEX* format, std::vector<BYTE>* pcm);
bool DecodeWaveBytes(const BYTE* bytes, std::size_t size, const char* what, WAVEFORMATEX* format,
                     std::vector<BYTE>* pcm);

}  // namespace nemar::dshow
