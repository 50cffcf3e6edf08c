// The capture sources waveIn reads (wave/capture_source.h): the WAV file NEMAR_AUDIO_IN names,
// converted once to the capture format (wave_decoding.h), or the microphone through SDL2's
// capture queue.
#include "capture_sources.h"

#include "audio_output.h"
#include "wave_decoding.h"

#include <nemar/trace.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

using Clock = std::chrono::steady_clock;

SDL_AudioFormat SdlFormatOf(const WAVEFORMATEX& format) {
    return format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

// The file as a microphone hears it: captured at the pace it would be spoken (or all at once
// when not real-time), then silence for as long as the capture goes on.
class FileCapture final : public audio::CaptureSource {
public:
    FileCapture(const WAVEFORMATEX& format, std::vector<BYTE> pcm, bool realTime)
        : m_blockAlign(format.nBlockAlign),
          m_bytesPerSecond(format.nAvgBytesPerSec),
          m_silence(format.wBitsPerSample == 8 ? 0x80 : 0),
          m_pcm(std::move(pcm)),
          m_realTime(realTime) {}

    void Start() override {
        if (m_running)
            return;
        m_running = true;
        RestartClock();
    }
    void Stop() override { m_running = false; }

    std::size_t Read(BYTE* data, std::size_t bytes) override {
        if (!m_running)
            return 0;
        std::size_t count = std::min(bytes, Captured() - m_read);
        count -= count % m_blockAlign;
        std::size_t fromFile = m_read < m_pcm.size() ? std::min(count, m_pcm.size() - m_read) : 0;
        std::memcpy(data, m_pcm.data() + m_read, fromFile);
        std::memset(data + fromFile, m_silence, count - fromFile);
        bool fileEnds = m_read < m_pcm.size() && m_read + count >= m_pcm.size();
        m_read += count;
        if (fileEnds && !m_realTime)
            RestartClock();  // the silence after it comes in real time
        return count;
    }

private:
    void RestartClock() {
        m_clockStart = Clock::now();
        m_readAtClockStart = m_read;
    }
    // Bytes captured since the file began, by now.
    std::size_t Captured() const {
        if (!m_realTime && m_read < m_pcm.size())
            return m_pcm.size();
        auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_clockStart);
        auto bytes = std::size_t(double(elapsed.count()) * m_bytesPerSecond / 1e6);
        return m_readAtClockStart + bytes - bytes % m_blockAlign;
    }

    const std::size_t m_blockAlign;
    const double m_bytesPerSecond;
    const BYTE m_silence;
    const std::vector<BYTE> m_pcm;
    const bool m_realTime;
    bool m_running = false;
    std::size_t m_read = 0;
    Clock::time_point m_clockStart;
    std::size_t m_readAtClockStart = 0;
};

// The microphone: SDL2 queues what it captures; Read takes from that queue.
class SdlCapture final : public audio::CaptureSource {
public:
    ~SdlCapture() override {
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        if (m_initialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(const WAVEFORMATEX& format) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            NEMAR_WARN("SDL audio: %s", SDL_GetError());
            return false;
        }
        m_initialised = true;
        m_blockAlign = format.nBlockAlign;
        SDL_AudioSpec wanted{};
        wanted.freq = int(format.nSamplesPerSec);
        wanted.format = SdlFormatOf(format);
        wanted.channels = Uint8(format.nChannels);
        wanted.samples = 1024;
        SDL_AudioSpec obtained{};
        m_device = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
        if (!m_device)
            NEMAR_WARN("SDL capture device: %s", SDL_GetError());
        return m_device != 0;
    }

    void Start() override { SDL_PauseAudioDevice(m_device, 0); }
    void Stop() override {
        SDL_PauseAudioDevice(m_device, 1);
        SDL_ClearQueuedAudio(m_device);
    }
    std::size_t Read(BYTE* data, std::size_t bytes) override {
        bytes -= bytes % m_blockAlign;
        return SDL_DequeueAudio(m_device, data, Uint32(bytes));
    }

private:
    bool m_initialised = false;
    SDL_AudioDeviceID m_device = 0;
    std::size_t m_blockAlign = 1;
};

}  // namespace

std::unique_ptr<audio::CaptureSource> OpenCaptureSource(const WAVEFORMATEX& format) {
    const char* file = std::getenv("NEMAR_AUDIO_IN");
    if (file && *file) {
        std::vector<BYTE> pcm;
        WAVEFORMATEX wanted = format;
        if (!DecodeWaveFile(file, &wanted, &pcm))
            return nullptr;
        return std::make_unique<FileCapture>(format, std::move(pcm), PacedInRealTime());
    }
    auto microphone = std::make_unique<SdlCapture>();
    if (!microphone->Open(format))
        return nullptr;
    return microphone;
}

}  // namespace nemar::dshow
