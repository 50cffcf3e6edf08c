// The media library's side of waveIn: opening the capture source (see wave/capture_source.h).
#pragma once

#include "wave/capture_source.h"

#include <memory>

namespace nemar::dshow {

// The NEMAR_AUDIO_IN file when that is set (null when it cannot be read), else the microphone
// (null when none opens).
std::unique_ptr<audio::CaptureSource> OpenCaptureSource(const WAVEFORMATEX& format);

}  // namespace nemar::dshow
