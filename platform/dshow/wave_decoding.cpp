// WAV decoding through SDL2 (see wave_decoding.h).
#include "wave_decoding.h"

#include <nemar/trace.h>

#include <SDL2/SDL.h>

#include <algorithm>

// Turns a WAV, from a host path or from memory, into PCM bytes in the caller's format. Both entry
// points wrap their input in an SDL_RWops and hand it to Decode, which loads the whole sound and
// pushes it through an SDL audio stream. The target format is settled before the stream is built,
// because the stream and the final trim both read it.
NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {
namespace {

SDL_AudioFormat SdlFormatOf(const WAVEFORMATEX& format) {
    return format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

// The file's own rate and channels (the output takes one or two) as 16-bit PCM.
WAVEFORMATEX NativeFormat(const SDL_AudioSpec& spec) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(std::clamp<int>(spec.channels, 1, 2));
    format.nSamplesPerSec = DWORD(spec.freq);
    format.wBitsPerSample = 16;
    // Six channels at 44100 Hz become two, so a block is 4 bytes and a second 176400.
    format.nBlockAlign = WORD(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

// Takes `source` (SDL closes it).
bool Decode(SDL_RWops* source, const char* what, WAVEFORMATEX* format, std::vector<BYTE>* pcm) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // A null source means the open failed; SDL_GetError then still holds that reason.
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length)) {
        NEMAR_WARN("%s: %s", what, SDL_GetError());
        return false;
    }
    if (format->nSamplesPerSec == 0)
        *format = NativeFormat(spec);
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, SdlFormatOf(*format),
                           Uint8(format->nChannels), int(format->nSamplesPerSec));
    // Flushing releases samples the resampler holds back; without it the end of the sound would be
    // missing.
    bool converted = stream && SDL_AudioStreamPut(stream, buffer, int(length)) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    if (converted) {
        pcm->resize(std::size_t(SDL_AudioStreamAvailable(stream)));
        int got = SDL_AudioStreamGet(stream, pcm->data(), int(pcm->size()));
        converted = got >= 0;
        // Keeps whole blocks only: 4098 bytes of 16-bit stereo become 4096. A caller's own format
        // therefore needs a nonzero nBlockAlign.
        pcm->resize(converted ? std::size_t(got) - std::size_t(got) % format->nBlockAlign : 0);
    }
    if (!converted)
        NEMAR_WARN("%s: not converted: %s", what, SDL_GetError());
    if (stream)
        SDL_FreeAudioStream(stream);
    SDL_FreeWAV(buffer);
    return converted;
}

}  // namespace

bool DecodeWaveFile(const char* hostPath, WAVEFORMATEX* format, std::vector<BYTE>* pcm) {
    return Decode(SDL_RWFromFile(hostPath, "rb"), hostPath, format, pcm);
}

bool DecodeWaveBytes(const BYTE* bytes, std::size_t size, const char* what, WAVEFORMATEX* format,
                     std::vector<BYTE>* pcm) {
    // SDL takes the size as an int, so a larger one would not survive the cast.
    if (size > std::size_t(INT32_MAX))
        return false;
    return Decode(SDL_RWFromConstMem(bytes, int(size)), what, format, pcm);
}

}  // namespace nemar::dshow
