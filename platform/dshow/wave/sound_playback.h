// PlaySound's sound as it plays: a WAV file's bytes decoded and played once through the audio
// renderer's output (the sound device, or the NEMAR_AUDIO_OUT file), at the master volume. The
// playback lives in the media library (which links SDL2 and owns the outputs); PlaySound, in the
// platform library every program loads, finds it through one export of that library, so
// programs that never play a sound do not load SDL2.
#pragma once

#include <windef.h>

#include <cstddef>

namespace nemar::audio {

class SoundPlayback {
public:
    virtual ~SoundPlayback() = default;
    // Ends the sound where it is; what played so far stays played (the NEMAR_AUDIO_OUT file is
    // closed whole). Waits for the output to let go.
    virtual void Stop() = 0;
    // True once the sound has played out or been stopped; waits up to timeoutMs (INFINITE).
    virtual bool Wait(DWORD timeoutMs) = 0;
};

// The media library's export that starts a sound: the WAV's bytes (copied; the caller may free
// them on return), `what` names it in warnings. Null when the bytes are no WAV SDL2 reads. The
// caller deletes the playback, which stops it.
using PlayWaveFunction = SoundPlayback* (*)(const BYTE* bytes, std::size_t size,
                                             const char* what);
inline constexpr char kPlayWaveExport[] = "NemarPlayWave";

}  // namespace nemar::audio
