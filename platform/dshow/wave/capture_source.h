// Where waveIn's PCM comes from: the microphone through SDL2, or the WAV file NEMAR_AUDIO_IN
// names. The sources live in the media library (which links SDL2); waveIn, in the platform
// library every program loads, finds them through one export of it when an input opens, so
// programs that never record do not load SDL2.
#pragma once

#include <mmreg.h>

#include <cstddef>

namespace nemar::audio {

// Captured PCM in the format the input was opened with. One caller at a time.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    // Starts or resumes capturing.
    virtual void Start() = 0;
    // Pauses capturing; nothing is captured until the next Start.
    virtual void Stop() = 0;
    // Copies up to `bytes` (whole sample blocks) of what was captured and not yet read; never
    // waits. The number of bytes copied.
    virtual std::size_t Read(BYTE* data, std::size_t bytes) = 0;
};

// The media library's export that opens a source: the NEMAR_AUDIO_IN file converted to the
// format (captured in real time, or at once when NEMAR_AUDIO_PACE is "none"; silence follows
// its end), else the microphone. Null when neither opens.
using OpenCaptureSourceFunction = CaptureSource* (*)(const WAVEFORMATEX* format);
inline constexpr char kOpenCaptureSourceExport[] = "NemarOpenCaptureSource";

}  // namespace nemar::audio
