// The media library's side of PlaySound: starting a sound (see wave/sound_playback.h).
#pragma once

#include "wave/sound_playback.h"

#include <memory>

namespace nemar::dshow {

std::unique_ptr<audio::SoundPlayback> PlayWave(const BYTE* bytes, std::size_t size,
                                               const char* what);

}  // namespace nemar::dshow
