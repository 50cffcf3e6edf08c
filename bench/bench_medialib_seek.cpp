// Seek and play through the study player's media library: SetPosition, then Play until the
// first audio of the new position reaches the renderer (the position moves past the target),
// at 100 positions spread over a 10-minute MP3 and a 10-minute MP4 (video and sound). Beside it,
// in alternating rounds (bench_side_by_side.h), the yardstick
// `ffmpeg -ss POS -i FILE -t 0.1 -f null -`: a seek and a tenth of a second decoded.
// The renderer writes a WAV at the pace a sound device would take the sound.
#include "bench_side_by_side.h"

#include <nemar/media_library.h>
#include <nemar/testing/media_fixtures.h>

#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using nemar::testing::MediaTestRoot;

constexpr int kPositions = 100;
constexpr double kSeconds = 600.0;
constexpr LONGLONG kHnsPerSecond = 10'000'000;

// The device root, the two media files and the bound library, made once for the run.
class SeekBench {
public:
    static SeekBench& Get() {
        static SeekBench bench;
        return bench;
    }
    bool Ready() const { return m_player != nullptr; }
    NMMediaPlayer* Player() const { return m_player; }
    std::string HostPath(const std::string& name) const { return m_root->MediaHostPath(name); }

private:
    SeekBench() {
        m_root = std::make_unique<MediaTestRoot>();
        if (!m_root->RegisterServer(NEMAR_BENCH_PACETONE, "pacetone.dll"))
            return;
        m_root->InstallDll(NEMAR_BENCH_MEDIALIB, "NM_MediaLib.dll");
        const std::string length = std::to_string(int(kSeconds));
        const std::string tone = "sine=frequency=440:sample_rate=44100:duration=" + length;
        if (!nemar::testing::MakeWithFfmpeg(
                {"-f", "lavfi", "-i", tone, "-c:a", "libmp3lame", "-b:a", "128k"},
                HostPath("lesson.mp3")) ||
            !nemar::testing::MakeWithFfmpeg(
                {"-f", "lavfi", "-i", "testsrc=s=320x240:r=25:d=" + length, "-f", "lavfi", "-i",
                 tone, "-c:v", "mpeg4", "-g", "50", "-c:a", "aac"},
                HostPath("lesson.mp4")))
            return;
        setenv("NEMAR_AUDIO_OUT", (m_root->Path() + "/out.wav").c_str(), 1);
        unsetenv("NEMAR_AUDIO_PACE");  // paced as a sound device plays
        HMODULE library = LoadLibraryW(u"NM_MediaLib.dll");
        auto getDllClass = library ? reinterpret_cast<NMMediaPlayer* (*)()>(reinterpret_cast<void*>(
                                         GetProcAddress(library, "GetDllClass")))
                                   : nullptr;
        NMMediaPlayer* player = getDllClass ? getDllClass() : nullptr;
        if (player && player->Init(nullptr, nemar::medialib::kMediaNotifyMessage))
            m_player = player;
    }

    std::unique_ptr<MediaTestRoot> m_root;
    NMMediaPlayer* m_player = nullptr;
};

// Position i of the 100, spread over the file but for its last ten seconds.
LONGLONG PositionHns(int i) {
    return LONGLONG((kSeconds - 10.0) * i / kPositions * double(kHnsPerSecond));
}

// SetPosition, Play, and wait (bounded) until the position moves past the target: the first
// audio of that place has reached the renderer. Paused again for the next round.
bool SeekAndPlay(NMMediaPlayer* player, LONGLONG target) {
    if (!player->SetPosition(target) || player->Play() != 1)
        return false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    bool heard = false;
    while (!heard && Clock::now() < deadline)
        heard = player->GetPosition() > target;
    return player->Pause() && heard;
}

bool FfmpegSeek(const std::string& hostPath, LONGLONG target) {
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.3f", double(target) / double(kHnsPerSecond));
    const std::string command = "ffmpeg -nostdin -v error -ss " + std::string(seconds) + " -i \"" +
                                hostPath + "\" -t 0.1 -f null - >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void BM_SeekAndPlayBesideFfmpeg(benchmark::State& state) {
    const std::string name = state.range(0) == 0 ? "lesson.mp3" : "lesson.mp4";
    state.SetLabel(name);
    SeekBench& bench = SeekBench::Get();
    NMMediaPlayer* player = bench.Player();
    if (!bench.Ready()) {
        state.SkipWithError("no device root, media or library");
        return;
    }
    const std::u16string devicePath = MediaTestRoot::MediaDevicePath(name);
    if (!player->Open(devicePath.c_str(), 0) || player->Prepare() != 1 || !player->Pause()) {
        state.SkipWithError("the library did not prepare the file");
        return;
    }
    // Both sides of a round seek to the same place, whichever goes first.
    int calls = 0;
    auto nextTarget = [&] { return PositionHns((calls++ / 2) % kPositions); };
    bench::RunSideBySide(
        state, [&] { return SeekAndPlay(player, nextTarget()); },
        [&] { return FfmpegSeek(bench.HostPath(name), nextTarget()); });
    player->Close();
}
BENCHMARK(BM_SeekAndPlayBesideFfmpeg)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kPositions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
