// The output without a device: a thread that takes PCM from the queue as fast as it would
// play (or as fast as it comes, when not real-time) and writes it to a WAV file or drops it.
// Underruns are not filled with silence: the WAV holds exactly what was played.
#include "audio_output.h"
#include "wav_file_writer.h"

#include <nemar/trace.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

using Clock = std::chrono::steady_clock;

// The pacing thread wakes this often; each wake takes what played meanwhile.
constexpr auto kTick = std::chrono::milliseconds(10);

class PacedOutput final : public AudioOutput {
public:
    PacedOutput(const WAVEFORMATEX& format, PcmQueue& queue, const OutputGains& gains,
                std::function<void()> playedOut, bool realTime)
        : m_format(format),
          m_queue(queue),
          m_gains(gains),
          m_playedOut(std::move(playedOut)),
          m_realTime(realTime),
          m_chunk(std::size_t(format.nAvgBytesPerSec / 10 + format.nBlockAlign)) {
        m_thread = std::thread([this] { Loop(); });
    }
    ~PacedOutput() override {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
        m_writer.Close();
    }

    bool OpenFile(const std::string& hostPath) {
        return hostPath.empty() || m_writer.Open(hostPath, m_format);
    }

    void Start() override {
        std::lock_guard lock(m_mutex);
        if (m_running)
            return;
        m_running = true;
        m_resumedAt = Clock::now();
        m_bytesSinceResume = 0;
        m_wake.notify_all();
    }
    void Pause() override {
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_wake.notify_all();
    }

private:
    // Bytes the device would have played since the last start.
    std::uint64_t DueBytes(Clock::time_point now) const {
        if (!m_realTime)
            return ~std::uint64_t(0);
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - m_resumedAt);
        std::uint64_t bytes = std::uint64_t(elapsed.count()) * m_format.nAvgBytesPerSec / 1000000;
        return bytes - bytes % m_format.nBlockAlign;
    }

    void Loop() {
        std::vector<BYTE> buffer(m_chunk);
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (!m_running) {
                m_wake.wait(lock, [&] { return m_quit || m_running; });
                continue;
            }
            if (m_realTime) {
                m_wake.wait_for(lock, kTick, [&] { return m_quit || !m_running; });
            } else {
                // Not paced: take PCM as soon as it comes.
                lock.unlock();
                m_queue.WaitReadable(kTick);
                lock.lock();
            }
            if (m_quit || !m_running)
                continue;
            std::uint64_t due = DueBytes(Clock::now());
            while (m_running && !m_quit && m_bytesSinceResume < due) {
                std::size_t want =
                    std::size_t(std::min<std::uint64_t>(buffer.size(), due - m_bytesSinceResume));
                want -= want % m_format.nBlockAlign;
                if (want == 0)
                    break;
                lock.unlock();
                std::size_t got = m_queue.Read(buffer.data(), want);
                if (got > 0) {
                    ApplyGains(buffer.data(), got, m_format.nChannels, m_gains);
                    if (m_writer.IsOpen() && !m_writer.Write(buffer.data(), got))
                        NEMAR_ERR("writing the audio file failed");
                }
                lock.lock();
                m_bytesSinceResume += got;
                if (got < want) {
                    // Nothing more queued: an underrun holds the pace back instead of
                    // catching up later in a burst.
                    if (m_realTime)
                        m_bytesSinceResume = due;
                    break;
                }
            }
            if (m_running && m_queue.PlayedOut()) {
                lock.unlock();
                m_playedOut();
                lock.lock();
            }
        }
    }

    WAVEFORMATEX m_format;
    PcmQueue& m_queue;
    const OutputGains& m_gains;
    std::function<void()> m_playedOut;
    bool m_realTime;
    std::size_t m_chunk;
    WavFileWriter m_writer;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    bool m_quit = false;
    Clock::time_point m_resumedAt;
    std::uint64_t m_bytesSinceResume = 0;
    std::thread m_thread;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenPacedOutput(const WAVEFORMATEX& format, PcmQueue& queue,
                                             const OutputGains& gains,
                                             std::function<void()> playedOut,
                                             const std::string& hostPath, bool realTime) {
    auto output =
        std::make_unique<PacedOutput>(format, queue, gains, std::move(playedOut), realTime);
    if (!output->OpenFile(hostPath))
        NEMAR_ERR("cannot write the audio file %s: playing into nothing", hostPath.c_str());
    return output;
}

}  // namespace nemar::dshow
