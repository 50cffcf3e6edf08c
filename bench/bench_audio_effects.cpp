// The audio player's sound effects at work: a 5-minute 44.1 kHz stereo WAV played through the
// engine's graph (tempo filter at 100 %, the "Audio Effect" filter with bass boost, clarity,
// high-band restore, widening and reverb, the equaliser with five bands) into the renderer's
// WAV file, unpaced, beside `sox IN OUT equalizer ... (five bands) bass +12` on the same file
// in alternating rounds (bench_side_by_side.h). Besides the side-by-side counters it reports
// the audio's real-time factor (rtf). The row with argument 0 plays the same file with every
// effect off: what the graph itself (decoding, the renderer's WAV) costs.
#include "bench_side_by_side.h"
#include "engine/media_control.h"

#include <nemar/testing/eventually.h>
#include <nemar/testing/media_fixtures.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kSeconds = 300;
constexpr int kCentresHz[5] = {100, 300, 1000, 3000, 10000};
constexpr int kGainsDb[5] = {6, -3, 4, -2, 5};

// The device root with the three filters registered and the bench's file, made once.
struct Bench {
    nemar::testing::MediaTestRoot root;
    std::string wav = root.MediaHostPath("effects.wav");
    bool ready = false;

    Bench() {
        fs::create_directories(root.Path() + "/Program Files/NemarApp");
        fs::copy_file(NEMAR_BENCH_AUDIOEFFECT,
                      root.Path() + "/Program Files/NemarApp/NM_AUDIOEFFECT.DLL");
        std::string tone =
            "aevalsrc=0.3*sin(2*PI*220*t)+0.2*sin(2*PI*3300*t)|"
            "0.3*sin(2*PI*223*t)+0.2*sin(2*PI*5000*t):s=44100:d=" +
            std::to_string(kSeconds);
        ready =
            root.RegisterServer(NEMAR_BENCH_PACETONE, "pacetone.dll") &&
            nemar::testing::MakeWithFfmpeg({"-f", "lavfi", "-i", tone, "-c:a", "pcm_s16le"}, wav);
        setenv("NEMAR_AUDIO_OUT", (root.Path() + "/out.wav").c_str(), 1);
        setenv("NEMAR_AUDIO_PACE", "none", 1);
    }
};

// One play through the engine; false when it failed.
bool PlayWithEffects(bool effectsOn) {
    _Audio::CDSHOWMediaControl control(true);
    if (control.OpenMedia(u"\\NAND\\Media\\effects.wav") != S_OK)
        return false;
    EqualiserBlock block{};
    block.words[kEqualiserOnWord] = 1;
    for (int band = 0; band < kEqualiserBands; ++band) {
        block.words[kEqualiserCentreWord + band] = kCentresHz[band];
        block.words[kEqualiserGainWord + band] = kGainsDb[band];
    }
    if (effectsOn)
        control.SetSonafxParams(8, 10, 6, 8, 0, 5, 3, &block);
    if (!control.Play())
        return false;
    int result = _Audio::kGraphNothing;
    nemar::testing::Eventually(
        [&] {
            result = control.GetEvents(nullptr, nullptr);
            return result != _Audio::kGraphNothing;
        },
        600000);
    control.Shutdown();
    return result == _Audio::kGraphCompleted;
}

std::string SoxCommand(const Bench& bench) {
    std::string command = "sox \"" + bench.wav + "\" \"" + bench.root.Path() + "/sox.wav\"";
    for (int band = 0; band < 5; ++band)
        command += " equalizer " + std::to_string(kCentresHz[band]) + " 1o " +
                   std::to_string(kGainsDb[band]);
    return command + " bass +12 >/dev/null 2>&1";
}

void BM_EffectsAndEqualiser(benchmark::State& state) {
    static Bench setup;
    if (!setup.ready) {
        state.SkipWithError("no bench root or media");
        return;
    }
    const bool effectsOn = state.range(0) != 0;
    const std::string sox = SoxCommand(setup);
    bench::RunSideBySide(
        state, [&] { return PlayWithEffects(effectsOn); },
        [&] { return std::system(sox.c_str()) == 0; });
    if (state.counters.count("ours_ms"))
        state.counters["rtf"] = kSeconds * 1e3 / state.counters["ours_ms"];
}
BENCHMARK(BM_EffectsAndEqualiser)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
