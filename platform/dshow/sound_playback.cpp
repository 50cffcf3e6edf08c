// A sound played once: the WAV's PCM queued whole and handed to the renderer's output, which
// applies the master volume. A finisher thread lets the output go once the queue has played
// out (closing the NEMAR_AUDIO_OUT file whole) or the sound is stopped; the output's own thread
// cannot, since it would have to join itself.
#include "sound_playback.h"

#include "audio_output.h"
#include "pcm_queue.h"
#include "wave_decoding.h"

#include <nemar/trace.h>
#include <synchapi.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {
namespace {

class WavePlayback final : public audio::SoundPlayback {
public:
    WavePlayback(const WAVEFORMATEX& format, const std::vector<BYTE>& pcm)
        : m_queue(std::max<std::size_t>(pcm.size(), format.nBlockAlign)) {
        const LONGLONG durationHns =
            LONGLONG(pcm.size()) * 10'000'000 / std::max<DWORD>(format.nAvgBytesPerSec, 1);
        m_queue.Write(pcm.data(), pcm.size(), 0, durationHns);  // room for all: never waits
        m_queue.SetEndOfStream();
        m_output = OpenAudioOutput(format, m_queue, m_gains, [this] { Finished(); });
        m_output->Start();
        m_finisher = std::thread([this] { LetGoOfOutput(); });
    }
    ~WavePlayback() override {
        Stop();
        m_finisher.join();
    }

    void Stop() override {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        Wait(INFINITE);
    }

    bool Wait(DWORD timeoutMs) override {
        std::unique_lock lock(m_mutex);
        auto done = [&] { return m_outputGone; };
        if (timeoutMs == INFINITE) {
            m_changed.wait(lock, done);
            return true;
        }
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
    }

private:
    // Called on the output's thread once the queue has played out.
    void Finished() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
    }

    void LetGoOfOutput() {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopping; });
        }
        m_output.reset();
        {
            std::lock_guard lock(m_mutex);
            m_outputGone = true;
        }
        m_changed.notify_all();
    }

    PcmQueue m_queue;
    OutputGains m_gains;  // full: the master volume is the sound's only volume
    std::unique_ptr<AudioOutput> m_output;
    std::thread m_finisher;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_outputGone = false;
};

}  // namespace

std::unique_ptr<audio::SoundPlayback> PlayWave(const BYTE* bytes, std::size_t size,
                                               const char* what) {
    WAVEFORMATEX format{};  // the file's own rate and channels
    std::vector<BYTE> pcm;
    if (!DecodeWaveBytes(bytes, size, what, &format, &pcm))
        return nullptr;
    return std::make_unique<WavePlayback>(format, pcm);
}

}  // namespace nemar::dshow
