// Where the audio renderer's PCM goes: the sound device through SDL2, or (when NEMAR_AUDIO_OUT
// names a file, or no device opens) a pacing thread that takes PCM from the queue at the
// speed it would play and writes it to the WAV file or nowhere. Each output takes from the
// renderer's queue, applies the gains and tells the renderer once the queue has played out.
#pragma once

#include "pcm_queue.h"

#include <mmreg.h>

#include <atomic>
#include <functional>
#include <memory>

namespace nemar::dshow {

// Per-channel gains (linear, 0..1) that an output applies to what it takes from the queue.
struct OutputGains {
    std::atomic<float> left{1.0f};
    std::atomic<float> right{1.0f};
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts or resumes taking PCM from the queue.
    virtual void Start() = 0;
    // Stops taking PCM (the position holds).
    virtual void Pause() = 0;
};

// False when NEMAR_AUDIO_PACE is "none": the WAV files that stand for the sound devices are
// then written and read as fast as the graph and the program go (tests and benchmarks).
bool PacedInRealTime();

// Applies the gains, and the device's master volume, to 16-bit interleaved PCM in place.
void ApplyGains(BYTE* pcm, std::size_t bytes, unsigned channels, const OutputGains& gains);

// Opens the output for one renderer. playedOut is called (from the output's thread) each time
// the queue has played out after an end of stream. Never null: without a device and without
// NEMAR_AUDIO_OUT the PCM is paced and dropped.
std::unique_ptr<AudioOutput> OpenAudioOutput(const WAVEFORMATEX& format, PcmQueue& queue,
                                             const OutputGains& gains,
                                             std::function<void()> playedOut);

// The SDL2 device, or null when none opens.
std::unique_ptr<AudioOutput> OpenSdlOutput(const WAVEFORMATEX& format, PcmQueue& queue,
                                           const OutputGains& gains,
                                           std::function<void()> playedOut);
// The pacing thread, writing to hostPath when it is not empty.
std::unique_ptr<AudioOutput> OpenPacedOutput(const WAVEFORMATEX& format, PcmQueue& queue,
                                             const OutputGains& gains,
                                             std::function<void()> playedOut,
                                             const std::string& hostPath, bool realTime);

}  // namespace nemar::dshow
