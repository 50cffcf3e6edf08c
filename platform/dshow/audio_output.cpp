// Choosing the renderer's output, and the gains every output applies.
//
// NEMAR_AUDIO_OUT=path.wav writes what would be played to that host file instead of a device.
// NEMAR_AUDIO_PACE=none lets that file fill as fast as the graph decodes (tests and benchmarks);
// by default every output takes PCM at the speed it would play, device or not.
#include "audio_output.h"

#include <nemar/master_volume.h>
#include <nemar/trace.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

void ApplyGains(BYTE* pcm, std::size_t bytes, unsigned channels, const OutputGains& gains) {
    float masterLeft = 1.0f, masterRight = 1.0f;
    audio::MasterGains(&masterLeft, &masterRight);
    if (channels == 1)
        masterLeft = (masterLeft + masterRight) / 2;  // mono: the mean of the two
    float left = gains.left.load(std::memory_order_relaxed) * masterLeft;
    float right = gains.right.load(std::memory_order_relaxed) * masterRight;
    if (left == 1.0f && right == 1.0f)
        return;
    std::size_t samples = bytes / 2;
    for (std::size_t i = 0; i < samples; ++i) {
        std::int16_t value;
        std::memcpy(&value, pcm + 2 * i, 2);
        float gain = (channels == 2 && i % 2 == 1) ? right : left;
        float scaled = std::clamp(float(value) * gain, -32768.0f, 32767.0f);
        value = std::int16_t(std::lrintf(scaled));
        std::memcpy(pcm + 2 * i, &value, 2);
    }
}

bool PacedInRealTime() {
    const char* pace = std::getenv("NEMAR_AUDIO_PACE");
    return !(pace && std::strcmp(pace, "none") == 0);
}

std::unique_ptr<AudioOutput> OpenAudioOutput(const WAVEFORMATEX& format, PcmQueue& queue,
                                             const OutputGains& gains,
                                             std::function<void()> playedOut) {
    const char* file = std::getenv("NEMAR_AUDIO_OUT");
    bool realTime = PacedInRealTime();
    if (file && *file)
        return OpenPacedOutput(format, queue, gains, std::move(playedOut), file, realTime);
    if (auto device = OpenSdlOutput(format, queue, gains, playedOut))
        return device;
    NEMAR_WARN("no sound device: playing at real-time pace into nothing");
    return OpenPacedOutput(format, queue, gains, std::move(playedOut), "", true);
}

}  // namespace nemar::dshow
