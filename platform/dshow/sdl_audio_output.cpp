// The sound device through SDL2: SDL's audio thread calls back for PCM, which comes from the
// queue; when the queue runs dry the rest of the device buffer is silence (not counted as
// played media).
#include "audio_output.h"

#include <nemar/trace.h>

#include <SDL2/SDL.h>

#include <cstring>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// About 23 ms per callback at 44.1 kHz: small enough for a smooth position, large enough for
// a loaded machine.
constexpr Uint16 kDeviceFrames = 1024;

class SdlOutput final : public AudioOutput {
public:
    SdlOutput(const WAVEFORMATEX& format, PcmQueue& queue, const OutputGains& gains,
              std::function<void()> playedOut)
        : m_format(format), m_queue(queue), m_gains(gains), m_playedOut(std::move(playedOut)) {}
    ~SdlOutput() override {
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        if (m_initialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            NEMAR_WARN("SDL audio: %s", SDL_GetError());
            return false;
        }
        m_initialised = true;
        SDL_AudioSpec wanted{};
        wanted.freq = int(m_format.nSamplesPerSec);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = Uint8(m_format.nChannels);
        wanted.samples = kDeviceFrames;
        wanted.callback = &SdlOutput::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (!m_device) {
            NEMAR_WARN("SDL audio device: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    void Start() override { SDL_PauseAudioDevice(m_device, 0); }
    void Pause() override { SDL_PauseAudioDevice(m_device, 1); }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int length) {
        static_cast<SdlOutput*>(self)->Fill(stream, std::size_t(length));
    }
    void Fill(Uint8* stream, std::size_t length) {
        std::size_t got = m_queue.Read(stream, length);
        ApplyGains(stream, got, m_format.nChannels, m_gains);
        std::memset(stream + got, 0, length - got);
        if (got < length && m_queue.PlayedOut())
            m_playedOut();
    }

    WAVEFORMATEX m_format;
    PcmQueue& m_queue;
    const OutputGains& m_gains;
    std::function<void()> m_playedOut;
    bool m_initialised = false;
    SDL_AudioDeviceID m_device = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput(const WAVEFORMATEX& format, PcmQueue& queue,
                                           const OutputGains& gains,
                                           std::function<void()> playedOut) {
    auto output = std::make_unique<SdlOutput>(format, queue, gains, std::move(playedOut));
    if (!output->Open())
        return nullptr;
    return output;
}

}  // namespace nemar::dshow
